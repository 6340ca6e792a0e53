#include "Dpi.h"

#include "PropertyValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace forms::win32 {
namespace {

// Rounded to the nearest pixel, halves away from zero, and held in the int
// range: the forms' own rule for scaling.
using forms::detail::MulDiv;

// Functions of newer Windows versions, looked up once in user32.
template <class Function>
Function User32Function(const char* name) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 != nullptr
             ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
             : nullptr;
}

int SystemPixelsPerInch() {
  const HDC screen = GetDC(nullptr);
  const int pixelsPerInch = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen != nullptr) {
    ReleaseDC(nullptr, screen);
  }
  return pixelsPerInch > 0 ? pixelsPerInch : kLogicalPixelsPerInch;
}

}  // namespace

int DpiScale::ToDevice(int logical) const { return MulDiv(logical, dpi_, kLogicalPixelsPerInch); }

int DpiScale::ToLogical(int device) const { return MulDiv(device, kLogicalPixelsPerInch, dpi_); }

int DpiScale::ToLogicalCeiling(double device) const {
  const double logical = std::ceil(device * kLogicalPixelsPerInch / dpi_ - 1e-9);
  return static_cast<int>(std::clamp(logical, 0.0, double{std::numeric_limits<int>::max()}));
}

RECT DpiScale::ToDevice(const forms::detail::TRect& logical) const {
  // Edges, not sizes, are mapped: neighbours stay neighbours.
  const int left = ToDevice(logical.Left);
  const int top = ToDevice(logical.Top);
  // The forms keep a control's far edges within the int range.
  return {left, top, ToDevice(logical.Left + logical.Width),
          ToDevice(logical.Top + logical.Height)};
}

RECT DpiScale::ToDeviceWindow(const forms::detail::TRect& logical) const {
  const int left = ToDevice(logical.Left);
  const int top = ToDevice(logical.Top);
  return {left, top, left + ToDevice(logical.Width), top + ToDevice(logical.Height)};
}

forms::detail::TRect DpiScale::ToLogical(const RECT& device) const {
  return {ToLogical(device.left), ToLogical(device.top), ToLogical(device.right - device.left),
          ToLogical(device.bottom - device.top)};
}

forms::detail::TSize DpiScale::ToLogical(forms::detail::TSize device) const {
  return {ToLogical(device.Width), ToLogical(device.Height)};
}

int WindowPixelsPerInch(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
  if (getDpiForWindow != nullptr && window != nullptr) {
    const UINT pixelsPerInch = getDpiForWindow(window);
    if (pixelsPerInch > 0) {
      return static_cast<int>(pixelsPerInch);
    }
  }
  return SystemPixelsPerInch();
}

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
