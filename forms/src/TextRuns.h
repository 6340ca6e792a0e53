#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <vector>

namespace forms::detail {

// What a measure from width `before` to `after` changed, in whole pixels of
// the runs: the new text, and the character before it, which may move a
// pixel or two for the new one it pairs with; wider by `inkReach` on either
// side where the font's ink reaches past its advances (an italic stroke, a
// letter kerned back over the one before).
struct ChangedSpan {
  int From;
  int To;

  ChangedSpan(double before, double after, double inkReach = 0)
      : From(static_cast<int>(
            std::floor(std::max(0.0, std::min(before, after) - std::max(kPairing, inkReach))))),
        To(static_cast<int>(std::ceil(std::max(before, after) + std::max(1.0, inkReach)))) {}

 private:
  static constexpr double kPairing = 2;
};

// One line of UTF-16 text kept as runs of up to kRunLength characters, each
// measured once: a caption grows only at its end, to tens of thousands of
// characters, so an append measures only what it added and a paint draws
// only the runs that show. Both back ends' labels use it.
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

  static constexpr std::size_t kRunLength = 256;

  // The text is now `text`, its first `unchanged` characters as last
  // measured; `measure(View)` gives a piece's advance width. New characters
  // first lengthen a short last run, by the advance they add after its last
  // character, then make runs of their own. Should `measure` throw, the runs
  // stay as they were.
  template <class Measure>
  void Update(View text, std::size_t unchanged, const Measure& measure) {
    unchanged = std::min(unchanged, text.size());
    // The runs that lie wholly within the unchanged part stay.
    const auto kept = std::partition_point(runs_.begin(), runs_.end(), [&](const Run& run) {
      return run.Start + run.Length <= unchanged;
    });
    const auto keep = static_cast<std::size_t>(kept - runs_.begin());
    std::size_t start = keep == 0 ? 0 : runs_[keep - 1].Start + runs_[keep - 1].Length;
    double x = keep == 0 ? 0 : runs_[keep - 1].X + runs_[keep - 1].Width;

    // The short last run grows by what fits into it.
    std::size_t grown = 0;
    double growth = 0;
    if (keep > 0 && runs_[keep - 1].Length < kRunLength && start < text.size()) {
      grown = PieceLength(text, start, kRunLength - runs_[keep - 1].Length);
      if (grown > 0) {
        const std::size_t context = start - CharacterStart(text, start - 1);
        const View before = text.substr(start - context, context);
        const View after = text.substr(start - context, context + grown);
        growth = measure(after) - measure(before);
        start += grown;
        x += growth;
      }
    }

    std::vector<Run> added;
    while (start < text.size()) {
      const std::size_t length = PieceLength(text, start, kRunLength);
      const double width = measure(text.substr(start, length));
      added.push_back({start, length, x, width});
      x += width;
      start += length;
    }

    // Nothing below throws: room is made first.
    runs_.reserve(keep + added.size());
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(keep), runs_.end());
    if (grown > 0) {
      runs_.back().Length += grown;
      runs_.back().Width += growth;
    }
    runs_.insert(runs_.end(), added.begin(), added.end());
  }

  [[nodiscard]] double Width() const {
    return runs_.empty() ? 0 : runs_.back().X + runs_.back().Width;
  }
  [[nodiscard]] const std::vector<Run>& Runs() const { return runs_; }

  // Calls draw(run) for each run reaching into [left, right], cut to the first
  // `length` characters: after a failed measure the runs may be longer than the text.
  template <class Draw>
  void ForEachShowing(double left, double right, std::size_t length, const Draw& draw) const {
    auto run = std::partition_point(runs_.begin(), runs_.end(),
                                    [&](const Run& r) { return r.X + r.Width < left; });
    for (; run != runs_.end() && run->X <= right && run->Start < length; ++run) {
      Run shown = *run;
      shown.Length = std::min(shown.Length, length - shown.Start);
      draw(shown);
    }
  }

 private:
  // The length of a piece from `start`, at most `longest` characters, that
  // does not end before a character that shapes with the one before it: a
  // surrogate pair's second half, or a combining mark of the common blocks.
  static std::size_t PieceLength(View text, std::size_t start, std::size_t longest) {
    std::size_t length = std::min(longest, text.size() - start);
    while (start + length < text.size() && length > 0 && Continues(text[start + length])) {
      --length;
    }
    // A piece of such characters alone is taken whole rather than not at all.
    if (length == 0 && longest > 0) {
      length = 1;
      while (start + length < text.size() && Continues(text[start + length])) {
        ++length;
      }
    }
    return length;
  }

  // Where the character that holds position `index` starts.
  static std::size_t CharacterStart(View text, std::size_t index) {
    while (index > 0 && Continues(text[index])) {
      --index;
    }
    return index;
  }

  static bool Continues(Char c) {
    const auto code = static_cast<unsigned>(c);
    return (code >= 0xDC00 && code <= 0xDFFF) || (code >= 0x0300 && code <= 0x036F) ||
           (code >= 0x1AB0 && code <= 0x1AFF) || (code >= 0x1DC0 && code <= 0x1DFF) ||
           (code >= 0x20D0 && code <= 0x20FF) || (code >= 0xFE20 && code <= 0xFE2F);
  }

  std::vector<Run> runs_;
};

}  // namespace forms::detail
