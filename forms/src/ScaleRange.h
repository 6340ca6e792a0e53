#pragma once

// The scales a form may be drawn at, in device pixels to one logical pixel.
// The screen's density, a toolkit's factors and the system's own setting
// each scale the form, one on top of the other; a value that no screen has
// (a density of 100000 dots per inch, a factor of a ten-thousandth) would
// draw it too large to hold in memory or too small to see.

namespace forms::detail {

// 48 to 768 dots per inch: beyond the half-density screens of old and the
// densest panels, by a margin.
inline constexpr double kLeastScale = 0.5;
inline constexpr double kGreatestScale = 8;

// The form's scale as its sources are taken, from the one that sets the
// least to the one that sets the greatest.
class TScaleRange {
 public:
  // A source that scales the form by `least` up to `greatest` (a list of
  // screens' factors spans a range), on top of those taken so far: taken
  // while the form's scale stays from kLeastScale to kGreatestScale;
  // otherwise set aside, and false.
  bool Take(double least, double greatest);
  bool Take(double factor) { return Take(factor, factor); }

 private:
  double least_ = 1;
  double greatest_ = 1;
};

}  // namespace forms::detail
