#include <gtest/gtest.h>

#include <string>

#include "MainWindowFixture.h"

namespace win32_test {
namespace {

SCROLLINFO BarInfo(HWND window, int bar) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(window, bar, &info);
  return info;
}

RECT ClientRect(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client;
}

bool HasBar(HWND window, DWORD bar) { return (Style(window) & bar) != 0; }

void Scroll(HWND window, UINT message, WORD request) {
  SendMessageW(window, message, request, 0);
  Pump();
}

// Once a label reaches past the client area, its window covers only the
// part of it that shows, and scrolling moves what the window draws.
TEST_F(MainWindowTest, ALabelsWindowCoversOnlyThePartOfItThatShows) {
  int presses = 0;
  while (!Form1->HorzScrollBar().IsScrollBarVisible() && presses < 20) {
    PressKey(VK_RETURN);
    ++presses;
  }
  ASSERT_TRUE(HasBar(Window(), WS_HSCROLL)) << "no scroll bar after " << presses << " presses";

  HWND label = Native(Form1->lbl1);
  const int right = Form1->lbl1->Left() + Form1->lbl1->Width();
  const RECT client = ClientRect(Window());
  EXPECT_GT(right, client.right);
  EXPECT_EQ(RectInParent(label).right, client.right);
  RECT outer{};
  GetWindowRect(Window(), &outer);
  EXPECT_EQ(outer.right - outer.left, 186) << "the window itself does not grow";

  // Scrolled to the end, the label's last digit stands at the right edge.
  Scroll(Window(), WM_HSCROLL, SB_BOTTOM);
  EXPECT_EQ(RectInParent(label).right, client.right);
  EXPECT_EQ(RectInParent(Button()).left, 16 - (right - client.right));
  EXPECT_EQ(WindowText(label), Wide(Form1->lbl1->Caption()));

  // Wide enough for every label: the bar goes and nothing stays scrolled.
  SetWindowPos(Window(), nullptr, 0, 0, 186 + right - client.right + 4, 271,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  EXPECT_FALSE(HasBar(Window(), WS_HSCROLL));
  EXPECT_EQ(RectInParent(label).left, 16);
}

// A label far wider than the 16 bits that window sizes keep: the bar still
// reaches its end, and what shows there is the end of its text.
TEST_F(MainWindowTest, TheBarReachesTheEndOfAVeryLongLabel) {
  const std::string caption = Captions::AfterPresses(10000).lbl1;
  const std::wstring wide = Wide(caption);
  Form1->lbl1->SetCaption(caption);
  Pump();
  HWND label = Native(Form1->lbl1);
  const int right = 16 + TextWidth(label, wide);
  ASSERT_GT(right, 100000);
  ASSERT_TRUE(HasBar(Window(), WS_HSCROLL));
  EXPECT_EQ(BarInfo(Window(), SB_HORZ).nMax + 1, right);

  const RECT client = ClientRect(Window());
  const RECT row{0, RectInParent(label).top, client.right, RectInParent(label).bottom};
  const std::vector<COLORREF> start = Pixels(Window(), row);

  Scroll(Window(), WM_HSCROLL, SB_BOTTOM);
  EXPECT_EQ(BarInfo(Window(), SB_HORZ).nPos, right - client.right);
  EXPECT_EQ(Form1->HorzScrollBar().Position(), right - client.right);
  EXPECT_EQ(RectInParent(label).right, client.right);
  const std::vector<COLORREF> end = Pixels(Window(), row);
  EXPECT_NE(end, start) << "the end of the text shows, not its start";

  // Near its end the text repeats with the width of "20": one period back
  // it looks the same, half a period back it does not.
  const int period = TextWidth(label, L"20");
  Form1->HorzScrollBar().SetPosition(right - client.right - period);
  EXPECT_EQ(Pixels(Window(), row), end);
  Form1->HorzScrollBar().SetPosition(right - client.right - period / 2);
  EXPECT_NE(Pixels(Window(), row), end);

  // An arrow click steps back, a page click by the client's width.
  Scroll(Window(), WM_HSCROLL, SB_BOTTOM);
  Scroll(Window(), WM_HSCROLL, SB_LINEUP);
  EXPECT_EQ(BarInfo(Window(), SB_HORZ).nPos, right - client.right - 8);
  Scroll(Window(), WM_HSCROLL, SB_PAGEUP);
  EXPECT_EQ(BarInfo(Window(), SB_HORZ).nPos, right - client.right - 8 - client.right);
  Scroll(Window(), WM_HSCROLL, SB_TOP);
  EXPECT_EQ(RectInParent(label).left, 16);
  EXPECT_EQ(Pixels(Window(), row), start);

  // With only the horizontal bar, the wheel scrolls sideways.
  SendMessageW(Window(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  Pump();
  EXPECT_GT(BarInfo(Window(), SB_HORZ).nPos, 0);
}

// The native bar counts device pixels: its range is the form's scaled, and
// where the user leaves the thumb is a device position, which the form
// takes in its logical pixels.
TEST_F(MainWindowAtDensity, TheBarCountsDevicePixelsAndTheThumbScrollsToWhereItIsLeft) {
  int presses = 0;
  while (!Form1->HorzScrollBar().IsScrollBarVisible() && presses < 20) {
    PressKey(VK_RETURN);
    ++presses;
  }
  ASSERT_TRUE(HasBar(Window(), WS_HSCROLL)) << "no scroll bar after " << presses << " presses";
  const SCROLLINFO bar = BarInfo(Window(), SB_HORZ);
  EXPECT_EQ(bar.nMax + 1, ToDevice(Form1->HorzScrollBar().Range(), Dpi()));
  EXPECT_NEAR(static_cast<int>(bar.nPage), ClientRect(Window()).right, 1);

  // Left halfway, where a drag leaves it.
  const int device = (bar.nMax + 1 - static_cast<int>(bar.nPage)) / 2;
  SetScrollPos(Window(), SB_HORZ, device, TRUE);
  Scroll(Window(), WM_HSCROLL, SB_THUMBPOSITION);
  const int logical = ToLogical(device, Dpi());
  EXPECT_EQ(Form1->HorzScrollBar().Position(), logical) << device << " device pixels";
  EXPECT_EQ(BarInfo(Window(), SB_HORZ).nPos, ToDevice(logical, Dpi()));
  EXPECT_EQ(RectInParent(Button()).left, Expected().Button.left - ToDevice(logical, Dpi()));
}

// Too short for the controls but wide enough for them and a vertical bar,
// with less to spare than a second bar's width: the vertical bar shows, and
// the room it takes is counted once, so no horizontal bar follows it.
TEST_F(MainWindowAtDensity, AShortWindowShowsOnlyTheVerticalBar) {
  RECT outer{};
  GetWindowRect(Window(), &outer);
  const RECT client = ClientRect(Window());
  const int frameWidth = outer.right - outer.left - client.right;
  const int frameHeight = outer.bottom - outer.top - client.bottom;
  const int bar = GetSystemMetricsForDpi(SM_CXVSCROLL, static_cast<UINT>(Dpi()));
  SetWindowPos(Window(), nullptr, 0, 0, frameWidth + Expected().Button.right + bar + bar / 2,
               frameHeight + ToDevice(120, Dpi()), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  EXPECT_TRUE(HasBar(Window(), WS_VSCROLL));
  EXPECT_FALSE(HasBar(Window(), WS_HSCROLL)) << "the vertical bar's room counted twice";
  EXPECT_EQ(ClientRect(Window()).right, Expected().Button.right + bar / 2);
}

TEST_F(MainWindowTest, MinimisingMaximisingAndRestoringLeaveTheControlsAsTheyAre) {
  PressKey(VK_RETURN);
  int presses = 1;
  HWND total = Native(Form1->lbl4);
  const RECT before = RectInParent(total);
  for (const int command : {SW_MINIMIZE, SW_RESTORE, SW_MAXIMIZE, SW_RESTORE}) {
    ShowWindow(Window(), command);
    Pump(std::chrono::milliseconds(200));
    if (IsIconic(Window())) {
      // A press while minimised lays the form out in the size it had.
      SendMessageW(Button(), BM_CLICK, 0, 0);
      Pump();
      EXPECT_FALSE(Form1->HorzScrollBar().IsScrollBarVisible());
      EXPECT_FALSE(Form1->VertScrollBar().IsScrollBarVisible());
      ++presses;
    }
    const RECT after = RectInParent(total);
    EXPECT_TRUE(Captions::Of(*Form1) == Captions::AfterPresses(presses)) << command;
    if (!IsIconic(Window())) {
      EXPECT_EQ(after.left, before.left) << command;
      EXPECT_EQ(after.top, before.top) << command;
      // As wide as its text, which may have grown meanwhile.
      EXPECT_EQ(after.right - after.left, TextWidth(total, WindowText(total))) << command;
    }
  }
}

}  // namespace
}  // namespace win32_test
