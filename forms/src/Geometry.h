#pragma once

// Rectangles and sizes in the forms' pixels, shared by the core and the back ends.

namespace forms::detail {

// The forms' pixels are logical, 96 to the inch on every screen (device pixels at 96 dpi).
inline constexpr int kLogicalPixelsPerInch = 96;

struct TRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;

  friend bool operator==(const TRect&, const TRect&) = default;
};

// One of a rectangle's four numbers. (Named, so that clang-format 14 and 19
// lay out its uses alike.)
using TRectPart = int TRect::*;

struct TSize {
  int Width = 0;
  int Height = 0;

  friend bool operator==(const TSize&, const TSize&) = default;
};

enum class TScrollAxis { Horizontal, Vertical };

}  // namespace forms::detail
