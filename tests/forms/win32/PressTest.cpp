/*
 * Drives the main window's button through native mouse and key input and reads the results back
 * from the native labels. The fixture creates and shows the form for each test; controls are then
 * found by the start of their text, which still matches after digits are appended. Each way of
 * pressing runs through the same checks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MainWindowFixture.h"

namespace win32_test {
namespace {

struct Press {
  const char* Name;
  // Receives the button's handle, which only the mouse row uses; keys go to whatever has the
  // focus.
  std::function<void(HWND button)> Do;
};

// A user presses the button with the mouse, or with Enter or Space while it
// has the focus.
class PressTest : public MainWindowTest, public testing::WithParamInterface<Press> {};

TEST_P(PressTest, EachPressAppendsTheSolutionToTheNativeLabels) {
  HWND button = Button();
  // Enter and Space rely on this focus, so the test stops here without it.
  ASSERT_EQ(GetFocus(), button);
  const RECT before = RectInParent(Child(L"1 способ:"));

  GetParam().Do(button);
  EXPECT_EQ(WindowText(Child(L"1 способ:")), L"1 способ:20");
  EXPECT_EQ(WindowText(Child(L"2 способ:")), L"2 способ:20");
  EXPECT_EQ(WindowText(Child(L"3 способ:")), L"3 способ:30");
  EXPECT_EQ(WindowText(Child(L"Всего:")), L"Всего:70");
  const RECT once = RectInParent(Child(L"1 способ:"));
  EXPECT_GT(once.right, before.right) << "the label widens with its text";
  EXPECT_EQ(once.left, before.left);

  GetParam().Do(button);
  // Appended, not replaced or added up: "20" and again "20" give "2020".
  EXPECT_EQ(WindowText(Child(L"1 способ:")), L"1 способ:2020");
  EXPECT_EQ(WindowText(Child(L"Всего:")), L"Всего:7070");
  EXPECT_GT(RectInParent(Child(L"1 способ:")).right, once.right);
  EXPECT_EQ(GetFocus(), button) << "the button keeps the focus";
}

INSTANTIATE_TEST_SUITE_P(Win32, PressTest,
                         testing::Values(Press{"Mouse", [](HWND button) { ClickMouse(button); }},
                                         Press{"Enter", [](HWND) { PressKey(VK_RETURN); }},
                                         Press{"Space", [](HWND) { PressKey(VK_SPACE); }}),
                         [](const testing::TestParamInfo<Press>& param) {
                           return std::string(param.param.Name);
                         });

// The label still ends at its colon, so none of the three keys started a search.
TEST_F(MainWindowTest, OtherKeysDoNotPress) {
  for (const WORD key :
       {static_cast<WORD>('A'), static_cast<WORD>(VK_TAB), static_cast<WORD>(VK_ESCAPE)}) {
    PressKey(key);
  }
  EXPECT_EQ(WindowText(Child(L"1 способ:")), L"1 способ:");
}

}  // namespace
}  // namespace win32_test
