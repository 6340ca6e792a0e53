#pragma once

#include <windows.h>

#include "Geometry.h"
#include "ToolkitScale.h"

namespace forms::win32 {

using forms::detail::kLogicalPixelsPerInch;

// The layer's rule at a window's density, device pixel ratio 1: a per-monitor
// aware window works in its screen's device pixels; Windows scales nothing.
class DpiScale : public forms::detail::TToolkitScale {
 public:
  explicit DpiScale(int pixelsPerInch = kLogicalPixelsPerInch)
      : TToolkitScale(pixelsPerInch, 1.0), dpi_(pixelsPerInch) {}

  [[nodiscard]] int PixelsPerInch() const { return dpi_; }

 private:
  int dpi_;
};

[[nodiscard]] inline RECT ToRECT(const forms::detail::TRect& rect) {
  return {rect.Left, rect.Top, rect.Left + rect.Width, rect.Top + rect.Height};
}
[[nodiscard]] inline forms::detail::TRect FromRECT(const RECT& rect) {
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// The density `window` is drawn at: GetDpiForWindow where Windows has it
// (10, version 1607 on), else the system's; held as below, so above 0.
[[nodiscard]] int WindowPixelsPerInch(HWND window);
// `pixelsPerInch` where the form drawn at it has a scale that a screen has
// (ScaleRange.h); otherwise 96, said once on the standard error stream.
[[nodiscard]] int HeldPixelsPerInch(int pixelsPerInch);
// A system metric, such as a scroll bar's thickness, at `pixelsPerInch`.
[[nodiscard]] int SystemMetricAt(int index, int pixelsPerInch);

}  // namespace forms::win32
