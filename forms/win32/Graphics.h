#pragma once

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
// `font` as a GDI font, whose lfHeight means what TFont's Height does.
[[nodiscard]] UniqueFont CreateNativeFont(const TFont& font);

// A memory context like the screen's, where text measures as it draws: a
// window's context costs a round trip to the window system on every press.
class MeasuringContext {
 public:
  explicit MeasuringContext(HFONT font)
      : dc_(CreateCompatibleDC(nullptr)), previous_(SelectObject(dc_, font)) {}
  MeasuringContext(const MeasuringContext&) = delete;
  MeasuringContext& operator=(const MeasuringContext&) = delete;
  ~MeasuringContext() {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }

  [[nodiscard]] HDC Handle() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace forms::win32
