#pragma once

#include <array>
#include <string_view>

#include "forms/FormDescription.h"
#include "forms/Graphics.h"

namespace forms::detail {

[[nodiscard]] TColor ColorFromValue(const TPropertyValue& value);

// The parts of a font that a description sets, as Font.Name and so on.
struct TFontPart {
  std::string_view Name;
  void (*Set)(TFont& font, const TPropertyValue& value);
};
extern const std::array<TFontPart, 5> kFontParts;

// Where a described Left and Top lie (Width and Height: up to the greatest),
// as X11 and Windows keep a window's position and size in 16 bits. With the
// design density held to the scale range, no scaling then nears int's end.
inline constexpr int kLeastCoordinate = -32768;
inline constexpr int kGreatestCoordinate = 32767;

[[nodiscard]] int IntegerInRange(const TPropertyValue& value, int least, int greatest);

// a * b / c, the product in 64 bits, rounded halves away from zero as the
// scaling of forms needs it; the result must fit in an int.
[[nodiscard]] int MulDiv(int a, int b, int c);

}  // namespace forms::detail
