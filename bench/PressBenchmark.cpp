// The cost of one press of the window's button as a user meets it: the
// search, the four caption updates with the labels' relayout, and the
// repaint that follows, on Qt's offscreen platform. The captions start as
// they stand after a given number of earlier presses, so the growth of the
// cost with the captions' length reads off the figures.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#if defined(__linux__)
#include <unistd.h>
#endif

#include "Captions.h"
#include "Unit1.h"
#include "forms/Application.h"
#include "search/SolutionSearch.h"

namespace {

void BM_SearchAlone(benchmark::State& state) {
  for (auto _ : state) {
    TSolution last{};
    SearchSolutions([&](const TSolution& solution) { last = solution; });
    benchmark::DoNotOptimize(last);
  }
}
BENCHMARK(BM_SearchAlone)->Unit(benchmark::kMillisecond);

// range(0): presses before the measured one.
void BM_Press(benchmark::State& state) {
  const std::int64_t earlier = state.range(0);
  auto form = std::make_unique<TForm1>(nullptr);
  form->Show();
  Application->ProcessMessages();
  for (auto _ : state) {
    state.PauseTiming();
    Captions::AfterPresses(static_cast<long>(earlier)).SetOn(*form);
    Application->ProcessMessages();
    state.ResumeTiming();

    form->btn1->Click();
    Application->ProcessMessages();  // relayout and repaint
  }
  state.counters["caption_chars"] = static_cast<double>(form->lbl1->Caption().size());
}
BENCHMARK(BM_Press)->Arg(0)->Arg(1)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(
    benchmark::kMillisecond);

#if defined(__linux__)
// Resident memory of this process, in bytes.
double ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// 10,000 presses in a row on a fresh window: how far resident memory grows
// beside how much text the captions hold.
void BM_HeldLoadMemory(benchmark::State& state) {
  for (auto _ : state) {
    auto form = std::make_unique<TForm1>(nullptr);
    form->Show();
    Application->ProcessMessages();
    const double before = ResidentBytes();
    for (std::int64_t i = 0; i < state.range(0); ++i) {
      form->btn1->Click();
      if (i % 100 == 0) {
        Application->ProcessMessages();
      }
    }
    Application->ProcessMessages();
    const double growth = ResidentBytes() - before;
    double captions = 0;
    for (const TLabel* label : {form->lbl1, form->lbl2, form->lbl3, form->lbl4}) {
      captions += static_cast<double>(label->Caption().size());
    }
    state.counters["rss_growth_KiB"] = growth / 1024;
    state.counters["caption_text_KiB"] = captions / 1024;
  }
}
BENCHMARK(BM_HeldLoadMemory)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
  // Headless unless told otherwise; Qt reads this when the application starts.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Application->Shutdown();
  return 0;
}
