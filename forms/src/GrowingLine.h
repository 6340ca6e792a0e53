#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "TextRuns.h"

namespace forms::detail {

// How a caption's text grows, in every copy of it: an eighth more room at a
// time, so that reallocations stay rare and little room goes unused (a new
// string takes the room it is asked for; reserve may double an old one).
// Should memory run out, the text stays as it was.
template <class Char>
void AppendGrowing(std::basic_string<Char>& text, std::basic_string_view<Char> appended) {
  const std::size_t needed = text.size() + appended.size();
  if (needed <= text.capacity()) {
    text.append(appended);
    return;
  }
  std::basic_string<Char> grown;
  grown.reserve(needed + needed / 8);
  grown.append(text).append(appended);
  text.swap(grown);
}

// A label's line as it grows at its end, and what of it is measured. It
// decides what is measured and painted again; a back end measures the
// pieces it is handed and paints those that show.
template <class Char>
class GrowingLine {
 public:
  using Text = std::basic_string<Char>;
  using View = std::basic_string_view<Char>;

  // What a measure leaves to be painted again: nothing, the whole line, or
  // the span [From, To) of the runs' whole pixels from the line's start.
  struct Repaint {
    enum class Extent { Nothing, Whole, Span };
    Extent What = Extent::Nothing;
    int From = 0;
    int To = 0;
  };

  [[nodiscard]] const Text& Line() const noexcept { return text_; }
  // The width of the line as last measured.
  [[nodiscard]] double Width() const { return runs_.Width(); }

  // The line is now `text`, measured afresh at the next measure.
  void Replace(Text text) noexcept {
    text_.swap(text);
    Forget();
  }

  // Grows by `appended` (AppendGrowing); what was there stays measured.
  void Append(View appended) { AppendGrowing(text_, appended); }

  // Takes back what was appended past `length` characters, as when the toolkit refused it.
  void Shorten(std::size_t length) noexcept {
    if (length < text_.size()) {
      text_.erase(length);
    }
    unchanged_ = std::min(unchanged_, length);
  }

  // The font or density changed: the line is measured whole next time; till
  // then the old runs place what is painted, so that it never shows blank.
  void Forget() noexcept {
    unchanged_ = 0;
    whole_ = true;
  }

  // Measures what changed, `measure(View)` giving a piece's advance width,
  // and says what to paint again: nothing when nothing grew; the whole line
  // after a new text, font or density; otherwise the ChangedSpan, `inkReach`
  // the font's ink past its advances. Should `measure` throw, the line is as
  // it was and is measured again next time.
  template <class Measure>
  [[nodiscard]] Repaint MeasureChanges(const Measure& measure, double inkReach = 0) {
    if (!whole_ && unchanged_ == text_.size()) {
      return {};
    }
    const double before = runs_.Width();
    runs_.Update(text_, unchanged_, measure);
    unchanged_ = text_.size();
    if (std::exchange(whole_, false)) {
      return {Repaint::Extent::Whole, 0, 0};
    }
    const ChangedSpan changed(before, runs_.Width(), inkReach);
    return {Repaint::Extent::Span, changed.From, changed.To};
  }

  // Calls draw(piece, x) for each measured piece of the line that reaches
  // into [left, right] of the runs' pixels, x being where the piece starts.
  template <class Draw>
  void ForEachShowing(double left, double right, const Draw& draw) const {
    const View text = text_;
    runs_.ForEachShowing(left, right, text_.size(), [&](const typename TextRuns<Char>::Run& run) {
      draw(text.substr(run.Start, run.Length), run.X);
    });
  }

 private:
  Text text_;
  // How many characters from the start are measured as they are now.
  std::size_t unchanged_ = 0;
  // Until the first measure after a new text, font or density.
  bool whole_ = true;
  TextRuns<Char> runs_;
};

}  // namespace forms::detail
