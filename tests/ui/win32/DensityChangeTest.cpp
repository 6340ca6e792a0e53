#include <gtest/gtest.h>

#include "MainWindowFixture.h"

namespace win32_test {
namespace {

// Moved to a monitor of another density, the window takes the rectangle
// Windows suggests and draws the same form in the new device pixels.
TEST_F(MainWindowTest, MovedToADenserMonitorItRescalesAndTakesTheSuggestedRectangle) {
  // Found by their places before those change.
  HWND button = Button();
  HWND first = Native(Form1->lbl1);
  HWND last = Native(Form1->lbl4);
  RECT suggested{100, 80, 100 + 279, 80 + 407};  // 186x271 logical at 144 dpi
  SendMessageW(Window(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  Pump();

  RECT outer{};
  ASSERT_TRUE(GetWindowRect(Window(), &outer));
  EXPECT_EQ(outer.right - outer.left, 279);
  EXPECT_EQ(outer.bottom - outer.top, 407);
  EXPECT_EQ(Form1->Width(), 186) << "logically the window is as designed";
  EXPECT_EQ(Form1->Height(), 271);

  // The button's edges, 16 and 153 across, 16 and 57 down, at 1.5 times.
  const RECT placed = RectInParent(button);
  EXPECT_EQ(placed.left, 24);
  EXPECT_EQ(placed.top, 24);
  EXPECT_EQ(placed.right, 230);
  EXPECT_EQ(placed.bottom, 86);
  EXPECT_EQ(FontOf(button).lfHeight, -32) << "Times New Roman -21 at 1.5 times";
  EXPECT_EQ(FontOf(first).lfHeight, -32);
  // The last label, at 192 logical, in view and still without scroll bars.
  EXPECT_EQ(RectInParent(last).top, 288);
  EXPECT_EQ(Style(Window()) & static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL), 0U);
}

}  // namespace
}  // namespace win32_test
