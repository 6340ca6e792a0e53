// One run of SearchSolutions beside a plain triple loop of the same
// semantics, so that the cost of the callback and the separate translation
// unit reads off as a ratio of the two figures.

#include "search/SolutionSearch.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

void BM_SearchSolutions(benchmark::State& state) {
  for (auto _ : state) {
    TSolution last{};
    SearchSolutions([&](const TSolution& solution) { last = solution; });
    benchmark::DoNotOptimize(last);
  }
}
BENCHMARK(BM_SearchSolutions);

void BM_PlainTripleLoop(benchmark::State& state) {
  for (auto _ : state) {
    TSolution last{};
    for (std::int32_t x = 0; x <= 100; ++x) {
      for (std::int32_t y = 0; y <= 100; ++y) {
        for (std::int32_t z = 0; z <= 100; ++z) {
          if (10 * x + 3 * y + 8 * z != 500) {
            continue;
          }
          if (3 * x + 6 * y + 4 * z != 300) {
            continue;
          }
          last = TSolution{x, y, z, x + y + z};
          benchmark::DoNotOptimize(last);
        }
      }
    }
    benchmark::DoNotOptimize(last);
  }
}
BENCHMARK(BM_PlainTripleLoop);

}  // namespace
