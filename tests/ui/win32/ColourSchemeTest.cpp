#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "Contrast.h"
#include "MainWindowFixture.h"

namespace win32_test {
namespace {

// A high-contrast scheme: a black face with white text. The labels' own
// black would vanish on it; they take the scheme's text colour for the
// face instead.
class HighContrastScheme : public MainWindowTest {
 protected:
  void SetUp() override {
    SchemeColours::Set(RGB(0, 0, 0), RGB(255, 255, 255));
    MainWindowTest::SetUp();
  }

 private:
  SchemeColours scheme_;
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

// The window is open when the user picks another scheme: Windows sends
// WM_SYSCOLORCHANGE, and the form's face and the labels' text follow it,
// in the new colours and readable on them, and back again.
class SchemeChangedWhileOpen : public MainWindowTest {
 protected:
  void Switch(COLORREF face, COLORREF text, COLORREF windowText) const {
    SchemeColours::Set(face, text, windowText);
    // Windows broadcasts the change itself; the window must also cope with
    // it being told again.
    SendMessageW(Window(), WM_SYSCOLORCHANGE, 0, 0);
    Pump();
  }

  // The painted pixels of the window's client area right of the button,
  // and of a label.
  [[nodiscard]] COLORREF Background() const {
    RECT client{};
    GetClientRect(Window(), &client);
    const RECT corner{client.right - 8, client.bottom - 8, client.right - 4, client.bottom - 4};
    return Pixels(Window(), corner).front() & 0xFFFFFF;
  }

  [[nodiscard]] std::vector<COLORREF> LabelPixels() const {
    return Pixels(Window(), RectInParent(Native(Form1->lbl1)));
  }

 private:
  SchemeColours scheme_;
};

// A pixel's colour as BitBlt gives it (BGR in memory) in COLORREF order.
COLORREF FromPixel(COLORREF pixel) {
  return RGB(GetBValue(pixel), GetGValue(pixel), GetRValue(pixel));
}

TEST_F(SchemeChangedWhileOpen, TheFaceIsRepaintedAndTheLabelsTextFollows) {
  struct Step {
    const char* what;
    COLORREF face;
    // The scheme's text on the face, and in windows.
    COLORREF text;
    COLORREF windowText;
    // The labels' own black reads on the face.
    bool black;
  };
  const Step steps[] = {
      {"high contrast", RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255), false},
      {"mid grey", RGB(0x70, 0x70, 0x70), RGB(255, 255, 255), RGB(255, 255, 255), false},
      {"light", RGB(0xF0, 0xF0, 0xF0), RGB(0, 0, 0), RGB(0, 0, 0), true},
      {"dark", RGB(0x35, 0x35, 0x35), RGB(0xEE, 0xEE, 0xEE), RGB(0xEE, 0xEE, 0xEE), false},
      // Text meant for the light windows would not read on the face.
      {"dark buttons, light windows", RGB(0x30, 0x30, 0x30), RGB(0xF0, 0xF0, 0xF0), RGB(0, 0, 0),
       false},
  };
  for (const Step& step : steps) {
    Switch(step.face, step.text, step.windowText);
    EXPECT_EQ(FromPixel(Background()), step.face) << step.what;
    // The ink that stands out from the face most is the text drawn on it.
    double best = 1.0;
    COLORREF ink = step.face;
    for (const COLORREF pixel : LabelPixels()) {
      const COLORREF colour = FromPixel(pixel & 0xFFFFFF);
      const double contrast =
          forms::detail::ContrastRatio(static_cast<TColor>(colour), static_cast<TColor>(step.face));
      if (contrast > best) {
        best = contrast;
        ink = colour;
      }
    }
    EXPECT_GE(best, forms::detail::kReadableContrast) << step.what;
    EXPECT_EQ(ink, step.black ? RGB(0, 0, 0) : step.text) << step.what;
  }
}

}  // namespace
}  // namespace win32_test
