#pragma once

// A form is drawn at one scale as a whole, window, controls and fonts: the
// screen's density over 96. A toolkit that scales its windows by a device
// pixel ratio of its own (Qt, by its settings) covers part of that factor,
// all of it or more; the layer applies the rest, in the toolkit's pixels, to
// every size it hands over and reads back.

#include "Geometry.h"

namespace forms::detail {

class TToolkitScale {
 public:
  // The identity: the toolkit covers the whole factor.
  TToolkitScale() = default;
  // On a screen of `screenPixelsPerInch` dots per inch, where the toolkit draws
  // each of its pixels as `devicePixelRatio` device pixels; values that are
  // not positive numbers stand for 96 and 1.
  TToolkitScale(double screenPixelsPerInch, double devicePixelRatio);

  // Toolkit pixels to one logical pixel.
  [[nodiscard]] double Factor() const { return factor_; }

  // To the nearest pixel, halves away from zero, held in the int range.
  [[nodiscard]] int ToToolkit(int logical) const;
  [[nodiscard]] int ToLogical(int toolkit) const;
  // A length in fractions of a toolkit pixel, as the whole logical length that holds it.
  [[nodiscard]] int ToLogicalCeiling(double toolkit) const;
  // A font's pixel size in the toolkit's pixels; at least 1 for a size that is.
  [[nodiscard]] int FontToToolkit(int logicalPixels) const;

  // A control's rectangle: its edges mapped, so that neighbours stay neighbours.
  [[nodiscard]] TRect ToToolkit(const TRect& logical) const;
  // A window's rectangle: corner and size each mapped, so the size never depends on the corner.
  [[nodiscard]] TRect ToToolkitWindow(const TRect& logical) const;
  [[nodiscard]] TRect ToLogical(const TRect& toolkit) const;
  [[nodiscard]] TSize ToLogical(TSize toolkit) const;

  friend bool operator==(const TToolkitScale&, const TToolkitScale&) = default;

 private:
  double factor_ = 1.0;
};

}  // namespace forms::detail
