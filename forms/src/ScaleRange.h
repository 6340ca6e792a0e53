#pragma once

// The scales a form may be drawn at, in device pixels to one logical pixel.
// The screen's density, a toolkit's factors and the system's setting
// multiply; a value no screen has (100000 dots per inch, a factor of
// 1/10000) would draw it too large to hold in memory or too small to see.

namespace forms::detail {

// 48 to 768 dots per inch: past old half-density screens and the densest panels, by a margin.
inline constexpr double kLeastScale = 0.5;
inline constexpr double kGreatestScale = 8;

// The least and greatest scale of the form from the sources taken so far.
class TScaleRange {
 public:
  // A source that scales by `least` up to `greatest` (screens' factors span
  // a range): taken while the form's scale stays from kLeastScale to
  // kGreatestScale; otherwise set aside, and false.
  bool Take(double least, double greatest);
  bool Take(double factor) { return Take(factor, factor); }

 private:
  double least_ = 1;
  double greatest_ = 1;
};

}  // namespace forms::detail
