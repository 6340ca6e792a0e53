#include <gtest/gtest.h>

#include "Driver.h"
#include "PeerSpy.h"
#include "TestForm.h"

namespace {

// The button is the form's one control that acts on keys: whatever the user
// does to the window, the keyboard must end up on it.
class Focus : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Read(kTestFormDescription);
    form.Show();
    test_driver::Settle();
    ASSERT_TRUE(form.btn->Focused());
  }

  // Enter presses the button only while it holds the focus.
  void ExpectEnterPresses(const char* after) {
    const int before = form.clicks;
    EXPECT_TRUE(form.btn->Focused()) << after;
    EXPECT_TRUE(test_driver::PressKey(form, test_driver::TKey::Enter)) << after;
    EXPECT_EQ(form.clicks, before + 1) << "Enter after " << after;
  }

  TTestForm form;
};

TEST_F(Focus, StaysOnTheButtonWhateverTheUserClicksOrTabsTo) {
  ASSERT_TRUE(test_driver::PressKey(form, test_driver::TKey::Tab));
  ExpectEnterPresses("Tab");
  test_driver::ClickWithMouse(*form.lbl);
  ExpectEnterPresses("a click on the label");
  test_driver::ClickAt(form, form.ClientWidth() - 5, form.ClientHeight() - 5);
  ExpectEnterPresses("a click on the background");
}

TEST_F(Focus, ComesBackToTheButtonWhenTheWindowIsRestored) {
  test_driver::DropFocus(form);
  test_driver::MinimiseAndRestore(form);
  ExpectEnterPresses("minimise and restore");
}

// Of the keys, Enter, Space and the keypad's Enter press the focused
// button, as a click does; the others do not.
struct KeyCase {
  const char* name;
  test_driver::TKey key;
  int presses;
};

class KeysOnTheFocusedButton : public Focus, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeysOnTheFocusedButton, PressItOrNot) {
  const KeyCase& c = GetParam();
  ASSERT_TRUE(test_driver::PressKey(form, c.key));
  EXPECT_EQ(form.clicks, c.presses);
  EXPECT_EQ(form.lbl->Caption(), c.presses == 1 ? "Метка!" : "Метка");
  EXPECT_TRUE(form.btn->Focused());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeysOnTheFocusedButton,
    ::testing::Values(KeyCase{"Enter", test_driver::TKey::Enter, 1},
                      KeyCase{"Space", test_driver::TKey::Space, 1},
                      KeyCase{"KeypadEnter", test_driver::TKey::KeypadEnter, 1},
                      KeyCase{"LetterA", test_driver::TKey::LetterA, 0},
                      KeyCase{"Escape", test_driver::TKey::Escape, 0},
                      KeyCase{"Tab", test_driver::TKey::Tab, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

// Showing the window puts the focus on the button by itself, whatever the
// back end's activation of the window does meanwhile.
TEST(FocusOnShow, TheShownWindowsButtonIsAskedForTheFocus) {
  const peer_spy::TPeerSpy spy;
  TTestForm form;
  form.Read(kTestFormDescription);
  peer_spy::TFormSpy& peers = spy.Form();
  EXPECT_EQ(peers.FocusRequests(), 0) << "not while the window is hidden";
  form.Show();
  EXPECT_EQ(peers.FocusRequests() - peers.focusRequestsWhenShown, 1)
      << "once the window shows, Show asks for it";
  test_driver::Settle();
  EXPECT_TRUE(form.btn->Focused());
}

}  // namespace
