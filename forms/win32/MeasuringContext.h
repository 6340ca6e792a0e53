#pragma once

#include <windows.h>

namespace forms::win32 {

// A memory device context like the screen's: text measures there as it
// draws on the screen, and no window's context is fetched for it (which
// costs a round trip to the window system on every press).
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
