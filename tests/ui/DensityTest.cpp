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

int Device(int logical, int pixelsPerInch) {
  return static_cast<int>(std::lround(logical * pixelsPerInch / 96.0));
}

// The form's numbers are logical pixels: at any density the window opens
// as designed, only in more device pixels, with everything in view.
TEST(MainFormDensity, OpensAtTheDesignedLogicalSizeScaledToTheDevice) {
  const auto form = std::make_unique<TForm1>(nullptr);
  form->Show();
  test_driver::Settle();

  const int dpi = ExpectedPixelsPerInch();
  ASSERT_EQ(test_driver::DevicePixelsPerInch(*form), dpi);

  EXPECT_EQ(form->Width(), 186);
  EXPECT_EQ(form->Height(), 271);
  const test_driver::TRectangle outer = test_driver::DeviceOuterBounds(*form);
  EXPECT_NEAR(outer.Width, Device(186, dpi), 1);
  EXPECT_NEAR(outer.Height, Device(271, dpi), 1);

  struct Expected {
    const TControl* control;
    int left, top, width, height;
  };
  for (const auto& [control, left, top, width, height] :
       {Expected{form->btn1, 16, 16, 137, 41}, Expected{form->lbl1, 16, 72, 85, 23},
        Expected{form->lbl4, 16, 192, 57, 23}}) {
    // Logical bounds as designed: the core does not scale a second time.
    EXPECT_EQ(control->Left(), left) << control->Name();
    EXPECT_EQ(control->Top(), top) << control->Name();
    const test_driver::TRectangle device = test_driver::DeviceBounds(*control);
    EXPECT_NEAR(device.Left, Device(left, dpi), 1) << control->Name();
    EXPECT_NEAR(device.Top, Device(top, dpi), 1) << control->Name();
    // Label widths follow the text's measure, which rounds at each density.
    EXPECT_NEAR(device.Width, Device(width, dpi), 2 + dpi / 32) << control->Name();
    EXPECT_NEAR(device.Height, Device(height, dpi), 1 + dpi / 96) << control->Name();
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
