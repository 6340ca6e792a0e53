/*
 * Checks the search for number triples and the code that appends a solution to four texts.
 * SearchSolutions runs the program's own problem and hands each solution to a callback;
 * SearchTriples does the same for a problem given at compile time, which lets small ranges expose
 * the loops' order and bounds. AppendSolution is tried alone with table rows, then as the search's
 * callback, and last with a text type whose append throws.
 */
#include "search/SolutionSearch.h"

#include "TripleSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

// Failures show the four numbers.
void PrintTo(const TSolution& s, std::ostream* os) {
  *os << '{' << s.Method1 << ", " << s.Method2 << ", " << s.Method3 << ", " << s.Total << '}';
}

namespace {

// Gathers what one run reports, in order. The callback adds to a local list, so two calls share
// nothing on the test's side.
std::vector<TSolution> CollectOneRun() {
  std::vector<TSolution> reported;
  SearchSolutions([&](const TSolution& solution) { reported.push_back(solution); });
  return reported;
}

TEST(SearchSolutions, OneRunReportsTheSingleSolutionOnce) {
  const std::vector<TSolution> reported = CollectOneRun();
  ASSERT_EQ(reported.size(), 1U);
  // The fourth number is the sum of the other three: 20 + 20 + 30 = 70.
  EXPECT_EQ(reported[0], (TSolution{20, 20, 30, 70}));
}

// Would fail if a run left something behind that changes the next one.
TEST(SearchSolutions, EveryRunReportsTheSame) { EXPECT_EQ(CollectOneRun(), CollectOneRun()); }

TEST(SearchSolutions, TriplesMeetingOnlyOneEquationAreNotReported) {
  const std::vector<TSolution> reported = CollectOneRun();
  // 50, 0, 0 meets the first equation only; 0, 50, 0 the second only.
  const TSolution firstOnly{50, 0, 0, 50};
  const TSolution secondOnly{0, 50, 0, 50};
  // Each of these triples satisfies one equation, so joining the two conditions with "or" instead
  // of "and" would report them.
  EXPECT_EQ(std::count(reported.begin(), reported.end(), firstOnly), 0);
  EXPECT_EQ(std::count(reported.begin(), reported.end(), secondOnly), 0);
}

// A type of the test's own, so the handler below cannot mistake some other exception for the one
// thrown by the report.
struct ReportFailure {
  int token;
};

TEST(SearchSolutions, AFailingReportEndsTheSearchAndReachesTheCaller) {
  int calls = 0;
  try {
    SearchSolutions([&](const TSolution&) {
      ++calls;
      // The token carries the number of the call: the first throws 1007, a second would throw
      // 2007. The value caught thus shows which failure arrived.
      throw ReportFailure{calls * 1000 + 7};
    });
    // Reached only if the search swallowed the exception and returned normally.
    FAIL() << "the report's failure did not reach the caller";
  } catch (const ReportFailure& failure) {
    EXPECT_EQ(failure.token, 1007);
  }
  // Checked outside the handler, so it also shows that no further solution was reported after the
  // failure.
  EXPECT_EQ(calls, 1);
}

// The loops on small problems whose solutions lie on the range's ends, where
// a bound off by one, a loop counting down or loops in another order show.
// An equation 0 = 0 holds for every triple, so a problem of two of them
// reports the whole visit.
using search_detail::TEquation;
using search_detail::TProblem;

// The first three numbers are the factors of x, y and z, the last is the sum they must reach: {1,
// 0, 0, 4} means x = 4.
constexpr TEquation kAlways{0, 0, 0, 0};

// The problem is a template argument, so every problem gets a function of its own without
// parameters. That lets the table hold it as a plain function pointer.
template <TProblem problem>
std::vector<TSolution> ReportedFor() {
  std::vector<TSolution> reported;
  search_detail::SearchTriples<problem>(
      [&](const TSolution& solution) { reported.push_back(solution); });
  return reported;
}

struct VisitCase {
  const char* name;
  // Called when the test runs, not when the table is built.
  std::vector<TSolution> (*search)();
  std::vector<TSolution> reported;
};

class SearchTriplesTable : public ::testing::TestWithParam<VisitCase> {};

TEST_P(SearchTriplesTable, ReportsEachSolutionInTheOrderOfTheVisit) {
  // Comparing whole lists checks number, order and totals at once; a missing, repeated or swapped
  // triple fails.
  EXPECT_EQ(GetParam().search(), GetParam().reported);
}

// In the first row z changes fastest and x slowest, as in counting from 000 to 111 in binary. For
// SolutionsInTheOrderMet, x = z turns the first equation into 2x + y = 6: x = 1 would need y = 4,
// beyond the largest count 3, so only x = 2 with y = 2 and x = 3 with y = 0 remain. The last two
// rows swap which equation fails and expect an empty list.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchTriplesTable,
    ::testing::Values(
        VisitCase{"EveryTripleOnceXOutermostZInnermostCountingUp",
                  ReportedFor<TProblem{kAlways, kAlways, 0, 1}>,
                  {{0, 0, 0, 0},
                   {0, 0, 1, 1},
                   {0, 1, 0, 1},
                   {0, 1, 1, 2},
                   {1, 0, 0, 1},
                   {1, 0, 1, 2},
                   {1, 1, 0, 2},
                   {1, 1, 1, 3}}},
        VisitCase{"TheRangeStartsAtItsSmallestCount",
                  ReportedFor<TProblem{kAlways, kAlways, 5, 6}>,
                  {{5, 5, 5, 15},
                   {5, 5, 6, 16},
                   {5, 6, 5, 16},
                   {5, 6, 6, 17},
                   {6, 5, 5, 16},
                   {6, 5, 6, 17},
                   {6, 6, 5, 17},
                   {6, 6, 6, 18}}},
        VisitCase{
            "OneValueInTheRange", ReportedFor<TProblem{kAlways, kAlways, 3, 3}>, {{3, 3, 3, 9}}},
        // x = 4 and y = 4, z free: the largest count is in the range.
        VisitCase{"SolutionsOnTheLargestCount",
                  ReportedFor<TProblem{{1, 0, 0, 4}, {0, 1, 0, 4}, 0, 4}>,
                  {{4, 4, 0, 8}, {4, 4, 1, 9}, {4, 4, 2, 10}, {4, 4, 3, 11}, {4, 4, 4, 12}}},
        // x + y = 0 and z = 2: only the corner of smallest x and y.
        VisitCase{"SolutionOnTheSmallestCount",
                  ReportedFor<TProblem{{1, 1, 0, 0}, {0, 0, 1, 2}, 0, 2}>,
                  {{0, 0, 2, 2}}},
        // x + y + z = 6 and x = z, counts 0..3: met at x = 2 and x = 3.
        VisitCase{"SolutionsInTheOrderMet",
                  ReportedFor<TProblem{{1, 1, 1, 6}, {1, 0, -1, 0}, 0, 3}>,
                  {{2, 2, 2, 6}, {3, 0, 3, 6}}},
        VisitCase{"TheFirstEquationAloneIsNotEnough",
                  ReportedFor<TProblem{kAlways, {1, 0, 0, 9}, 0, 3}>,
                  {}},
        VisitCase{"TheSecondEquationAloneIsNotEnough",
                  ReportedFor<TProblem{{1, 0, 0, 9}, kAlways, 0, 3}>,
                  {}}),
    [](const ::testing::TestParamInfo<VisitCase>& param) { return std::string(param.param.name); });

// The program's own range, with equations that every triple meets.
constexpr TProblem kEveryTripleOfTheProgram{kAlways, kAlways,
                                            search_detail::kProgramProblem.Smallest,
                                            search_detail::kProgramProblem.Largest};

TEST(SearchTriples, TheProgramsRangeIsZeroToAHundredInclusive) {
  long visited = 0;
  // Starts at a value that the range cannot give, so a search that reports nothing is not taken
  // for one starting at zero.
  TSolution first{-1, -1, -1, -1};
  TSolution last{};
  search_detail::SearchTriples<kEveryTripleOfTheProgram>([&](const TSolution& solution) {
    // The count is compared before it grows, so only the first report is stored here, while last
    // is overwritten by each one.
    if (visited++ == 0) {
      first = solution;
    }
    last = solution;
  });
  // Both ends belong to the range: 0 to 100 are 101 counts for each of three numbers, 1030301
  // triples together.
  EXPECT_EQ(visited, 101L * 101L * 101L);
  EXPECT_EQ(first, (TSolution{0, 0, 0, 0}));
  EXPECT_EQ(last, (TSolution{100, 100, 100, 300}));
}

struct AppendCase {
  const char* name;
  std::string before;
  TSolution solution;
  // The expected texts in the order Method1, Method2, Method3, Total.
  std::string after[4];

  friend void PrintTo(const AppendCase& c, std::ostream* os) { *os << c.name; }
};

class AppendSolutionTable : public ::testing::TestWithParam<AppendCase> {};

TEST_P(AppendSolutionTable, AppendsTheShortestDecimalFormOfEachNumber) {
  const AppendCase& c = GetParam();
  // All four start alike, so a number that lands in the wrong text shows by its digits wherever
  // the row's numbers differ.
  std::string texts[4] = {c.before, c.before, c.before, c.before};
  AppendSolution(texts[0], texts[1], texts[2], texts[3], c.solution);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(texts[i], c.after[i]) << "text " << i + 1;
  }
}

// The smallest value has no positive counterpart in 32 bits, so code that negates first and then
// writes digits would overflow on it.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The fourth number need not be the sum here: 1000000, 7, 10 goes with 100. Each number is written
// as given, not worked out again.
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
  // Copied before the runs, since the texts themselves are lengthened in place.
  const std::string designed[4] = {texts[0], texts[1], texts[2], texts[3]};
  for (int run = 0; run < 2; ++run) {
    SearchSolutions([&](const TSolution& solution) {
      AppendSolution(texts[0], texts[1], texts[2], texts[3], solution);
    });
  }
  // Each run finds one solution and adds "20" here, so two runs leave "2020" behind the designed
  // text.
  EXPECT_EQ(texts[0], designed[0] + "2020");
  EXPECT_EQ(texts[1], designed[1] + "2020");
  EXPECT_EQ(texts[2], designed[2] + "3030");
  EXPECT_EQ(texts[3], designed[3] + "7070");
}

// A text whose second append runs out of memory: the first stays lengthened.
struct TextThatFailsOnAppend {
  std::string value;
  // Throws before it changes anything, so value keeps what it held. AppendSolution accepts this
  // type in place of a std::string.
  void append(std::string_view) { throw std::bad_alloc(); }
};

TEST(AppendSolution, AFailedAppendKeepsTheTextsAlreadyLengthened) {
  std::string first = "a";
  TextThatFailsOnAppend second{"b"};
  std::string third = "c";
  std::string fourth = "d";
  EXPECT_THROW(AppendSolution(first, second, third, fourth, TSolution{20, 20, 30, 70}),
               std::bad_alloc);
  // The texts are lengthened from first to fourth with no undoing: the first keeps its "20", and
  // the third and fourth are not reached once the second throws.
  EXPECT_EQ(first, "a20");
  EXPECT_EQ(second.value, "b");
  EXPECT_EQ(third, "c");
  EXPECT_EQ(fourth, "d");
}

}  // namespace
