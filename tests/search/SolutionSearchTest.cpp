#include "search/SolutionSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

std::vector<TSolution> CollectOneRun() {
  std::vector<TSolution> reported;
  SearchSolutions([&](const TSolution& solution) { reported.push_back(solution); });
  return reported;
}

TEST(SearchSolutions, OneRunReportsTheSingleSolutionOnce) {
  const std::vector<TSolution> reported = CollectOneRun();
  ASSERT_EQ(reported.size(), 1U);
  EXPECT_EQ(reported[0], (TSolution{20, 20, 30, 70}));
}

TEST(SearchSolutions, EveryRunReportsTheSame) { EXPECT_EQ(CollectOneRun(), CollectOneRun()); }

TEST(SearchSolutions, TriplesMeetingOnlyOneEquationAreNotReported) {
  const std::vector<TSolution> reported = CollectOneRun();
  // 50, 0, 0 meets the first equation only; 0, 50, 0 the second only.
  const TSolution firstOnly{50, 0, 0, 50};
  const TSolution secondOnly{0, 50, 0, 50};
  EXPECT_EQ(std::count(reported.begin(), reported.end(), firstOnly), 0);
  EXPECT_EQ(std::count(reported.begin(), reported.end(), secondOnly), 0);
}

struct ReportFailure {
  int token;
};

TEST(SearchSolutions, AFailingReportEndsTheSearchAndReachesTheCaller) {
  int calls = 0;
  try {
    SearchSolutions([&](const TSolution&) {
      ++calls;
      throw ReportFailure{calls * 1000 + 7};
    });
    FAIL() << "the report's failure did not reach the caller";
  } catch (const ReportFailure& failure) {
    EXPECT_EQ(failure.token, 1007);
  }
  EXPECT_EQ(calls, 1);
}

struct AppendCase {
  const char* name;
  std::string before;
  TSolution solution;
  std::string after[4];

  friend void PrintTo(const AppendCase& c, std::ostream* os) { *os << c.name; }
};

class AppendSolutionTable : public ::testing::TestWithParam<AppendCase> {};

TEST_P(AppendSolutionTable, AppendsTheShortestDecimalFormOfEachNumber) {
  const AppendCase& c = GetParam();
  std::string texts[4] = {c.before, c.before, c.before, c.before};
  AppendSolution(texts[0], texts[1], texts[2], texts[3], c.solution);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(texts[i], c.after[i]) << "text " << i + 1;
  }
}

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Cases, AppendSolutionTable,
    ::testing::Values(
        AppendCase{"EmptyTextGetsTheDigitsAlone", "", {20, 20, 30, 70}, {"20", "20", "30", "70"}},
        AppendCase{"ZeroIsOneDigit", "", {0, 0, 0, 0}, {"0", "0", "0", "0"}},
        AppendCase{
            "NegativeHasOneLeadingMinus", "a", {-5, -40, -1, -46}, {"a-5", "a-40", "a-1", "a-46"}},
        AppendCase{"Int32Extremes",
                   "",
                   {kMin, kMax, kMin + 1, kMax - 1},
                   {"-2147483648", "2147483647", "-2147483647", "2147483646"}},
        AppendCase{"NoLeadingZerosOrGrouping",
                   "x",
                   {1000000, 7, 10, 100},
                   {"x1000000", "x7", "x10", "x100"}},
        AppendCase{"CyrillicPrefixKeptByteForByte",
                   "1 способ:",
                   {20, 20, 30, 70},
                   {"1 способ:20", "1 способ:20", "1 способ:30", "1 способ:70"}}),
    [](const ::testing::TestParamInfo<AppendCase>& param) {
      return std::string(param.param.name);
    });

TEST(AppendSolution, TwoRunsAppendTwiceInARow) {
  std::string texts[4] = {"1 способ:", "2 способ:", "3 способ:", "Всего:"};
  const std::string designed[4] = {texts[0], texts[1], texts[2], texts[3]};
  for (int run = 0; run < 2; ++run) {
    SearchSolutions([&](const TSolution& solution) {
      AppendSolution(texts[0], texts[1], texts[2], texts[3], solution);
    });
  }
  EXPECT_EQ(texts[0], designed[0] + "2020");
  EXPECT_EQ(texts[1], designed[1] + "2020");
  EXPECT_EQ(texts[2], designed[2] + "3030");
  EXPECT_EQ(texts[3], designed[3] + "7070");
}

// A text whose second append runs out of memory: the first stays lengthened.
struct TextThatFailsOnAppend {
  std::string value;
  void append(std::string_view) { throw std::bad_alloc(); }
};

TEST(AppendSolution, AFailedAppendKeepsTheTextsAlreadyLengthened) {
  std::string first = "a";
  TextThatFailsOnAppend second{"b"};
  std::string third = "c";
  std::string fourth = "d";
  EXPECT_THROW(AppendSolution(first, second, third, fourth, TSolution{20, 20, 30, 70}),
               std::bad_alloc);
  EXPECT_EQ(first, "a20");
  EXPECT_EQ(second.value, "b");
  EXPECT_EQ(third, "c");
  EXPECT_EQ(fourth, "d");
}

}  // namespace
