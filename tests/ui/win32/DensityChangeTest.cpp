#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Dpi.h"
#include "MainWindowFixture.h"

namespace win32_test {
namespace {

// The density each opening density is changed to: denser, sparser, and
// from 120 by a ratio that is no whole number.
int DensityAfter(int dpi) {
  switch (dpi) {
    case 96:
      return 144;
    case 120:
      return 192;
    case 144:
      return 96;
    default:
      return 120;
  }
}

// The widest each window became while the hook was set.
std::map<HWND, int> widest;
LRESULT CALLBACK RecordWidth(int code, WPARAM wParam, LPARAM lParam) {
  const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && call->message == WM_WINDOWPOSCHANGED) {
    const auto* position = reinterpret_cast<const WINDOWPOS*>(call->lParam);
    widest[call->hwnd] = std::max(widest[call->hwnd], position->cx);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Moved to a monitor of another density, the window takes the rectangle
// Windows suggests, and every control is told: each takes its font at the
// new density and its place there, as it would have opened there.
TEST_F(MainWindowAtDensity, MovedToAnotherDensityItRescalesAndTakesTheSuggestedRectangle) {
  const DeviceNumbers& after = *NumbersAt(DensityAfter(Dpi()));
  // Found by their places before those change.
  HWND button = Button();
  std::vector<HWND> labels;
  for (const TLabel* control : {Form1->lbl1, Form1->lbl2, Form1->lbl3, Form1->lbl4}) {
    labels.push_back(Native(control));
  }
  const int width = after.Outer.right - after.Outer.left;
  const int height = after.Outer.bottom - after.Outer.top;
  RECT suggested{100, 80, 100 + width, 80 + height};
  widest.clear();
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &RecordWidth, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  SendMessageW(Window(), WM_DPICHANGED, MAKEWPARAM(after.PixelsPerInch, after.PixelsPerInch),
               reinterpret_cast<LPARAM>(&suggested));
  Pump();
  UnhookWindowsHookEx(hook);
  SCOPED_TRACE("from " + std::to_string(Dpi()) + " to " + std::to_string(after.PixelsPerInch));

  RECT outer{};
  ASSERT_TRUE(GetWindowRect(Window(), &outer));
  EXPECT_EQ(outer.left, 100);
  EXPECT_EQ(outer.top, 80);
  EXPECT_EQ(outer.right - outer.left, width);
  EXPECT_EQ(outer.bottom - outer.top, height);
  EXPECT_EQ(Form1->Width(), 186) << "logically the window is as designed";
  EXPECT_EQ(Form1->Height(), 271);

  const RECT placed = RectInParent(button);
  EXPECT_EQ(placed.left, after.Button.left);
  EXPECT_EQ(placed.top, after.Button.top);
  EXPECT_EQ(placed.right, after.Button.right);
  EXPECT_EQ(placed.bottom, after.Button.bottom);
  EXPECT_EQ(FontOf(button).lfHeight, after.FontHeight);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE("label " + std::to_string(i + 1));
    EXPECT_EQ(FontOf(labels[i]).lfHeight, after.FontHeight);
    const RECT label = RectInParent(labels[i]);
    EXPECT_EQ(label.left, after.LabelLeft);
    EXPECT_EQ(label.top, after.LabelTops.at(i));
    // Measured again in the new font: as wide as its text, rounded up to
    // whole logical pixels.
    const int extent = TextWidth(labels[i], WindowText(labels[i]));
    const int logical = (extent * 96 + after.PixelsPerInch - 1) / after.PixelsPerInch;
    EXPECT_EQ(label.right, ToDevice(16 + logical, after.PixelsPerInch));
    // Laid out in its new font from the start: on the way it was never
    // wider than that, as a font of the old density would have made it.
    EXPECT_LE(widest[labels[i]], label.right - label.left + 1);
  }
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
