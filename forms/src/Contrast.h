#pragma once

// Text that stays readable whatever colours the system's scheme gives the
// surfaces it is drawn on.

#include "forms/Graphics.h"

namespace forms::detail {

// The least contrast ratio at which text of a fixed colour is kept.
inline constexpr double kReadableContrast = 4.5;

// (L1 + 0.05) / (L2 + 0.05), the lighter colour's relative luminance (as
// WCAG 2 defines it) over the darker's: from 1 (the same colour) to 21
// (black on white).
[[nodiscard]] double ContrastRatio(TColor first, TColor second);

// The colour to draw text of the fixed colour `fixed` in on `surface`: the
// fixed colour while it contrasts enough with the surface, otherwise the
// system's text colour for that surface, unless that reads even worse
// there. All three are RGB values (system colours already resolved by the
// back end), and `surface` is the colour the text is actually painted on,
// which a style may derive from the scheme's.
[[nodiscard]] TColor ReadableTextColor(TColor fixed, TColor surface, TColor systemText);

// The system colour meant for text on the system colour `surface`: the
// button text on the button face, the window text on anything else.
[[nodiscard]] constexpr TColor SystemTextColorOn(TColor surface) {
  return surface == clBtnFace ? clBtnText : clWindowText;
}

}  // namespace forms::detail
