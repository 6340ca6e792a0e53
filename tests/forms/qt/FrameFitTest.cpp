// The client size a window gets so that, with the window manager's frame
// drawn around it in device pixels, its outer size is the one asked for.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Backend.h"

namespace {

struct FrameFitCase {
  const char* name;
  int outerToolkit;
  double frameDevice;
  double ratio;
  int client;
  friend void PrintTo(const FrameFitCase& c, std::ostream* os) { *os << c.name; }
};

class FrameFit : public ::testing::TestWithParam<FrameFitCase> {};

TEST_P(FrameFit, TheFrameIsSubtractedInDevicePixels) {
  const FrameFitCase& c = GetParam();
  const int client = forms::qt::ClientLengthWithin(c.outerToolkit, c.frameDevice, c.ratio);
  EXPECT_EQ(client, c.client);
  // Never past the outer length as the device draws it, unless the frame
  // leaves no pixel at all.
  if (client > 1) {
    EXPECT_LE(forms::qt::ToScreenDevicePixels(client, c.ratio) + c.frameDevice,
              forms::qt::ToScreenDevicePixels(c.outerToolkit, c.ratio));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameFit,
                         ::testing::Values(
                             // 186x271 at 96 dpi under a frame of 1 + 1 and 20 + 4 pixels.
                             FrameFitCase{"Width", 186, 2, 1.0, 184},
                             FrameFitCase{"Height", 271, 24, 1.0, 247},
                             // At 2x: 372 - 2 = 370 device pixels, 185 of Qt's, where rounding
                             // the frame to Qt's pixels first (1 + 1) would leave 184.
                             FrameFitCase{"WidthAtTwo", 186, 2, 2.0, 185},
                             FrameFitCase{"HeightAtTwo", 271, 24, 2.0, 259},
                             // An odd frame at 2x: 542 - 37 = 505 cannot be had; 504 can.
                             FrameFitCase{"OddFrameAtTwo", 271, 37, 2.0, 252},
                             // At 2.5x: 465 - 2 = 463 = qRound(185 x 2.5); 678 - 24 = 654, of
                             // which 653 (261 x 2.5, rounded) is the most Qt can give.
                             FrameFitCase{"WidthAtTwoAndAHalf", 186, 2, 2.5, 185},
                             FrameFitCase{"HeightAtTwoAndAHalf", 271, 24, 2.5, 261},
                             FrameFitCase{"NoFrame", 186, 0, 1.5, 186},
                             FrameFitCase{"FrameLargerThanTheWindow", 10, 40, 1.0, 1}),
                         [](const ::testing::TestParamInfo<FrameFitCase>& tested) {
                           return std::string(tested.param.name);
                         });

}  // namespace
