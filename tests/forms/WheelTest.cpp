#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "ScrollModel.h"

namespace {

using forms::detail::TScrollAxis;
using forms::detail::TScrollModel;
using forms::detail::TSize;
using forms::detail::TWheelTurn;

constexpr TSize kClient{170, 232};
constexpr TSize kBar{16, 17};
// Both bars show: the horizontal one reaches 846, the vertical one 4785.
constexpr TSize kBoth{1000, 5000};
constexpr int kStart = 200;

struct Move {
  TScrollAxis Axis;
  int Position;
};

struct WheelCase {
  const char* Name;
  TSize Extent;
  TWheelTurn Turn;
  int LinesPerNotch;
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
    {"AHundredLinesANotch", kBoth, {-120, 0, false}, 100, Move{V, 1000}},
    {"MoreThanAHundredLinesAreAHundred", kBoth, {-120, 0, false}, 101, Move{V, 1000}},
    {"NoLinesANotchStaysPut", kBoth, {-120, 0, false}, 0, Move{V, kStart}},
    {"NegativeLinesStayPut", kBoth, {-120, 0, false}, -3, Move{V, kStart}},
    {"StopsAtTheEnd", kBoth, {-120 * 1000, 0, false}, 3, Move{V, 4785}},
    {"StopsAtTheStart", kBoth, {120 * 1000, 0, false}, 3, Move{V, 0}},
    {"OnlyAHorizontalBarTakesTheWheel", {1000, 100}, {-120, 0, false}, 3, Move{H, 224}},
    {"SidewaysWithOnlyAVerticalBarDoesNothing", {100, 5000}, {0, -120, false}, 3, std::nullopt},
    {"NoBarsDoNothing", {100, 100}, {-120, 0, false}, 3, std::nullopt},
};

class Wheel : public ::testing::TestWithParam<WheelCase> {};

TEST_P(Wheel, ScrollsTheAxisAndTheWayTheTurnSays) {
  const WheelCase& c = GetParam();
  TScrollModel model;
  model.Update(c.Extent, kClient, kBar, true);
  model.SetPosition(H, kStart);
  model.SetPosition(V, kStart);
  const auto move = model.AfterWheel(c.Turn, c.LinesPerNotch);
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
