/*
 * Checks MulDiv, which multiplies before it divides and rounds the quotient to the nearest whole
 * number, against a table of exact results, near and exact halves, negative operands and a large
 * product.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "PropertyValues.h"

namespace {

// Multiplied by 96 this no longer fits in 32 bits, though the final quotient does, so the product
// needs a wider type.
constexpr int kLargest = std::numeric_limits<int>::max();

// The scaling of forms: a * b / c to the nearest whole number, halves away
// from zero.
struct MulDivCase {
  const char* name;
  int a;
  int b;
  int c;
  int expected;
};

class MulDivTable : public ::testing::TestWithParam<MulDivCase> {};

TEST_P(MulDivTable, RoundsToTheNearestHalvesAwayFromZero) {
  const MulDivCase& c = GetParam();
  EXPECT_EQ(forms::detail::MulDiv(c.a, c.b, c.c), c.expected);
}

// 153 * 144 / 96 is 229.5 and gives 230; -21 * 144 / 96 is -31.5 and gives -32. The divisor 99 is
// odd, so 49 and 50 lie on either side of its half.
INSTANTIATE_TEST_SUITE_P(
    Cases, MulDivTable,
    ::testing::Values(MulDivCase{"Exact", 16, 120, 96, 20},
                      MulDivCase{"AQuarterRoundsDown", 153, 120, 96, 191},
                      MulDivCase{"AHalfRoundsUp", 153, 144, 96, 230},
                      MulDivCase{"ThreeQuartersRoundUp", 19, 120, 96, 24},
                      MulDivCase{"JustBelowAHalfRoundsDown", 49, 1, 99, 0},
                      MulDivCase{"JustAboveAHalfRoundsUp", 50, 1, 99, 1},
                      MulDivCase{"ANegativeHalfRoundsAwayFromZero", -21, 144, 96, -32},
                      MulDivCase{"ANegativeQuarterRoundsTowardZero", -21, 120, 96, -26},
                      MulDivCase{"ANegativeDivisor", 3, 1, -2, -2},
                      MulDivCase{"TwoNegativesArePositive", -3, 1, -2, 2},
                      MulDivCase{"AProductPast32Bits", kLargest, 96, 96, kLargest}),
    [](const ::testing::TestParamInfo<MulDivCase>& param) {
      return std::string(param.param.name);
    });

}  // namespace
