#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "CaseName.h"
#include "Driver.h"
#include "TestForm.h"

namespace {

struct PlacementCase {
  const char* what;
  // Where the description puts the window, as a share of the screen's
  // available area: 0 its near edge, 100 its far edge.
  int leftPercent;
  int topPercent;

  friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.what; }
};

const PlacementCase kPlacements[] = {
    {"inside the screen", 10, 10},
    {"past the right edge", 95, 10},
    {"past the bottom edge", 10, 95},
    {"past both", 120, 120},
};

class ScreenPlacement : public ::testing::TestWithParam<PlacementCase> {};

// The area left to windows on the screen a form opens on.
test_driver::TRectangle ScreenArea() {
  TTestForm probe;
  probe.Read(kTestFormDescription);
  probe.Show();
  test_driver::Settle();
  const test_driver::TRectangle area = test_driver::AvailableScreenArea(probe);
  probe.Close();
  return area;
}

// A window placed where the user can see it keeps its place; one placed
// off the screen opens wholly on it, moved no further than it must.
TEST_P(ScreenPlacement, TheWholeWindowOpensOnTheScreen) {
  const PlacementCase& c = GetParam();
  const test_driver::TRectangle area = ScreenArea();

  const int left = area.Left + area.Width * c.leftPercent / 100;
  const int top = area.Top + area.Height * c.topPercent / 100;
  TTestForm form;
  form.Read(kTestFormDescription);
  // The test form is 300x200.
  form.SetBounds(left, top, 300, 200);
  form.Show();
  test_driver::Settle();

  const bool fits = left + 300 <= area.Left + area.Width && top + 200 <= area.Top + area.Height;
  // Wholly on the screen...
  EXPECT_GE(form.Left(), area.Left) << c.what;
  EXPECT_GE(form.Top(), area.Top) << c.what;
  EXPECT_LE(form.Left() + form.Width(), area.Left + area.Width) << c.what;
  EXPECT_LE(form.Top() + form.Height(), area.Top + area.Height) << c.what;
  // ...and moved no further than it must (a window manager may nudge a
  // window at the screen's edge by a pixel).
  EXPECT_NEAR(form.Left(), fits ? left : std::min(left, area.Left + area.Width - 300), 1) << c.what;
  EXPECT_NEAR(form.Top(), fits ? top : std::min(top, area.Top + area.Height - 200), 1) << c.what;
  EXPECT_EQ(form.Width(), 300) << c.what;
  EXPECT_EQ(form.Height(), 200) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenPlacement, ::testing::ValuesIn(kPlacements),
                         test_support::ByWhat());

// A window larger than the screen opens as large as the area left to
// windows, and its scroll bar reaches the label that its smaller client
// area leaves out.
TEST(ScreenPlacementTest, AWindowLargerThanTheScreenShrinksToItAndScrolls) {
  const test_driver::TRectangle area = ScreenArea();
  TTestForm form;
  form.Read(TestFormDescriptionWith(13, "    Top = " + std::to_string(area.Height + 100)));
  form.SetBounds(area.Left + 10, area.Top + 10, area.Width + 50, area.Height + 200);
  form.Show();
  test_driver::Settle();

  EXPECT_NEAR(form.Left(), area.Left, 1);
  EXPECT_NEAR(form.Top(), area.Top, 1);
  EXPECT_EQ(form.Width(), area.Width);
  EXPECT_EQ(form.Height(), area.Height);
  const test_driver::TNativeScrollBar vertical =
      test_driver::NativeScrollBar(form, test_driver::TAxis::Vertical);
  EXPECT_TRUE(vertical.Visible);
  EXPECT_GE(vertical.MaxPosition + vertical.Page, area.Height + 100);
  EXPECT_FALSE(test_driver::NativeScrollBar(form, test_driver::TAxis::Horizontal).Visible);
}

}  // namespace
