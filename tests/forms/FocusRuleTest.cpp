#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Focus.h"

namespace {

using forms::detail::FocusTarget;
using forms::detail::TFocusable;
using forms::detail::TFocusCause;

constexpr TFocusable kLabel{false, 0};
constexpr TFocusable Button(int tabOrder) { return {true, tabOrder}; }

struct FocusCase {
  const char* Name;
  std::vector<TFocusable> Controls;  // in the order the description created them
  TFocusCause Cause;
  std::optional<std::size_t> Focused;
  std::optional<std::size_t> Expected;

  friend void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.Name; }
};

const FocusCase kCases[] = {
    // The program's window: four labels, then the button.
    {"MainWindowShownFocusesTheButton",
     {kLabel, kLabel, kLabel, kLabel, Button(0)},
     TFocusCause::Shown,
     std::nullopt,
     4},
    {"MainWindowActivatedFocusesTheButton",
     {kLabel, kLabel, kLabel, kLabel, Button(0)},
     TFocusCause::Activated,
     std::nullopt,
     4},
    {"MainWindowRestoredFocusesTheButton",
     {kLabel, kLabel, kLabel, kLabel, Button(0)},
     TFocusCause::Restored,
     std::nullopt,
     4},
    {"WindowTakingTheFocusItselfGivesItToTheButton",
     {kLabel, Button(0)},
     TFocusCause::WindowFocused,
     std::nullopt,
     1},
    {"ActivatedWhileAButtonHoldsItGoesToTheFirstInTabOrder",
     {Button(1), Button(0)},
     TFocusCause::Activated,
     0,
     1},
    {"TabWithOneButtonStaysOnIt", {kLabel, Button(0)}, TFocusCause::TabForward, 1, 1},
    {"ShiftTabWithOneButtonStaysOnIt", {kLabel, Button(0)}, TFocusCause::TabBackward, 1, 1},
    {"NoControlThatCanTakeItFocusesNothing",
     {kLabel, kLabel},
     TFocusCause::Shown,
     std::nullopt,
     std::nullopt},
    {"NoControlsFocusNothing", {}, TFocusCause::TabForward, std::nullopt, std::nullopt},
    {"ShownGoesToTheLowestTabOrderNotTheFirstCreated",
     {Button(2), Button(0), Button(1)},
     TFocusCause::Shown,
     std::nullopt,
     1},
    {"ShownAmongEqualTabOrdersGoesToTheFirstCreated",
     {kLabel, Button(3), Button(3)},
     TFocusCause::Shown,
     std::nullopt,
     1},
    {"TabGoesToTheNextInTabOrder",
     {Button(2), Button(0), Button(1)},
     TFocusCause::TabForward,
     1,
     2},
    {"TabFromTheLastGoesBackToTheFirst",
     {Button(2), Button(0), Button(1)},
     TFocusCause::TabForward,
     0,
     1},
    {"ShiftTabGoesToThePreviousInTabOrder",
     {Button(2), Button(0), Button(1)},
     TFocusCause::TabBackward,
     0,
     2},
    {"ShiftTabFromTheFirstGoesToTheLast",
     {Button(2), Button(0), Button(1)},
     TFocusCause::TabBackward,
     1,
     0},
    {"TabSkipsWhatCannotTakeTheFocus",
     {Button(0), kLabel, Button(1)},
     TFocusCause::TabForward,
     0,
     2},
    {"TabAmongEqualTabOrdersFollowsCreation",
     {Button(0), Button(0), Button(0)},
     TFocusCause::TabForward,
     1,
     2},
    {"ShiftTabAmongEqualTabOrdersFollowsCreationBack",
     {Button(0), Button(0), Button(0)},
     TFocusCause::TabBackward,
     1,
     0},
    {"TabWithNothingFocusedGoesToTheFirst",
     {Button(1), Button(0)},
     TFocusCause::TabForward,
     std::nullopt,
     1},
    {"TabFromAControlThatCannotHoldItGoesToTheFirst",
     {kLabel, Button(1), Button(0)},
     TFocusCause::TabForward,
     0,
     2},
};

class FocusRule : public ::testing::TestWithParam<FocusCase> {};

TEST_P(FocusRule, SendsTheFocusWhereTheFormsRuleSays) {
  const FocusCase& c = GetParam();
  EXPECT_EQ(FocusTarget(c.Controls, c.Cause, c.Focused), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FocusRule, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FocusCase>& param) {
                           return std::string(param.param.Name);
                         });

}  // namespace
