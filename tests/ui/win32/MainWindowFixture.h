#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "Captions.h"
#include "Driver.h"
#include "NativeWindow.h"
#include "Unit1.h"
#include "forms/Application.h"

namespace win32_test {

// The program's main window, created and shown as the program does, and
// found again among this thread's windows by its title.
class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    Pump();
    window_ = FindThreadWindow(Wide(Form1->Caption()));
    ASSERT_NE(window_, nullptr) << "no visible window with the form's caption";
  }

  void TearDown() override {
    Application->DestroyForms();
    Form1 = nullptr;
  }

  [[nodiscard]] HWND Window() const { return window_; }
  // The native window of one of the form's controls.
  [[nodiscard]] static HWND Native(const TControl* control) { return HandleOf(*control); }
  [[nodiscard]] static HWND Button() { return Native(Form1->btn1); }

 private:
  HWND window_ = nullptr;
};

// The colours of the system's scheme that the form uses: the face, the text
// on it and the text in windows. Every program of a session shares them
// (under wine, every program of a wine server): set for a test, and put
// back however it ends.
class SchemeColours {
 public:
  SchemeColours() = default;
  SchemeColours(const SchemeColours&) = delete;
  SchemeColours& operator=(const SchemeColours&) = delete;
  ~SchemeColours() { SetSysColors(3, kElements.data(), saved_.data()); }

  // The face and the text on it.
  static void Set(COLORREF face, COLORREF text) {
    const std::array<COLORREF, 2> colours = {face, text};
    SetSysColors(2, kElements.data(), colours.data());
  }
  static void Set(COLORREF face, COLORREF text, COLORREF windowText) {
    const std::array<COLORREF, 3> colours = {face, text, windowText};
    SetSysColors(3, kElements.data(), colours.data());
  }
  // The face, the text on it and the text in windows as they were.
  [[nodiscard]] const std::array<COLORREF, 3>& Saved() const { return saved_; }

 private:
  static constexpr std::array<int, 3> kElements = {COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_WINDOWTEXT};
  const std::array<COLORREF, 3> saved_ = {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNTEXT),
                                          GetSysColor(COLOR_WINDOWTEXT)};
};

// The main window's device numbers at a density, worked by hand from the
// form's logical ones: a window's corner and size are each scaled, a
// control's edges are, each to the nearest pixel, halves away from zero.
struct DeviceNumbers {
  int PixelsPerInch;
  RECT Outer;   // the designed 1061, 171, 186 x 271
  RECT Button;  // edges 16, 16, 153, 57
  int LabelLeft;
  std::array<int, 4> LabelTops;  // 72, 112, 152, 192
  LONG FontHeight;               // Times New Roman, -21
};

constexpr DeviceNumbers kDeviceNumbers[] = {
    {96, {1061, 171, 1247, 442}, {16, 16, 153, 57}, 16, {72, 112, 152, 192}, -21},
    // 1326.25, 213.75; 232.5 and 338.75 make 233 and 339. Edges 191.25,
    // 71.25; 140 and 190 for 112 and 152; -26.25.
    {120, {1326, 214, 1559, 553}, {20, 20, 191, 71}, 20, {90, 140, 190, 240}, -26},
    // 1591.5, 256.5; 406.5 makes 407, and the bottom 664, where the far
    // edge 442 scaled would make 663. Edges 229.5, 85.5; -31.5.
    {144, {1592, 257, 1871, 664}, {24, 24, 230, 86}, 24, {108, 168, 228, 288}, -32},
    {192, {2122, 342, 2494, 884}, {32, 32, 306, 114}, 32, {144, 224, 304, 384}, -42},
};

[[nodiscard]] inline const DeviceNumbers* NumbersAt(int pixelsPerInch) {
  for (const DeviceNumbers& numbers : kDeviceNumbers) {
    if (numbers.PixelsPerInch == pixelsPerInch) {
      return &numbers;
    }
  }
  return nullptr;
}

// A device length: logical pixels by the density over 96, to the nearest
// pixel, halves away from zero (for lengths of zero and more).
[[nodiscard]] constexpr int ToDevice(int logical, int pixelsPerInch) {
  return (2 * logical * pixelsPerInch + 96) / 192;
}

[[nodiscard]] constexpr int ToLogical(int device, int pixelsPerInch) {
  return (2 * device * 96 + pixelsPerInch) / (2 * pixelsPerInch);
}

// The main window at the density its run opens it at (LogPixels, which the
// run states in OPTIMIZATION_TEST_DPI), with its device numbers there.
class MainWindowAtDensity : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    const char* stated = std::getenv("OPTIMIZATION_TEST_DPI");
    const int dpi = stated != nullptr ? std::atoi(stated) : 96;
    ASSERT_EQ(test_driver::DevicePixelsPerInch(*Form1), dpi)
        << "the window is not at the density the run set";
    numbers_ = NumbersAt(dpi);
    ASSERT_NE(numbers_, nullptr) << "no device numbers worked out for " << dpi << " dpi";
  }

  [[nodiscard]] const DeviceNumbers& Expected() const { return *numbers_; }
  [[nodiscard]] int Dpi() const { return numbers_->PixelsPerInch; }

 private:
  const DeviceNumbers* numbers_ = nullptr;
};

}  // namespace win32_test
