// The back end reports the wheel as the system gives it: the way the user
// turned it and whether Shift was held. Which bar moves and which way is the
// core's (the Wheel table of ScrollModelTest); here a turn must reach it
// unchanged.

#include <gtest/gtest.h>

#include <string>

#include "Driver.h"
#include "TestForm.h"

namespace {

using test_driver::TWheelMotion;

struct TurnCase {
  const char* name;
  TWheelMotion motion;
  bool shift;
  bool fromTheEnd;  // the bars stand at their ends before the turn
  int vertical;     // -1: scrolled up, 0: stayed, 1: scrolled down
  int horizontal;   // -1: scrolled left, 0: stayed, 1: scrolled right
};

class WheelTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(WheelTurn, ScrollsTheWayItWasTurned) {
  const TurnCase& c = GetParam();
  TTestForm form;
  form.Read(kTestFormDescription);
  // Smaller than the area its controls cover: both bars show.
  form.SetBounds(form.Left(), form.Top(), 60, 60);
  form.Show();
  test_driver::Settle();
  ASSERT_TRUE(form.VertScrollBar().IsScrollBarVisible());
  ASSERT_TRUE(form.HorzScrollBar().IsScrollBarVisible());
  if (c.fromTheEnd) {
    form.VertScrollBar().SetPosition(form.VertScrollBar().Range());
    form.HorzScrollBar().SetPosition(form.HorzScrollBar().Range());
    test_driver::Settle();
  }
  const int vertical = form.VertScrollBar().Position();
  const int horizontal = form.HorzScrollBar().Position();

  test_driver::TurnWheel(form, c.motion, c.shift);

  const auto way = [](int before, int after) {
    return after > before ? 1 : after < before ? -1 : 0;
  };
  EXPECT_EQ(way(vertical, form.VertScrollBar().Position()), c.vertical) << "vertically";
  EXPECT_EQ(way(horizontal, form.HorzScrollBar().Position()), c.horizontal) << "horizontally";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WheelTurn,
    ::testing::Values(
        TurnCase{"TowardsTheUserScrollsDown", TWheelMotion::Towards, false, false, 1, 0},
        TurnCase{"AwayFromTheUserScrollsUp", TWheelMotion::Away, false, true, -1, 0},
        TurnCase{"ShiftTowardsTheUserScrollsRight", TWheelMotion::Towards, true, false, 0, 1},
        TurnCase{"ShiftAwayScrollsLeft", TWheelMotion::Away, true, true, 0, -1},
        TurnCase{"TiltedRightScrollsRight", TWheelMotion::TiltRight, false, false, 0, 1},
        TurnCase{"TiltedLeftScrollsLeft", TWheelMotion::TiltLeft, false, true, 0, -1}),
    [](const ::testing::TestParamInfo<TurnCase>& param) { return std::string(param.param.name); });

}  // namespace
