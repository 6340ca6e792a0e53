#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

namespace forms::detail {

// One line of UTF-16 text kept as runs of a few hundred characters, each
// measured once. Captions only ever grow at their end and may grow to tens
// of thousands of characters: a new caption then measures just its new
// tail, and painting draws just the runs that show, instead of laying out
// the whole line each time. Both back ends' labels use it with their own
// measuring and drawing.
template <class Char>
class TextRuns {
 public:
  using View = std::basic_string_view<Char>;

  struct Run {
    std::size_t Start;
    std::size_t Length;
    double X;
    double Width;
  };

  // Forgets every measurement, as after a change of font.
  void Clear() { runs_.clear(); }

  // The text was `before` and is now `after`. `measure(View)` gives a
  // piece's advance width in the current font.
  template <class Measure>
  void Update(View before, View after, const Measure& measure) {
    if (after.substr(0, before.size()) != before) {
      runs_.clear();
    } else if (!runs_.empty() && runs_.back().Length < kRunLength) {
      runs_.pop_back();  // a short last run is measured again, lengthened
    }
    while (!runs_.empty() && runs_.back().Start + runs_.back().Length > after.size()) {
      runs_.pop_back();
    }
    std::size_t start = runs_.empty() ? 0 : runs_.back().Start + runs_.back().Length;
    double x = Width();
    while (start < after.size()) {
      std::size_t length = std::min(kRunLength, after.size() - start);
      while (start + length < after.size() && length > 1 && Continues(after[start + length])) {
        --length;
      }
      const double width = measure(after.substr(start, length));
      runs_.push_back({start, length, x, width});
      x += width;
      start += length;
    }
  }

  [[nodiscard]] double Width() const {
    return runs_.empty() ? 0 : runs_.back().X + runs_.back().Width;
  }

  // Calls draw(run) for each run that reaches into [left, right].
  template <class Draw>
  void ForEachShowing(double left, double right, const Draw& draw) const {
    auto run = std::partition_point(runs_.begin(), runs_.end(),
                                    [&](const Run& r) { return r.X + r.Width < left; });
    for (; run != runs_.end() && run->X <= right; ++run) {
      draw(*run);
    }
  }

 private:
  static constexpr std::size_t kRunLength = 256;

  // A run never ends before the second half of a surrogate pair or before a
  // combining mark of the common blocks: those shape with what precedes
  // them.
  static bool Continues(Char c) {
    const auto code = static_cast<unsigned>(c);
    return (code >= 0xDC00 && code <= 0xDFFF) || (code >= 0x0300 && code <= 0x036F) ||
           (code >= 0x1AB0 && code <= 0x1AFF) || (code >= 0x1DC0 && code <= 0x1DFF) ||
           (code >= 0x20D0 && code <= 0x20FF) || (code >= 0xFE20 && code <= 0xFE2F);
  }

  std::vector<Run> runs_;
};

}  // namespace forms::detail
