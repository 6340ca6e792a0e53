#pragma once

// The forms' pixels are logical pixels, 1/96 inch. A per-monitor aware
// window works in its screen's device pixels; this maps one to the other
// by the window's own density.

#include <windows.h>

#include "Geometry.h"

namespace forms::win32 {

using forms::detail::kLogicalPixelsPerInch;

class DpiScale {
 public:
  explicit DpiScale(int pixelsPerInch = kLogicalPixelsPerInch)
      : dpi_(pixelsPerInch > 0 ? pixelsPerInch : kLogicalPixelsPerInch) {}

  [[nodiscard]] int PixelsPerInch() const { return dpi_; }

  // Rounded to the nearest pixel, halves away from zero; within the int
  // range for any logical value a form keeps.
  [[nodiscard]] int ToDevice(int logical) const;
  [[nodiscard]] int ToLogical(int device) const;
  // A device width measured in fractions, as a whole logical width that
  // holds it.
  [[nodiscard]] int ToLogicalCeiling(double device) const;

  // A control's rectangle: its edges mapped, so that neighbours stay
  // neighbours.
  [[nodiscard]] RECT ToDevice(const forms::detail::TRect& logical) const;
  // A window's rectangle: its corner and its size mapped, so that the size
  // comes back the same.
  [[nodiscard]] RECT ToDeviceWindow(const forms::detail::TRect& logical) const;
  [[nodiscard]] forms::detail::TRect ToLogical(const RECT& device) const;
  [[nodiscard]] forms::detail::TSize ToLogical(forms::detail::TSize device) const;

  friend bool operator==(const DpiScale&, const DpiScale&) = default;

 private:
  int dpi_;
};

// The density `window` is drawn at: GetDpiForWindow where Windows has it
// (10, version 1607 on), otherwise the system's density.
[[nodiscard]] int WindowPixelsPerInch(HWND window);
// A system metric, such as a scroll bar's thickness, at `pixelsPerInch`.
[[nodiscard]] int SystemMetricAt(int index, int pixelsPerInch);

}  // namespace forms::win32
