#pragma once

#include <array>
#include <string_view>

#include "forms/FormDescription.h"
#include "forms/Graphics.h"

namespace forms::detail {

// The colour an identifier names (clBtnFace, …); EPropertyValueError for
// one it does not know.
[[nodiscard]] TColor ColorFromValue(const TPropertyValue& value);

// The parts of a font that a description sets, as Font.Name and so on.
// `Set` throws EPropertyValueError for a value that does not suit the part.
struct TFontPart {
  std::string_view Name;
  void (*Set)(TFont& font, const TPropertyValue& value);
};
extern const std::array<TFontPart, 5> kFontParts;

// A form's or a control's Left and Top lie from kLeastCoordinate to
// kGreatestCoordinate, and its Width and Height up to kGreatestCoordinate:
// X11 and Windows keep a window's position and size in 16 bits. Held so,
// and with the design density held to the scale range, no scaling carries
// a described edge anywhere near the end of the int range.
inline constexpr int kLeastCoordinate = -32768;
inline constexpr int kGreatestCoordinate = 32767;

// The value as a whole number from `least` to `greatest`; anything else is
// an EPropertyValueError.
[[nodiscard]] int IntegerInRange(const TPropertyValue& value, int least, int greatest);

// a * b / c rounded to the nearest whole number, halves away from zero, as
// the scaling of forms needs it. The product is taken in 64 bits; the
// result must fit in an int.
[[nodiscard]] int MulDiv(int a, int b, int c);

}  // namespace forms::detail
