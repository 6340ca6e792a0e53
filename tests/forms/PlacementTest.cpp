#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <vector>

#include "Placement.h"

namespace forms::detail {

std::ostream& operator<<(std::ostream& out, const TRect& r) {
  return out << r.Left << ',' << r.Top << ' ' << r.Width << 'x' << r.Height;
}

}  // namespace forms::detail

namespace {

using forms::detail::PlaceOnScreen;
using forms::detail::TRect;

struct PlacementCase {
  const char* what;
  TRect designed;
  std::vector<TRect> available;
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
    {"larger than every screen: to the top-left of the nearest",
     {50, 50, 2000, 1200},
     {{0, 0, 1024, 768}, {1024, 0, 800, 600}},
     {0, 0, 2000, 1200}},
    {"wider only: left edge to the area's, top kept",
     {100, 100, 1100, 271},
     {{0, 0, 1024, 768}},
     {0, 100, 1100, 271}},
    {"no screen known: stays", {1061, 171, 186, 271}, {}, {1061, 171, 186, 271}},
    {"an empty area is no screen",
     {1061, 171, 186, 271},
     {{0, 0, 0, 0}, {0, 0, 1024, 768}},
     {838, 171, 186, 271}},
    {"far edges past the int range",
     {INT_MAX - 10, INT_MAX - 10, 186, 271},
     {{0, 0, 1024, 768}},
     {838, 497, 186, 271}},
    {"at the lowest int", {INT_MIN, INT_MIN, 186, 271}, {{0, 0, 1024, 768}}, {0, 0, 186, 271}},
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, KeepsTheDesignedPlaceOrMovesTheLeastOntoAScreen) {
  const PlacementCase& c = GetParam();
  EXPECT_EQ(PlaceOnScreen(c.designed, c.available), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, Placement, ::testing::ValuesIn(kCases));

}  // namespace
