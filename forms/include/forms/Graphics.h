#pragma once

#include <cstdint>
#include <string>

// 0x00BBGGRR, or a system colour (the high bit set, the low byte the system's
// colour index) that each back end resolves to the platform's current colour.
using TColor = std::int32_t;

namespace colors {
inline constexpr TColor kSystemColor = static_cast<TColor>(0x80000000U);
}  // namespace colors

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clWindowText = colors::kSystemColor | 8;
inline constexpr TColor clWindow = colors::kSystemColor | 5;
inline constexpr TColor clBtnFace = colors::kSystemColor | 15;
inline constexpr TColor clBtnText = colors::kSystemColor | 18;

[[nodiscard]] constexpr bool IsSystemColor(TColor color) {
  return (color & colors::kSystemColor) != 0;
}
[[nodiscard]] constexpr int SystemColorIndex(TColor color) { return color & 0xFF; }
[[nodiscard]] constexpr int RedOf(TColor color) { return color & 0xFF; }
[[nodiscard]] constexpr int GreenOf(TColor color) { return (color >> 8) & 0xFF; }
[[nodiscard]] constexpr int BlueOf(TColor color) { return (color >> 16) & 0xFF; }

// Character sets a font may ask for; only Windows, with per-font code pages,
// acts on them. Its headers define the same names and values as macros.
using TFontCharset = std::uint8_t;
#ifndef DEFAULT_CHARSET
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
#endif
#ifndef RUSSIAN_CHARSET
inline constexpr TFontCharset RUSSIAN_CHARSET = 204;
#endif

struct TFontStyles {
  bool Italic = false;     // fsItalic
  bool Underline = false;  // fsUnderline

  friend bool operator==(const TFontStyles&, const TFontStyles&) = default;
};

struct TFont {
  std::string Name = "Tahoma";
  // Negative: the character height in pixels, internal leading excluded.
  // Positive: the height of the character cell, leading included.
  int Height = -11;
  TFontCharset Charset = DEFAULT_CHARSET;
  TColor Color = clWindowText;
  TFontStyles Style;

  friend bool operator==(const TFont&, const TFont&) = default;
};
