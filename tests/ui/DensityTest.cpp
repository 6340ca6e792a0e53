#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "Driver.h"
#include "Unit1.h"

namespace {

// The density the run was started at, as its registration states it; the
// window must be drawn at that density, or the run proves nothing.
int ExpectedPixelsPerInch() {
  const char* stated = std::getenv("OPTIMIZATION_TEST_DPI");
  return stated != nullptr ? std::atoi(stated) : 96;
}

// Where the toolkit's own device pixel ratio takes part of the density, and
// the layer scales by the rest, as the run's registration states it: 1
// unless the toolkit rounded its ratio past the density.
int ExpectedToolkitRatio() {
  const char* stated = std::getenv("OPTIMIZATION_TEST_TOOLKIT_RATIO");
  return stated != nullptr ? std::atoi(stated) : 1;
}

// A length in device pixels: by the density over 96, to the nearest pixel;
// rounded first to the toolkit's pixels where its ratio is not 1.
int Device(int logical, int pixelsPerInch, int toolkitRatio = 1) {
  return toolkitRatio *
         static_cast<int>(std::lround(logical * pixelsPerInch / (96.0 * toolkitRatio)));
}

// The window's device pixels at each density the runs use, worked by hand:
// the logical edges by the density over 96, to the nearest pixel. The
// window's outer size, 186 x 271, and the button's edges, 16 and 153 across,
// 16 and 57 down.
struct DeviceNumbers {
  int pixelsPerInch;
  int toolkitRatio;
  int outerWidth, outerHeight;
  test_driver::TRectangle button;
  int lbl1Top, lbl4Top;  // both at 16 across, as the button
};

constexpr DeviceNumbers kDeviceNumbers[] = {
    {72, 1, 140, 203, {12, 12, 103, 31}, 54, 144},    // 139.5, 203.25; 114.75, 42.75
    {96, 1, 186, 271, {16, 16, 137, 41}, 72, 192},    //
    {120, 1, 233, 339, {20, 20, 171, 51}, 90, 240},   // 232.5, 338.75; 191.25, 71.25
    {144, 1, 279, 407, {24, 24, 206, 62}, 108, 288},  // 406.5; 229.5, 85.5
    // Qt's ratio 2, the layer's 0.75: 139.5 and 203.25 make 140 and 203,
    // twice; 114.75 and 42.75 make 115 and 43.
    {144, 2, 280, 406, {24, 24, 206, 62}, 108, 288},
    {192, 1, 372, 542, {32, 32, 274, 82}, 144, 384},
};

// The form's numbers are logical pixels: at any density the window opens
// as designed, only in more device pixels, with everything in view.
TEST(MainFormDensity, OpensAtTheDesignedLogicalSizeScaledToTheDevice) {
  const auto form = std::make_unique<TForm1>(nullptr);
  form->Show();
  test_driver::Settle();

  const int dpi = ExpectedPixelsPerInch();
  ASSERT_EQ(test_driver::DevicePixelsPerInch(*form), dpi);
  const int ratio = ExpectedToolkitRatio();
  const DeviceNumbers* expected = nullptr;
  for (const DeviceNumbers& numbers : kDeviceNumbers) {
    if (numbers.pixelsPerInch == dpi && numbers.toolkitRatio == ratio) {
      expected = &numbers;
    }
  }
  ASSERT_NE(expected, nullptr) << "no device numbers worked out for " << dpi
                               << " dpi at the toolkit's ratio " << ratio;

  EXPECT_EQ(form->Width(), 186);
  EXPECT_EQ(form->Height(), 271);
  const test_driver::TRectangle outer = test_driver::DeviceOuterBounds(*form);
  EXPECT_EQ(outer.Width, expected->outerWidth);
  EXPECT_EQ(outer.Height, expected->outerHeight);

  const test_driver::TRectangle button = test_driver::DeviceBounds(*form->btn1);
  EXPECT_EQ(button.Left, expected->button.Left);
  EXPECT_EQ(button.Top, expected->button.Top);
  EXPECT_EQ(button.Width, expected->button.Width);
  EXPECT_EQ(button.Height, expected->button.Height);

  struct Label {
    const TLabel* label;
    int top, deviceTop;
  };
  for (const auto& [label, top, deviceTop] :
       {Label{form->lbl1, 72, expected->lbl1Top}, Label{form->lbl4, 192, expected->lbl4Top}}) {
    // Logical bounds as designed: the core does not scale a second time.
    EXPECT_EQ(label->Left(), 16) << label->Name();
    EXPECT_EQ(label->Top(), top) << label->Name();
    const test_driver::TRectangle device = test_driver::DeviceBounds(*label);
    EXPECT_EQ(device.Left, expected->button.Left) << label->Name();
    EXPECT_EQ(device.Top, deviceTop) << label->Name();
    // A label's size is its text's measure; its left and top edges fall on
    // whole device pixels, so its far edges land on its size by the density,
    // to the nearest pixel.
    EXPECT_EQ(device.Width, Device(label->Width(), dpi, ratio)) << label->Name();
    EXPECT_EQ(device.Height, Device(label->Height(), dpi, ratio)) << label->Name();
  }
  EXPECT_FALSE(form->HorzScrollBar().IsScrollBarVisible());
  EXPECT_FALSE(form->VertScrollBar().IsScrollBarVisible());
}

// The designed place (1061, 171) is off a small screen's right edge: the
// window moves onto the screen as the device draws it, each of its device
// pixels inside the area left to windows, and no further than it must.
TEST(MainFormDensity, OpensWhollyOnTheScreenInDevicePixels) {
  const auto form = std::make_unique<TForm1>(nullptr);
  form->Show();
  test_driver::Settle();

  const int dpi = test_driver::DevicePixelsPerInch(*form);
  const test_driver::TRectangle area = test_driver::DeviceAvailableScreenArea(*form);
  const test_driver::TRectangle outer = test_driver::DeviceOuterBounds(*form);
  const int right = outer.Left + outer.Width;
  const int bottom = outer.Top + outer.Height;
  EXPECT_GE(outer.Left, area.Left);
  EXPECT_GE(outer.Top, area.Top);
  EXPECT_LE(right, area.Left + area.Width);
  EXPECT_LE(bottom, area.Top + area.Height);
  if (Device(1061 + 186, dpi) > area.Left + area.Width) {
    // Short of the edge by less than one logical pixel's device pixels,
    // and on Qt by the pixel that its rounded numbers of the area leave
    // unknown.
    EXPECT_GE(right, area.Left + area.Width - Device(1, dpi) - 1);
  }
}

}  // namespace
