#pragma once

// Text that stays readable on whatever surfaces the system's colour scheme gives.

#include "forms/Graphics.h"

namespace forms::detail {

// The least contrast ratio at which text of a fixed colour is kept.
inline constexpr double kReadableContrast = 4.5;

// WCAG 2's (L1 + 0.05) / (L2 + 0.05), L1 the lighter colour's relative
// luminance: from 1 (the same colour) to 21 (black on white).
[[nodiscard]] double ContrastRatio(TColor first, TColor second);

// The colour for text of the fixed colour `fixed` on `surface` (RGB values;
// `surface` as painted, which a style may derive from the scheme's): `fixed`
// while it contrasts enough, else `systemText` unless that reads worse.
[[nodiscard]] TColor ReadableTextColor(TColor fixed, TColor surface, TColor systemText);

// The system colour meant for text on the system colour `surface`.
[[nodiscard]] constexpr TColor SystemTextColorOn(TColor surface) {
  return surface == clBtnFace ? clBtnText : clWindowText;
}

}  // namespace forms::detail
