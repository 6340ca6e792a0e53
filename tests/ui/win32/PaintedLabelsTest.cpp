#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "MainWindowFixture.h"

namespace win32_test {
namespace {

// The least contrast ratio of text that reads well (WCAG 2, AA).
constexpr double kReadable = 4.5;

// The labels and their windows, found by their places at the density the
// window opened at.
struct Label {
  const TLabel* Control;
  HWND Handle;
};
std::array<Label, 4> Labels() {
  std::array<Label, 4> labels{};
  int i = 0;
  for (const TLabel* control : {Form1->lbl1, Form1->lbl2, Form1->lbl3, Form1->lbl4}) {
    labels.at(static_cast<std::size_t>(i++)) = {control, HandleOf(*control)};
  }
  return labels;
}

// The label shows its caption as far as its window does: on the screen and
// when asked to paint, its ink starts where the text starts and reaches as
// far as the caption's width measured in the label's font at the window's
// density, in a colour that reads well. `textLeft` is where the text
// starts in the label's window, left of it when scrolled off.
//
// The label's window is cut to the part of the text in the form's view, so
// it must also fit that part: a label whose text was not measured again at
// a new density would be too wide or too narrow.
void ExpectCaptionShown(const Label& shown, int textLeft, const std::string& when) {
  const TLabel& control = *shown.Control;
  HWND label = shown.Handle;
  const std::wstring text = WindowText(label);
  EXPECT_EQ(Narrow(text), control.Caption()) << control.Name() << " " << when;
  // The part of the text in the form's view, in the label's window.
  const RECT placed = RectInParent(label);
  RECT view{};
  GetClientRect(GetParent(label), &view);
  const int from = std::max<int>(0, textLeft);
  const int to = std::min<int>(view.right - placed.left, textLeft + TextWidth(label, text));
  // The window fits that part, give or take the rounding to logical pixels.
  EXPECT_NEAR(placed.right - placed.left, to - from, 1) << control.Name() << " " << when;
  // A glyph's ink may stop short of its cell, and the window's edge may
  // fall between two characters.
  const int slack = AverageCharacterWidth(label);
  for (const auto& [source, picture] : {std::pair{"on the screen", ShownPicture(label)},
                                        std::pair{"painted", PrintedPicture(label)}}) {
    const Ink ink = InkOf(picture);
    SCOPED_TRACE(std::string(control.Name()) + " " + source + " " + when);
    EXPECT_GE(ink.Contrast, kReadable);
    EXPECT_LE(ink.Left, from + slack);
    EXPECT_GE(ink.Right, to - slack) << "the text's measured end is at " << to;
    EXPECT_LE(ink.Right, to + 1);
  }
}

void ExpectEveryCaptionShown(const std::array<Label, 4>& labels, const std::string& when) {
  for (const Label& label : labels) {
    ExpectCaptionShown(label, 0, when);
  }
}

void ChangeDensity(HWND window, int dpi) {
  RECT outer{};
  GetWindowRect(window, &outer);
  // The designed 186x271 at the new density, where the window stands.
  RECT suggested{outer.left, outer.top, outer.left + MulDiv(186, dpi, 96),
                 outer.top + MulDiv(271, dpi, 96)};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  Pump();
}

TEST_F(MainWindowAtDensity, EveryLabelShowsItsWholeCaptionAfterEachChangeOfDensity) {
  const std::array<Label, 4> labels = Labels();
  ExpectEveryCaptionShown(labels, "at " + std::to_string(Dpi()) + " dpi");
  for (const int dpi : {144, 96, 120}) {
    ChangeDensity(Window(), dpi);
    ExpectEveryCaptionShown(labels, "after the change to " + std::to_string(dpi) + " dpi");
    PressKey(VK_RETURN);
    ExpectEveryCaptionShown(labels, "after a press at " + std::to_string(dpi) + " dpi");
  }
}

TEST_F(MainWindowTest, EveryLabelShowsItsWholeCaptionAfterARestore) {
  const std::array<Label, 4> labels = Labels();
  PressKey(VK_RETURN);
  for (const int command : {SW_MINIMIZE, SW_RESTORE, SW_MAXIMIZE, SW_RESTORE}) {
    ShowWindow(Window(), command);
    Pump(std::chrono::milliseconds(200));
    if (!IsIconic(Window())) {
      ExpectEveryCaptionShown(labels, "after ShowWindow " + std::to_string(command));
    }
  }
}

// Scrolled sideways, each label shows the part of its text that lies in
// view, from wherever its text now starts.
TEST_F(MainWindowTest, EveryLabelShowsThePartOfItsCaptionInViewWhenScrolled) {
  int presses = 0;
  while (!Form1->HorzScrollBar().IsScrollBarVisible() && presses < 20) {
    PressKey(VK_RETURN);
    ++presses;
  }
  ASSERT_TRUE(Form1->HorzScrollBar().IsScrollBarVisible());
  const std::array<Label, 4> labels = Labels();
  for (const int request : {SB_LINEDOWN, SB_PAGEDOWN, SB_BOTTOM, SB_TOP}) {
    SendMessageW(Window(), WM_HSCROLL, static_cast<WPARAM>(request), 0);
    Pump();
    for (const Label& label : labels) {
      const RECT placed = RectInParent(label.Handle);
      const int textLeft = label.Control->Left() - Form1->HorzScrollBar().Position() - placed.left;
      ExpectCaptionShown(label, textLeft,
                         "scrolled to " + std::to_string(Form1->HorzScrollBar().Position()));
    }
  }
}

// The user picks other colours while the window is open: every label is
// painted again, whole, readable on the new face.
TEST_F(MainWindowTest, EveryLabelShowsItsWholeCaptionAfterAChangeOfColourScheme) {
  const std::array<Label, 4> labels = Labels();
  PressKey(VK_RETURN);
  const SchemeColours restored;
  const std::array<std::array<COLORREF, 2>, 4> schemes = {{
      {RGB(0, 0, 0), RGB(255, 255, 255)},
      {RGB(0x70, 0x70, 0x70), RGB(255, 255, 255)},
      {RGB(0x35, 0x35, 0x35), RGB(0xEE, 0xEE, 0xEE)},
      {restored.Saved()[0], restored.Saved()[1]},
  }};
  for (const auto& scheme : schemes) {
    // Windows tells the window of the change itself.
    SchemeColours::Set(scheme[0], scheme[1]);
    Pump();
    ExpectEveryCaptionShown(labels, "on a face of " + std::to_string(scheme[0]));
  }
}

}  // namespace
}  // namespace win32_test
