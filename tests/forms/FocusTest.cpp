#include <gtest/gtest.h>

#include "Driver.h"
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

TEST_F(Focus, KeypadEnterPressesTheButtonAsEnterDoes) {
  ASSERT_TRUE(test_driver::PressKey(form, test_driver::TKey::KeypadEnter));
  EXPECT_EQ(form.clicks, 1);
}

}  // namespace
