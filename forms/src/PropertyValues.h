#pragma once

#include <array>
#include <string_view>

#include "forms/FormDescription.h"
#include "forms/Graphics.h"

namespace forms::detail {

// Each throws EPropertyValueError for a value it does not know.
[[nodiscard]] TColor ColorFromValue(const TPropertyValue& value);
[[nodiscard]] TFontCharset CharsetFromValue(const TPropertyValue& value);
[[nodiscard]] TFontStyles FontStylesFromValue(const TPropertyValue& value);

// The parts of a font that a description sets, as Font.Name and so on.
inline constexpr std::array<std::string_view, 5> kFontProperties{"Name", "Height", "Charset",
                                                                 "Color", "Style"};

// Sets `property` (Name, Height, Charset, Color or Style, the part after
// "Font.") of `font`. Returns false for a property a font does not have.
bool SetFontProperty(TFont& font, std::string_view property, const TPropertyValue& value);

// Refuses, with EPropertyValueError, bounds that leave the coordinate range
// -2147483647..2147483647: a left or top edge below it, or a right edge
// (left + width) or bottom edge (top + height) past it. Neither the forms
// nor the platform can place or measure such a rectangle (Qt's rectangles
// keep left + width - 1, which the lowest int cannot give).
void RequireEdgesInRange(int left, int top, int width, int height);

// a * b / c rounded to the nearest whole number, halves away from zero, as
// the scaling of forms needs it. A result past the int range is held at
// its end, -2147483647 or 2147483647 (never the lowest int, whose negation
// overflows).
[[nodiscard]] int MulDiv(int a, int b, int c);

// How much of `extent` (not negative) fits after `origin` before the int
// range ends: `extent` itself, or less when origin + extent would pass the
// largest int.
[[nodiscard]] int ExtentInRange(int origin, int extent);

}  // namespace forms::detail
