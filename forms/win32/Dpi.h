#pragma once

// The forms' pixels are logical pixels, 1/96 inch. A per-monitor aware
// window works in its screen's device pixels; this maps one to the other
// by the window's own density, by the layer's scaling rule (Windows has no
// device pixel ratio of its own: the rule's toolkit pixels are the
// device's), in Windows' own types.

#include <windows.h>

#include "Geometry.h"
#include "ToolkitScale.h"

namespace forms::win32 {

using forms::detail::kLogicalPixelsPerInch;

class DpiScale {
 public:
  explicit DpiScale(int pixelsPerInch = kLogicalPixelsPerInch)
      : dpi_(pixelsPerInch), scale_(dpi_, 1.0) {}

  [[nodiscard]] int PixelsPerInch() const { return dpi_; }

  [[nodiscard]] int ToDevice(int logical) const { return scale_.ToToolkit(logical); }
  [[nodiscard]] int ToLogical(int device) const { return scale_.ToLogical(device); }
  [[nodiscard]] int ToLogicalCeiling(double device) const {
    return scale_.ToLogicalCeiling(device);
  }
  [[nodiscard]] int FontToDevice(int logical) const { return scale_.FontToToolkit(logical); }

  // A control's rectangle: its edges mapped, so that neighbours stay
  // neighbours.
  [[nodiscard]] RECT ToDevice(const forms::detail::TRect& logical) const;
  // A window's rectangle: its corner and its size mapped, so that the size
  // comes back the same.
  [[nodiscard]] RECT ToDeviceWindow(const forms::detail::TRect& logical) const;
  [[nodiscard]] forms::detail::TRect ToLogical(const RECT& device) const;
  [[nodiscard]] forms::detail::TSize ToLogical(forms::detail::TSize device) const {
    return scale_.ToLogical(device);
  }

  friend bool operator==(const DpiScale&, const DpiScale&) = default;

 private:
  int dpi_;
  forms::detail::TToolkitScale scale_;
};

// The density `window` is drawn at: GetDpiForWindow where Windows has it
// (10, version 1607 on), otherwise the system's density; held as below, so
// always above 0.
[[nodiscard]] int WindowPixelsPerInch(HWND window);
// `pixelsPerInch` where the form drawn at it has a scale that a screen has
// (ScaleRange.h); otherwise 96, said once on the standard error stream.
[[nodiscard]] int HeldPixelsPerInch(int pixelsPerInch);
// A system metric, such as a scroll bar's thickness, at `pixelsPerInch`.
[[nodiscard]] int SystemMetricAt(int index, int pixelsPerInch);

}  // namespace forms::win32
