/*
 * Checks FocusTarget on plain lists of TFocusable, with no window involved. Each case gives the
 * controls in creation order and the index expected to take the focus, or nullopt when none can.
 */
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

// Tab order 0 is the lowest used here, so a label that is passed over is passed over for its flag,
// not for its place.
constexpr TFocusable kLabel{false, 0};
constexpr TFocusable Button(int tabOrder) { return {true, tabOrder}; }

struct FocusCase {
  const char* Name;
  std::vector<TFocusable> Controls;  // in the order the description created them
  std::optional<std::size_t> Expected;

  friend void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.Name; }
};

// Indexes count from 0: tab orders 2, 0, 1 give index 1, and of two buttons that both have 3 the
// earlier wins.
const FocusCase kCases[] = {
    // The program's window: four labels, then the button.
    {"MainWindowFocusesTheButton", {kLabel, kLabel, kLabel, kLabel, Button(0)}, 4},
    {"NoControlThatCanTakeItFocusesNothing", {kLabel, kLabel}, std::nullopt},
    {"NoControlsFocusNothing", {}, std::nullopt},
    {"TheLowestTabOrderNotTheFirstCreated", {Button(2), Button(0), Button(1)}, 1},
    {"AmongEqualTabOrdersTheFirstCreated", {kLabel, Button(3), Button(3)}, 1},
    {"ALabelFirstInTabOrderIsPassedOver", {kLabel, Button(1)}, 1},
};

class FocusRule : public ::testing::TestWithParam<FocusCase> {};

TEST_P(FocusRule, SendsTheFocusWhereTheFormsRuleSays) {
  const FocusCase& c = GetParam();
  EXPECT_EQ(FocusTarget(c.Controls), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FocusRule, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FocusCase>& param) {
                           return std::string(param.param.Name);
                         });

}  // namespace
