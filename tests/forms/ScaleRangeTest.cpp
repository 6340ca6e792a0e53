/*
 * Feeds pairs of a least and a greatest scale into one TScaleRange per case and checks which of
 * them Take accepts. The scales accepted so far multiply, and a pair is taken only while both
 * products stay from 0.5 to 8, ends included. A refused pair leaves the products as they were, so
 * later pairs are judged against the accepted ones alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "CaseName.h"
#include "ScaleRange.h"

namespace {

using forms::detail::TScaleRange;

struct Source {
  double least;
  double greatest;
};

struct RangeCase {
  const char* what;
  // The sources in the order they are taken, and which of them are.
  std::vector<Source> sources;
  // Needs one entry per source: the test indexes both vectors with the same i, and operator[]
  // checks no bounds.
  std::vector<bool> taken;

  friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.what; }
};

// Ordered comparisons with NaN are false, so a check that only rejects what is below 0.5 or above
// 8 would let it in.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A scale of 1 is 96 dpi, so 48 dpi is 0.5. Screens from 1 to 4 with a factor of 4 would give 4 to
// 16, and the greatest alone is enough to refuse the factor.
const RangeCase kCases[] = {
    {"96 dpi", {{1, 1}}, {true}},
    {"48 dpi, the least density", {{0.5, 0.5}}, {true}},
    {"just under 48 dpi", {{0.499, 0.499}}, {false}},
    {"768 dpi, the greatest", {{8, 8}}, {true}},
    {"just over 768 dpi", {{8.001, 8.001}}, {false}},
    {"Xft.dpi 100000", {{100000 / 96.0, 100000 / 96.0}}, {false}},
    {"Xft.dpi 1", {{1 / 96.0, 1 / 96.0}}, {false}},
    {"zero", {{0, 0}}, {false}},
    {"negative", {{-2, -2}}, {false}},
    {"not a number", {{kNaN, kNaN}}, {false}},
    {"infinite", {{kInfinity, kInfinity}}, {false}},
    {"screens from 1 to 2", {{1, 2}}, {true}},
    {"screens from 2 to 1: no range", {{2, 1}}, {false}},
    {"screens from 0.25 to 2: the least is out", {{0.25, 2}}, {false}},
    {"screens from 1 to 9: the greatest is out", {{1, 9}}, {false}},
    {"144 dpi and a factor of 2", {{1.5, 1.5}, {2, 2}}, {true, true}},
    {"384 dpi and a factor of 2: 8, the greatest", {{4, 4}, {2, 2}}, {true, true}},
    {"384 dpi and a factor of 4: 16, the factor set aside", {{4, 4}, {4, 4}}, {true, false}},
    {"set aside, a source leaves the scale as it was: 4, then 4, then 2",
     {{4, 4}, {4, 4}, {2, 2}},
     {true, false, true}},
    {"72 dpi and a factor of 0.5: 0.375, the factor set aside",
     {{0.75, 0.75}, {0.5, 0.5}},
     {true, false}},
    {"screens from 1 to 4 and a factor of 2: 8", {{1, 4}, {2, 2}}, {true, true}},
    {"screens from 1 to 4 and a factor of 4: 16 on one", {{1, 4}, {4, 4}}, {true, false}},
    {"screens from 0.5 to 1 and a factor of 0.75: 0.375 on one",
     {{0.5, 1}, {0.75, 0.75}},
     {true, false}},
};

class ScaleRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ScaleRange, TakesASourceOnlyWhileTheFormsScaleStaysInRange) {
  const RangeCase& c = GetParam();
  TScaleRange range;
  for (std::size_t i = 0; i < c.sources.size(); ++i) {
    EXPECT_EQ(range.Take(c.sources[i].least, c.sources[i].greatest), c.taken[i])
        << c.what << ": source " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaleRange, ::testing::ValuesIn(kCases), test_support::ByWhat());

}  // namespace
