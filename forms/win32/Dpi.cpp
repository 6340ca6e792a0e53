/*
 * Reads a window's density and system metrics through newer user32 functions where they exist, and
 * through the system-wide density elsewhere. WindowPixelsPerInch passes its reading through
 * HeldPixelsPerInch, so an unusable density becomes the default.
 */
#include "Dpi.h"

#include <cstdio>
#include <utility>

#include "ScaleRange.h"
#include "forms/Application.h"

namespace forms::win32 {
namespace {

// A function of a newer user32, looked up by name: the imports stay Vista's.
template <class Function>
Function User32Function(const char* name) {
  // Null where this user32 lacks the function; callers test for that before calling.
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

int SystemPixelsPerInch() {
  const HDC screen = GetDC(nullptr);
  const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return pixelsPerInch;
}

}  // namespace

int WindowPixelsPerInch(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  // Static, so the lookup happens once per process.
  static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
  return HeldPixelsPerInch(getDpiForWindow != nullptr ? static_cast<int>(getDpiForWindow(window))
                                                      : SystemPixelsPerInch());
}

int HeldPixelsPerInch(int pixelsPerInch) {
  // The double keeps the fraction: 120 / 96 gives 1.25, where integer division would give 1.
  if (forms::detail::TScaleRange().Take(pixelsPerInch / double{kLogicalPixelsPerInch})) {
    return pixelsPerInch;
  }
  static bool told = false;
  // exchange returns the old value, so only the first refusal prints.
  if (!std::exchange(told, true)) {
    std::fprintf(stderr,
                 "%s: a density of %d dots per inch (LogPixels) ignored: it would draw the form "
                 "outside %g to %g device pixels a logical pixel; the window is drawn at %d\n",
                 Application->Title().c_str(), pixelsPerInch, forms::detail::kLeastScale,
                 forms::detail::kGreatestScale, kLogicalPixelsPerInch);
  }
  return kLogicalPixelsPerInch;
}

// In the fallback, a metric of 16 on a 96 dpi system becomes 16 * 144 / 96 = 24 when asked for at
// 144.
int SystemMetricAt(int index, int pixelsPerInch) {
  using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);
  static const auto forDpi =
      User32Function<GetSystemMetricsForDpiFunction>("GetSystemMetricsForDpi");
  if (forDpi != nullptr) {
    return forDpi(index, static_cast<UINT>(pixelsPerInch));
  }
  // Older systems give metrics at the system's density.
  return MulDiv(GetSystemMetrics(index), pixelsPerInch, SystemPixelsPerInch());
}

}  // namespace forms::win32
