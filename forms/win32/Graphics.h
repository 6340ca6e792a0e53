#pragma once

// Colours and fonts as GDI has them (Graphics.cpp).

#include <windows.h>

#include <memory>
#include <type_traits>

#include "forms/Graphics.h"

namespace forms::win32 {

struct GdiObjectDeleter {
  void operator()(HGDIOBJ object) const noexcept { DeleteObject(object); }
};
using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
using UniqueBrush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiObjectDeleter>;

[[nodiscard]] COLORREF ToColorRef(TColor color);
// `font` as a GDI font: face name, character set, height and style.
[[nodiscard]] UniqueFont CreateNativeFont(const TFont& font);

}  // namespace forms::win32
