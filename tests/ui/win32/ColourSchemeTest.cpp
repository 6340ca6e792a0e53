#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "MainWindowFixture.h"

namespace win32_test {
namespace {

// A high-contrast scheme: a black face with white text. The labels' own
// black would vanish on it; they take the scheme's text colour instead.
class HighContrastScheme : public MainWindowTest {
 protected:
  void SetUp() override {
    saved_ = {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_WINDOWTEXT)};
    const COLORREF scheme[] = {RGB(0, 0, 0), RGB(255, 255, 255)};
    SetSysColors(2, kElements.data(), scheme);
    MainWindowTest::SetUp();
  }

  void TearDown() override {
    MainWindowTest::TearDown();
    SetSysColors(2, kElements.data(), saved_.data());
  }

 private:
  static constexpr std::array<int, 2> kElements = {COLOR_BTNFACE, COLOR_WINDOWTEXT};
  std::array<COLORREF, 2> saved_{};
};

TEST_F(HighContrastScheme, LabelsAreDrawnInTheSchemesTextColour) {
  HWND label = Native(Form1->lbl1);
  const RECT area = RectInParent(label);
  InvalidateRect(Window(), nullptr, TRUE);
  Pump();
  int light = 0;
  int dark = 0;
  for (const COLORREF pixel : Pixels(Window(), area)) {
    const int brightness = GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel);
    light += brightness > 3 * 200 ? 1 : 0;
    dark += brightness < 3 * 55 ? 1 : 0;
  }
  EXPECT_GT(dark, 0) << "the face is the scheme's black";
  EXPECT_GT(light, 20) << "the text is the scheme's white, not the label's own black";
}

}  // namespace
}  // namespace win32_test
