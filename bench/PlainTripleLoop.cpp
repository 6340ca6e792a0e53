// The search's triple loop written inline with nothing around it: the
// yardstick for BM_SearchSolutions. Of the plain ways to write it (two
// `continue`s, nested `if`s, one `&&`, each with and without [[likely]] or
// [[unlikely]]), GCC lays out all but one the way it lays out the search:
// the usual miss of the first equation takes one branch back to the
// loop's head. The two `continue`s without a hint take two, and run about
// 1.5 times as long; the nested `if`s reach the best layout without hints,
// so they are the yardstick. This file is built with the search's options,
// so that its loop sits in one cache line as the search's does.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "search/SolutionSearch.h"

namespace {

void BM_PlainTripleLoop(benchmark::State& state) {
  for (auto _ : state) {
    TSolution last{};
    for (std::int32_t x = 0; x <= 100; ++x) {
      for (std::int32_t y = 0; y <= 100; ++y) {
        for (std::int32_t z = 0; z <= 100; ++z) {
          if (10 * x + 3 * y + 8 * z == 500) {
            if (3 * x + 6 * y + 4 * z == 300) {
              last = TSolution{x, y, z, x + y + z};
              benchmark::DoNotOptimize(last);
            }
          }
        }
      }
    }
    benchmark::DoNotOptimize(last);
  }
}
BENCHMARK(BM_PlainTripleLoop);

}  // namespace
