#pragma once

#include "search/SolutionSearch.h"

#include <cstdint>

// The search's loops, for any two linear equations over one range of counts:
// SearchSolutions runs the program's problem; the tests small ones solved at
// the range's ends, where a bound off by one or a loop run backwards shows.

namespace search_detail {

// a·x + b·y + c·z = right
struct TEquation {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::int32_t Z = 0;
  std::int32_t Right = 0;
};

struct TProblem {
  TEquation First;
  TEquation Second;
  std::int32_t Smallest = 0;  // of each count
  std::int32_t Largest = 0;   // of each count, inclusive
};

inline constexpr TProblem kProgramProblem{
    .First = {.X = 10, .Y = 3, .Z = 8, .Right = 500},
    .Second = {.X = 3, .Y = 6, .Z = 4, .Right = 300},
    .Smallest = 0,
    .Largest = 100,
};

// Visits every triple as SearchSolutions does, from Smallest to Largest; the
// second equation is looked at only where the first holds. The problem is a
// template argument so that its numbers are constants in the loops wherever
// the compiler inlines: faster than an argument (bench/SearchBenchmark.cpp).
template <TProblem problem, class Report>
inline void SearchTriples(Report&& report) {
  const TEquation& first = problem.First;
  const TEquation& second = problem.Second;
  for (std::int32_t x = problem.Smallest; x <= problem.Largest; ++x) {
    for (std::int32_t y = problem.Smallest; y <= problem.Largest; ++y) {
      for (std::int32_t z = problem.Smallest; z <= problem.Largest; ++z) {
        if (first.X * x + first.Y * y + first.Z * z != first.Right) {
          continue;
        }
        if (second.X * x + second.Y * y + second.Z * z != second.Right) {
          continue;
        }
        report(TSolution{x, y, z, x + y + z});
      }
    }
  }
}

}  // namespace search_detail
