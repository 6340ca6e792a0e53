#pragma once

// Colours and fonts as GDI has them (Graphics.cpp).

#include <windows.h>

#include <memory>
#include <type_traits>
#include <utility>

#include "Dpi.h"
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

// A control's font: the GDI font, owned, and the colour to draw text in.
// The font's height is logical; the GDI font is made at the device's.
class ControlFont {
 public:
  // Hands the new font to `window` before the old one goes.
  void Apply(HWND window, const TFont& font, int pixelsPerInch) {
    TFont device = font;
    device.Height = DpiScale(pixelsPerInch).FontToToolkit(font.Height);
    UniqueFont created = CreateNativeFont(device);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(created.get()), TRUE);
    font_ = std::move(created);
    color_ = ToColorRef(font.Color);
  }

  [[nodiscard]] HFONT Handle() const { return font_.get(); }
  [[nodiscard]] COLORREF Color() const { return color_; }

 private:
  UniqueFont font_;
  COLORREF color_ = 0;
};

}  // namespace forms::win32
