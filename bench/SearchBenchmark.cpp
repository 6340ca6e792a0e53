// One run of SearchSolutions, beside BM_PlainTripleLoop (PlainTripleLoop.cpp),
// the same loop written inline: the cost of the callback and of the
// search's own translation unit reads off as the ratio of the two figures.

#include "search/SolutionSearch.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SearchSolutions(benchmark::State& state) {
  for (auto _ : state) {
    TSolution last{};
    SearchSolutions([&](const TSolution& solution) { last = solution; });
    benchmark::DoNotOptimize(last);
  }
}
BENCHMARK(BM_SearchSolutions);

}  // namespace
