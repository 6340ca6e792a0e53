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

TEST_F(MainWindowTest, PressesThatWidenALabelPastTheClientAreaBringAHorizontalBar) {
  int presses = 0;
  while (!HasBar(Window(), WS_HSCROLL) && presses < 20) {
    PressKey(VK_RETURN);
    ++presses;
  }
  ASSERT_TRUE(HasBar(Window(), WS_HSCROLL)) << "no scroll bar after " << presses << " presses";
  EXPECT_GE(presses, 2) << "one press still fits";
  EXPECT_FALSE(HasBar(Window(), WS_VSCROLL));

  HWND label = Child(L"1 способ:");
  // A label's window covers only the part of it that shows; the label
  // itself reaches past the client area.
  const RECT unscrolled{Form1->lbl1->Left(), Form1->lbl1->Top(),
                        Form1->lbl1->Left() + Form1->lbl1->Width(),
                        Form1->lbl1->Top() + Form1->lbl1->Height()};
  const RECT client = ClientRect(Window());
  EXPECT_GT(unscrolled.right, client.right);
  EXPECT_EQ(RectInParent(label).right, client.right);
  RECT outer{};
  GetWindowRect(Window(), &outer);
  EXPECT_EQ(outer.right - outer.left, 186) << "the window itself does not grow";

  // The bar's range is the labels' extent, its page the client area.
  const SCROLLINFO info = BarInfo(Window(), SB_HORZ);
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax + 1, unscrolled.right);
  EXPECT_EQ(static_cast<LONG>(info.nPage), client.right);

  // Scrolled to the end, the label's last digit stands at the right edge.
  Scroll(Window(), WM_HSCROLL, SB_BOTTOM);
  EXPECT_EQ(RectInParent(label).right, client.right);
  EXPECT_EQ(BarInfo(Window(), SB_HORZ).nPos, unscrolled.right - client.right);
  EXPECT_EQ(RectInParent(Button()).left, 16 - (unscrolled.right - client.right));
  EXPECT_EQ(WindowText(label).substr(0, 11), L"1 способ:20");

  // Wide enough for every label: the bar goes and nothing stays scrolled.
  SetWindowPos(Window(), nullptr, 0, 0, 186 + unscrolled.right - client.right + 4, 271,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  EXPECT_FALSE(HasBar(Window(), WS_HSCROLL));
  EXPECT_EQ(RectInParent(label).left, 16);
}

int TextWidth(HWND control, const std::wstring& text) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  HDC dc = GetDC(control);
  const HGDIOBJ previous = SelectObject(dc, font);
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, previous);
  ReleaseDC(control, dc);
  return extent.cx;
}

// A label far wider than the 16 bits that window sizes keep: the bar still
// reaches its end, and what shows there is the end of its text.
TEST_F(MainWindowTest, TheBarReachesTheEndOfAVeryLongLabel) {
  std::string caption = "1 способ:";
  std::wstring wide = L"1 способ:";
  for (int i = 0; i < 10000; ++i) {
    caption += "20";
    wide += L"20";
  }
  Form1->lbl1->SetCaption(caption);
  Pump();
  HWND label = Child(L"1 способ:");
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

TEST_F(MainWindowTest, AWindowSmallerThanItsControlsShowsBothBars) {
  SetWindowPos(Window(), nullptr, 0, 0, 120, 150, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  ASSERT_TRUE(HasBar(Window(), WS_HSCROLL));
  ASSERT_TRUE(HasBar(Window(), WS_VSCROLL));

  HWND total = Child(L"Всего:");
  EXPECT_EQ(BarInfo(Window(), SB_VERT).nMax + 1, Form1->lbl4->Top() + Form1->lbl4->Height());
  EXPECT_EQ(BarInfo(Window(), SB_HORZ).nMax + 1, 16 + 137) << "the button is the widest";
  Scroll(Window(), WM_VSCROLL, SB_BOTTOM);
  EXPECT_EQ(RectInParent(total).bottom, ClientRect(Window()).bottom);

  SetWindowPos(Window(), nullptr, 0, 0, 186, 271, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  EXPECT_FALSE(HasBar(Window(), WS_HSCROLL));
  EXPECT_FALSE(HasBar(Window(), WS_VSCROLL));
  EXPECT_EQ(RectInParent(total).top, 192);
}

TEST_F(MainWindowTest, MinimisingMaximisingAndRestoringLeaveTheControlsAsTheyAre) {
  PressKey(VK_RETURN);
  HWND total = Child(L"Всего:");
  const RECT before = RectInParent(total);
  for (const int command : {SW_MINIMIZE, SW_RESTORE, SW_MAXIMIZE, SW_RESTORE}) {
    ShowWindow(Window(), command);
    Pump(std::chrono::milliseconds(200));
    const RECT after = RectInParent(total);
    EXPECT_EQ(WindowText(total), L"Всего:70") << command;
    if (!IsIconic(Window())) {
      EXPECT_EQ(after.left, before.left) << command;
      EXPECT_EQ(after.top, before.top) << command;
      EXPECT_EQ(after.right - after.left, before.right - before.left) << command;
    }
  }
}

}  // namespace
}  // namespace win32_test
