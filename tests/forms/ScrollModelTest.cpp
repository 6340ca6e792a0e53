/*
 * Checks the scroll arithmetic of TScrollModel with plain numbers, without a window. Update takes
 * the extent of the controls, the client size and the bar sizes, and settles which bars show,
 * their pages and their largest positions. SetPosition then moves within those limits, while
 * PositionAfter and AfterWheel work out where a step or a wheel turn leads. Update comes first in
 * each test, since an axis without a bar cannot be moved. Tables cover layouts, steps and wheel
 * turns; separate tests cover what carries over from one call to the next.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>
#include <string>

#include "ScrollModel.h"

namespace {

using forms::detail::TScrollAxis;
using forms::detail::TScrollModel;
using forms::detail::TScrollStep;
using forms::detail::TSize;
using forms::detail::TWheelTurn;

constexpr TSize kClient{170, 232};
// A vertical bar 16 pixels across, a horizontal one 17 down: an axis taken
// for the other shows.
constexpr TSize kBar{16, 17};

// Page is the client's length along the axis less the other bar's thickness, if that bar shows,
// and is set even when this axis has no bar: 170 or 170 - 16 = 154 across, 232 or 232 - 17 = 215
// down. MaxPosition is the extent less the page, or 0 when the controls fit.
struct AxisExpectation {
  bool Visible;
  int Page;
  int MaxPosition;
};

struct ModelCase {
  // Becomes part of the gtest name, so it must be unique within its table and made of letters and
  // digits, without spaces.
  const char* Name;
  TSize Extent;
  AxisExpectation Horizontal;
  AxisExpectation Vertical;

  friend void PrintTo(const ModelCase& c, std::ostream* os) {
    *os << c.Name << ": extent " << c.Extent.Width << "x" << c.Extent.Height << " in "
        << kClient.Width << "x" << kClient.Height;
  }
};

class ScrollModelCases : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ScrollModelCases, DecidesTheBarsTheirPagesAndHowFarTheyScroll) {
  const ModelCase& c = GetParam();
  TScrollModel model;
  model.Update(c.Extent, kClient, kBar);
  const auto check = [&](TScrollAxis axis, const AxisExpectation& expected, const char* which) {
    const auto& state = model.Axis(axis);
    EXPECT_EQ(state.Visible, expected.Visible) << which << " bar";
    EXPECT_EQ(state.Page, expected.Page) << which << " page";
    EXPECT_EQ(state.MaxPosition(), expected.MaxPosition) << which << " largest position";
  };
  check(TScrollAxis::Horizontal, c.Horizontal, "horizontal");
  check(TScrollAxis::Vertical, c.Vertical, "vertical");
  EXPECT_EQ(model.VisibleClient(), (TSize{c.Horizontal.Page, c.Vertical.Page}));
}

// The bars depend on each other, so one can bring the other. In VerticalBarBringsTheHorizontal,
// 400 is taller than 232, and the vertical bar leaves 154 of the 170 pixels of width. The extent
// of 160 no longer fits, so the horizontal bar shows too and leaves 215 of height. The largest
// positions are then 160 - 154 = 6 and 400 - 215 = 185.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollModelCases,
    ::testing::Values(
        ModelCase{"Fits", {153, 215}, {false, 170, 0}, {false, 232, 0}},
        ModelCase{"ExactFit", {170, 232}, {false, 170, 0}, {false, 232, 0}},
        ModelCase{"WiderOnly", {300, 200}, {true, 170, 130}, {false, 215, 0}},
        ModelCase{"TallerOnly", {100, 400}, {false, 154, 0}, {true, 232, 168}},
        // The horizontal bar takes 17 pixels of height, and then the
        // controls no longer fit upright either.
        ModelCase{"HorizontalBarBringsTheVertical", {300, 216}, {true, 154, 146}, {true, 215, 1}},
        ModelCase{"VerticalBarBringsTheHorizontal", {160, 400}, {true, 154, 6}, {true, 215, 185}},
        ModelCase{"ExactFitBesideTheOtherBar", {300, 215}, {true, 170, 130}, {false, 215, 0}},
        ModelCase{"ExactFitBesideTheVerticalBar", {154, 400}, {false, 154, 0}, {true, 232, 168}},
        // Past the 16 bits that native scroll messages carry, and up to the
        // end of the int range, the arithmetic holds.
        ModelCase{"PastSixteenBits", {70000, 100}, {true, 170, 70000 - 170}, {false, 215, 0}},
        ModelCase{"AtTheEndOfTheIntRange",
                  {INT_MAX, INT_MAX},
                  {true, 154, INT_MAX - 154},
                  {true, 215, INT_MAX - 215}}),
    [](const ::testing::TestParamInfo<ModelCase>& param) { return std::string(param.param.Name); });

TEST(ScrollModel, PositionsStayBetweenTheStartAndTheEnd) {
  TScrollModel model;
  model.Update({300, 200}, kClient, kBar);
  // The result tells whether the position moved after clamping: 1000 becomes 130, so 131, clamped
  // to the same 130, returns false below.
  EXPECT_TRUE(model.SetPosition(TScrollAxis::Horizontal, 1000));
  EXPECT_EQ(model.Axis(TScrollAxis::Horizontal).Position, 130);
  EXPECT_FALSE(model.SetPosition(TScrollAxis::Horizontal, 131)) << "still at the end";
  EXPECT_TRUE(model.SetPosition(TScrollAxis::Horizontal, -5));
  EXPECT_EQ(model.Axis(TScrollAxis::Horizontal).Position, 0);
  EXPECT_FALSE(model.SetPosition(TScrollAxis::Vertical, 10)) << "no vertical bar to move";
}

TEST(ScrollModel, ABarThatGoesScrollsBackAndComesBackAtTheStart) {
  TScrollModel model;
  model.Update({300, 200}, kClient, kBar);
  model.SetPosition(TScrollAxis::Horizontal, 100);
  // The 300 pixels fit in 400, so the bar goes and its position of 100 must return to 0; otherwise
  // the controls would stay shifted with no bar to bring them back.
  EXPECT_TRUE(model.Update({300, 200}, {400, 232}, kBar)) << "widened until it fits";
  EXPECT_FALSE(model.Axis(TScrollAxis::Horizontal).Visible);
  EXPECT_EQ(model.Axis(TScrollAxis::Horizontal).Position, 0);
  model.Update({300, 200}, kClient, kBar);
  EXPECT_TRUE(model.Axis(TScrollAxis::Horizontal).Visible);
  EXPECT_EQ(model.Axis(TScrollAxis::Horizontal).Position, 0);
  EXPECT_FALSE(model.Update({300, 200}, kClient, kBar)) << "nothing changed";
}

TEST(ScrollModel, ShrinkingTheExtentPullsThePositionBack) {
  TScrollModel model;
  model.Update({1000, 200}, kClient, kBar);
  model.SetPosition(TScrollAxis::Horizontal, 830);
  // The largest position falls from 1000 - 170 = 830 to 400 - 170 = 230, and Update itself pulls
  // the old position in, without another SetPosition.
  model.Update({400, 200}, kClient, kBar);
  EXPECT_EQ(model.Axis(TScrollAxis::Horizontal).Position, 230);
}

struct StepCase {
  const char* Name;
  int From;
  TScrollStep Step;
  int To;

  friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.Name << " from " << c.From; }
};

class ScrollSteps : public ::testing::TestWithParam<StepCase> {};

// A horizontal bar over 1000 pixels with a page of 170: positions 0..830.
TEST_P(ScrollSteps, LeadWhereTheBarsArrowsTroughAndEndsLead) {
  const StepCase& c = GetParam();
  TScrollModel model;
  model.Update({1000, 200}, kClient, kBar);
  model.SetPosition(TScrollAxis::Horizontal, c.From);
  EXPECT_EQ(model.PositionAfter(TScrollAxis::Horizontal, c.Step), c.To);
}

// A line is 8 pixels and a page the full 170, with the result held to 0..830: 700 + 170 = 870 ends
// at 830, and 100 - 170 = -70 ends at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollSteps,
    ::testing::Values(StepCase{"LineForward", 0, TScrollStep::LineForward, 8},
                      StepCase{"LineBackAtTheStart", 0, TScrollStep::LineBack, 0},
                      StepCase{"LineBack", 100, TScrollStep::LineBack, 92},
                      StepCase{"LineForwardAtTheEnd", 830, TScrollStep::LineForward, 830},
                      StepCase{"PageForward", 100, TScrollStep::PageForward, 270},
                      StepCase{"PageForwardNearTheEnd", 700, TScrollStep::PageForward, 830},
                      StepCase{"PageBack", 100, TScrollStep::PageBack, 0},
                      StepCase{"Start", 500, TScrollStep::Start, 0},
                      StepCase{"End", 0, TScrollStep::End, 830}),
    [](const ::testing::TestParamInfo<StepCase>& param) { return std::string(param.param.Name); });

TEST(ScrollModel, StepsNearTheEndOfTheIntRangeDoNotOverflow) {
  TScrollModel model;
  model.Update({INT_MAX, 100}, kClient, kBar);
  model.SetPosition(TScrollAxis::Horizontal, INT_MAX);
  const int end = model.Axis(TScrollAxis::Horizontal).MaxPosition();
  EXPECT_EQ(model.PositionAfter(TScrollAxis::Horizontal, TScrollStep::PageForward), end);
  EXPECT_EQ(model.PositionAfter(TScrollAxis::Horizontal, TScrollStep::LineForward), end);
  // Negating INT_MIN does not fit an int, and at 100 lines a notch is 800 pixels, so the product
  // outgrows an int as well. The arrow needs a value in the optional, which the visible horizontal
  // bar provides.
  EXPECT_EQ(model.AfterWheel({INT_MIN, 0, true}, 100)->Position, end);
  EXPECT_EQ(model.AfterWheel({INT_MAX, 0, true}, 100)->Position, 0);
}

// Both bars show: the horizontal one reaches 846, the vertical one 4785.
constexpr TSize kBoth{1000, 5000};
// Far enough from both ends for a notch of 24 pixels to show in full either way, at 176 or 224,
// and within the horizontal bar's reach too.
constexpr int kStart = 200;

struct Move {
  TScrollAxis Axis;
  int Position;
};

struct WheelCase {
  const char* Name;
  TSize Extent;
  // Holds the upright turn, the sideways turn and whether Shift is held, with 120 units to a
  // notch. The larger turn picks the axis, and equal ones go upright. At three lines a notch, -15
  // scrolls 24 * 15 / 120 = 3 pixels forward, from 200 to 203.
  TWheelTurn Turn;
  // Counts as 0 when negative and as 100 when larger: 101 lines still lead to 200 + 100 * 8 =
  // 1000.
  int LinesPerNotch;
  // Empty when no bar can take the turn. A turn that has a bar but moves nothing still yields a
  // position, as with no lines a notch, where it is kStart.
  std::optional<Move> Expected;

  friend void PrintTo(const WheelCase& c, std::ostream* os) { *os << c.Name; }
};

constexpr auto H = TScrollAxis::Horizontal;
constexpr auto V = TScrollAxis::Vertical;

// A notch of three lines is 24 pixels; turns are positive towards the start.
const WheelCase kCases[] = {
    {"AwayFromTheUserScrollsUp", kBoth, {120, 0, false}, 3, Move{V, 176}},
    {"TowardsTheUserScrollsDown", kBoth, {-120, 0, false}, 3, Move{V, 224}},
    {"ShiftTurnsTheWheelSideways", kBoth, {120, 0, true}, 3, Move{H, 176}},
    {"ShiftTowardsTheUserScrollsRight", kBoth, {-120, 0, true}, 3, Move{H, 224}},
    {"TiltedRightScrollsRight", kBoth, {0, -120, false}, 3, Move{H, 224}},
    {"TiltedLeftScrollsLeft", kBoth, {0, 120, false}, 3, Move{H, 176}},
    {"ShiftLeavesATiltATilt", kBoth, {0, -120, true}, 3, Move{H, 224}},
    {"MostlySidewaysGoesSideways", kBoth, {30, -120, false}, 3, Move{H, 224}},
    {"MostlyUpGoesUp", kBoth, {120, -30, false}, 3, Move{V, 176}},
    {"AsMuchSidewaysAsUpGoesUp", kBoth, {120, -120, false}, 3, Move{V, 176}},
    // Touchpads and high-resolution wheels send parts of a notch: each
    // scrolls its share of the notch's 24 pixels.
    {"AnEighthOfANotchScrollsThreePixels", kBoth, {-15, 0, false}, 3, Move{V, 203}},
    {"AThirdOfANotchScrollsEightPixels", kBoth, {-40, 0, false}, 3, Move{V, 208}},
    {"AThirdOfANotchAwayScrollsUp", kBoth, {40, 0, false}, 3, Move{V, 192}},
    {"AnEighthOfATiltScrollsSideways", kBoth, {0, -15, false}, 3, Move{H, 203}},
    {"AHundredLinesANotch", kBoth, {-120, 0, false}, 100, Move{V, 1000}},
    {"MoreThanAHundredLinesAreAHundred", kBoth, {-120, 0, false}, 101, Move{V, 1000}},
    {"NoLinesANotchStaysPut", kBoth, {-120, 0, false}, 0, Move{V, kStart}},
    {"NegativeLinesStayPut", kBoth, {-120, 0, false}, -3, Move{V, kStart}},
    {"StopsAtTheEnd", kBoth, {-120 * 1000, 0, false}, 3, Move{V, 4785}},
    {"StopsAtTheStart", kBoth, {120 * 1000, 0, false}, 3, Move{V, 0}},
    {"TheLargestTurnAwayStopsAtTheStart", kBoth, {INT_MAX, 0, false}, 100, Move{V, 0}},
    {"TheLargestTurnTowardsTheUserStopsAtTheEnd", kBoth, {INT_MIN, 0, false}, 100, Move{V, 4785}},
    {"TheLargestTiltRightStopsAtTheEnd", kBoth, {0, INT_MIN, false}, 100, Move{H, 846}},
    {"OnlyAHorizontalBarTakesTheWheel", {1000, 100}, {-120, 0, false}, 3, Move{H, 224}},
    {"SidewaysWithOnlyAVerticalBarDoesNothing", {100, 5000}, {0, -120, false}, 3, std::nullopt},
    {"NoBarsDoNothing", {100, 100}, {-120, 0, false}, 3, std::nullopt},
};

class Wheel : public ::testing::TestWithParam<WheelCase> {};

TEST_P(Wheel, ScrollsTheAxisAndTheWayTheTurnSays) {
  const WheelCase& c = GetParam();
  TScrollModel model;
  model.Update(c.Extent, kClient, kBar);
  model.SetPosition(H, kStart);
  model.SetPosition(V, kStart);
  const auto move = model.AfterWheel(c.Turn, c.LinesPerNotch);
  // Ends the test on a mismatch, so that inside the if c.Expected holds a value whenever move
  // does.
  ASSERT_EQ(move.has_value(), c.Expected.has_value());
  if (move) {
    EXPECT_EQ(move->Axis, c.Expected->Axis);
    EXPECT_EQ(move->Position, c.Expected->Position);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Wheel, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WheelCase>& param) {
                           return std::string(param.param.Name);
                         });

}  // namespace
