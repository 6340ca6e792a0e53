/*
 * Checks where PlaceOnScreen puts a window, given its designed rectangle, the usable areas of the
 * screens and a mapping from logical to device pixels. The first table runs at 96 dpi, where the
 * mapping changes nothing, and covers the choice of screen, the shift onto it and the shrinking of
 * a window too large for it. The second runs at higher densities, where rounding can push an edge
 * over by a pixel, so it compares the returned logical rectangle and then the same rectangle in
 * device pixels.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "CaseName.h"
#include "Placement.h"
#include "PropertyValues.h"

namespace forms::detail {

// Lets googletest print a rectangle in failures as "838,171 186x271". It stands in the namespace
// of TRect because it is looked up through the argument's type; in the unnamed namespace below it
// would not be found.
std::ostream& operator<<(std::ostream& out, const TRect& r) {
  return out << r.Left << ',' << r.Top << ' ' << r.Width << 'x' << r.Height;
}

}  // namespace forms::detail

namespace {

using forms::detail::PlaceOnScreen;
using forms::detail::TRect;

// The mapping both back ends use: the form's logical pixels by the
// density over 96, rounded to the nearest, halves away from zero.
forms::detail::TToDevicePixels AtDensity(int pixelsPerInch) {
  // The density is captured by value, since the mapping is used after this function has returned.
  // At 144 dpi, 497 becomes 745.5 and so 746, while 496 becomes exactly 744.
  return [pixelsPerInch](int logical) { return forms::detail::MulDiv(logical, pixelsPerInch, 96); };
}

// The rows fix how a screen is chosen: the one the window covers most, or the nearest if it
// touches none, with the first listed winning a tie. At left 931 the window covers 93 columns on
// either side of the seam at 1024, so it goes to the first screen. Areas with no width or no
// height are passed over, and with no areas at all the window stays as designed.
struct PlacementCase {
  const char* what;
  TRect designed;
  std::vector<TRect> available;
  // Each axis is settled by itself. On 1024x768 the left edge can be at most 1024 - 186 = 838 and
  // the top at most 768 - 271 = 497, so a window at (1061, 171) moves left and keeps its top. A
  // side longer than the area is cut to it and starts at its near edge.
  TRect expected;

  friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.what; }
};

// The program's window is 186x271 at (1061, 171).
const PlacementCase kCases[] = {
    {"fits on a large screen: stays",
     {1061, 171, 186, 271},
     {{0, 0, 1920, 1040}},
     {1061, 171, 186, 271}},
    {"exactly fills the area: stays", {0, 0, 1024, 768}, {{0, 0, 1024, 768}}, {0, 0, 1024, 768}},
    {"off the right of 1024x768: moves left only",
     {1061, 171, 186, 271},
     {{0, 0, 1024, 768}},
     {838, 171, 186, 271}},
    {"off the right and bottom of 800x600 less a task bar",
     {1061, 171, 186, 271},
     {{0, 0, 800, 570}},
     {614, 171, 186, 271}},
    {"off the bottom: moves up only",
     {100, 600, 186, 271},
     {{0, 0, 1024, 768}},
     {100, 497, 186, 271}},
    {"a panel at the top: moves down below it",
     {100, 0, 186, 271},
     {{0, 24, 1024, 744}},
     {100, 24, 186, 271}},
    {"partly off the left: moves right",
     {-50, 100, 186, 271},
     {{0, 0, 1024, 768}},
     {0, 100, 186, 271}},
    {"wholly on the second of two screens: stays",
     {1100, 171, 186, 271},
     {{0, 0, 1024, 768}, {1024, 0, 1280, 1024}},
     {1100, 171, 186, 271}},
    {"across the seam of two screens: into the one it covers more",
     {1000, 171, 186, 271},
     {{0, 0, 1024, 768}, {1024, 0, 1280, 1024}},
     {1024, 171, 186, 271}},
    {"across the seam, more on the left one",
     {900, 171, 186, 271},
     {{0, 0, 1024, 768}, {1024, 0, 1280, 1024}},
     {838, 171, 186, 271}},
    {"across the seam, as much on either: into the first",
     {931, 171, 186, 271},
     {{0, 0, 1024, 768}, {1024, 0, 1024, 768}},
     {838, 171, 186, 271}},
    {"between two screens, as far from either: onto the first",
     {1107, 171, 186, 271},
     {{0, 0, 1000, 768}, {1400, 0, 1000, 768}},
     {814, 171, 186, 271}},
    {"beyond both screens: into the nearer",
     {3000, 100, 186, 271},
     {{0, 0, 1024, 768}, {1024, 0, 1280, 1024}},
     {2118, 100, 186, 271}},
    {"screens at negative origins: stays on the left one",
     {-1200, -100, 186, 271},
     {{-1280, -200, 1280, 1024}, {0, 0, 1920, 1080}},
     {-1200, -100, 186, 271}},
    {"left of a screen at a negative origin",
     {-2000, 50, 186, 271},
     {{-1280, -200, 1280, 1024}, {0, 0, 1920, 1080}},
     {-1280, 50, 186, 271}},
    {"larger than every screen: the whole of the one it covers most",
     {50, 50, 2000, 1200},
     {{0, 0, 1024, 768}, {1024, 0, 800, 600}},
     {0, 0, 1024, 768}},
    {"wider only: as wide as the area, from its left edge, top kept",
     {100, 100, 1100, 271},
     {{0, 0, 1024, 768}},
     {0, 100, 1024, 271}},
    {"taller only, off the right: moves left, as tall as the area",
     {1061, 171, 186, 271},
     {{0, 0, 800, 200}},
     {614, 0, 186, 200}},
    {"taller than the area below a panel: from the panel down",
     {100, 0, 186, 600},
     {{0, 24, 1024, 500}},
     {100, 24, 186, 500}},
    {"no screen known: stays", {1061, 171, 186, 271}, {}, {1061, 171, 186, 271}},
    {"an empty area is no screen",
     {1061, 171, 186, 271},
     {{0, 0, 0, 0}, {0, 0, 1024, 768}},
     {838, 171, 186, 271}},
    {"an area with no height is no screen, however near",
     {1061, 171, 186, 271},
     {{1024, 171, 1920, 0}, {0, 0, 1024, 768}},
     {838, 171, 186, 271}},
    {"an area with no width is no screen, however near",
     {1061, 171, 186, 271},
     {{1100, 0, 0, 1080}, {0, 0, 1024, 768}},
     {838, 171, 186, 271}},
    {"at the greatest coordinate",
     {32767, 32767, 186, 271},
     {{0, 0, 1024, 768}},
     {838, 497, 186, 271}},
    {"at the least coordinate", {-32768, -32768, 186, 271}, {{0, 0, 1024, 768}}, {0, 0, 186, 271}},
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

// At 96 dpi logical and device pixels are one.
TEST_P(Placement, KeepsTheDesignedPlaceOrMovesTheLeastOntoAScreen) {
  const PlacementCase& c = GetParam();
  EXPECT_EQ(PlaceOnScreen(c.designed, c.available, AtDensity(96)), c.expected) << c.what;
}

// The descriptions hold spaces and punctuation, which googletest does not accept in test names, so
// they cannot serve as names unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, Placement, ::testing::ValuesIn(kCases), test_support::ByWhat());

// The designed and expected rectangles are in logical pixels, the areas and expectedDevice in
// device pixels. At 144 dpi a width of 186 becomes 279, so on a screen 1024 wide a left edge of
// 497 ends at 746 + 279 = 1025, one too far, and 496 ends at 744 + 279 = 1023.
struct DevicePlacementCase {
  const char* what;
  int pixelsPerInch;
  TRect designed;
  // In device pixels, as the screens have them.
  std::vector<TRect> available;
  // A size is cut in logical steps too: at 240 dpi in an area 569 high, 228 maps to 570, so the
  // height becomes 227, which maps to 568.
  TRect expected;
  // Where the device then draws it.
  TRect expectedDevice;

  friend void PrintTo(const DevicePlacementCase& c, std::ostream* os) { *os << c.what; }
};

// At 120 and 144 dpi a logical position maps to a rounded device one: the
// window must fit as the device draws it, 233x339 or 279x407 pixels.
const DevicePlacementCase kDeviceCases[] = {
    {"1024x768 at 144 dpi: right edge at 1023, not 1025 (746 + 279)",
     144,
     {1061, 171, 186, 271},
     {{0, 0, 1024, 768}},
     {496, 171, 186, 271},
     {744, 257, 279, 407}},
    {"640x480 at 144 dpi: right edge at 639, not 641, bottom at 479",
     144,
     {1061, 171, 186, 271},
     {{0, 0, 640, 480}},
     {240, 48, 186, 271},
     {360, 72, 279, 407}},
    {"800x600 at 120 dpi: right edge at 799, not 801",
     120,
     {1061, 171, 186, 271},
     {{0, 0, 800, 600}},
     {453, 171, 186, 271},
     {566, 214, 233, 339}},
    {"640x480 at 120 dpi: right edge at 639, not 641, bottom at 480",
     120,
     {1061, 171, 186, 271},
     {{0, 0, 640, 480}},
     {325, 113, 186, 271},
     {406, 141, 233, 339}},
    {"800x600 less a task bar at 144 dpi: bottom at 574 of 574, not 575",
     144,
     {1061, 171, 186, 271},
     {{0, 0, 800, 574}},
     {347, 111, 186, 271},
     {521, 167, 279, 407}},
    {"fits in rounded logical pixels (497 + 186 = 683), not in device ones",
     144,
     {497, 171, 186, 271},
     {{0, 0, 1024, 768}},
     {496, 171, 186, 271},
     {744, 257, 279, 407}},
    {"wholly on the screen in device pixels: stays",
     144,
     {100, 100, 186, 271},
     {{0, 0, 1920, 1080}},
     {100, 100, 186, 271},
     {150, 150, 279, 407}},
    {"a panel of 24 device pixels at the top: just below it",
     144,
     {100, 0, 186, 271},
     {{0, 24, 1024, 744}},
     {100, 16, 186, 271},
     {150, 24, 279, 407}},
    {"a panel of 25: the first logical position below it",
     144,
     {100, 0, 186, 271},
     {{0, 25, 1024, 743}},
     {100, 17, 186, 271},
     {150, 26, 279, 407}},
    {"no logical position lands it inside: the first past the near edge, a step narrower",
     144,
     {100, 100, 186, 271},
     {{1, 0, 279, 1080}},
     {1, 100, 185, 271},
     {2, 150, 278, 407}},
    {"800x600 at 240 dpi: 465x678 made as tall as the screen",
     240,
     {1061, 171, 186, 271},
     {{0, 0, 800, 600}},
     {134, 0, 186, 240},
     {335, 0, 465, 600}},
    {"800x600 less a task bar at 240 dpi: 568 high, not 570 (228 rounds past 569)",
     240,
     {1061, 171, 186, 271},
     {{0, 0, 800, 569}},
     {134, 0, 186, 227},
     {335, 0, 465, 568}},
    {"640x480 at 192 dpi: 372x542 made as tall as the screen",
     192,
     {1061, 171, 186, 271},
     {{0, 0, 640, 480}},
     {134, 0, 186, 240},
     {268, 0, 372, 480}},
    {"on the second of two screens, off its right edge",
     144,
     {2000, 100, 186, 271},
     {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}},
     {1947, 100, 186, 271},
     {2921, 150, 279, 407}},
};

class DevicePlacement : public ::testing::TestWithParam<DevicePlacementCase> {};

TEST_P(DevicePlacement, TheDeviceRectangleLiesOnTheScreen) {
  const DevicePlacementCase& c = GetParam();
  const auto toDevice = AtDensity(c.pixelsPerInch);
  const TRect placed = PlaceOnScreen(c.designed, c.available, toDevice);
  EXPECT_EQ(placed, c.expected) << c.what;
  // Position and size are mapped separately, so the right edge on the device is the rounded left
  // plus the rounded width. Mapping the logical right edge instead could differ by a pixel.
  const TRect device{toDevice(placed.Left), toDevice(placed.Top), toDevice(placed.Width),
                     toDevice(placed.Height)};
  EXPECT_EQ(device, c.expectedDevice) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, DevicePlacement, ::testing::ValuesIn(kDeviceCases),
                         test_support::ByWhat());

}  // namespace
