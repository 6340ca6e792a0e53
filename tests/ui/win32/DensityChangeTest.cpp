#include <gtest/gtest.h>

#include "Dpi.h"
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

// A density no screen has (a LogPixels of 100000, or of 1) is set aside:
// the window stays as it is drawn.
TEST_F(MainWindowTest, ADensityNoScreenHasLeavesTheWindowAsItIs) {
  RECT before{};
  ASSERT_TRUE(GetWindowRect(Window(), &before));
  const LONG fontHeight = FontOf(Button()).lfHeight;
  for (const WORD dpi : {WORD{1}, WORD{47}, WORD{769}, WORD{60000}}) {
    RECT suggested{0, 0, 186 * dpi / 96 + 1, 271 * dpi / 96 + 1};
    SendMessageW(Window(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    Pump();
    RECT outer{};
    ASSERT_TRUE(GetWindowRect(Window(), &outer));
    EXPECT_TRUE(EqualRect(&outer, &before) != FALSE) << dpi << " dpi";
    EXPECT_EQ(FontOf(Button()).lfHeight, fontHeight) << dpi << " dpi";
  }
  // The range's own edges are screens' densities.
  for (const int dpi : {48, 96, 144, 768}) {
    EXPECT_EQ(forms::win32::HeldPixelsPerInch(dpi), dpi);
  }
  for (const int dpi : {0, 1, 47, 769, 100000}) {
    EXPECT_EQ(forms::win32::HeldPixelsPerInch(dpi), 96) << dpi;
  }
}

}  // namespace
}  // namespace win32_test
