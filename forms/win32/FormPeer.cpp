#include <memory>
#include <vector>

#include "Backend.h"
#include "FormWindow.h"
#include "Graphics.h"
#include "Unicode.h"

namespace forms::win32 {
namespace {

using forms::detail::TRect;
using forms::detail::TSize;

// The starter's show state (STARTUPINFO's wShowWindow, WinMain's nCmdShow)
// as Windows reads SW_SHOWDEFAULT, which not every system running it does.
int StartupShowCommand() {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  if ((startup.dwFlags & STARTF_USESHOWWINDOW) == 0) {
    return SW_SHOWNORMAL;
  }
  switch (startup.wShowWindow) {
    case SW_SHOWMAXIMIZED:
      return SW_SHOWMAXIMIZED;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
      return SW_SHOWMINIMIZED;
    default:
      return SW_SHOWNORMAL;
  }
}

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC /*dc*/, LPRECT /*area*/, LPARAM data) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info) != FALSE) {
    reinterpret_cast<std::vector<TRect>*>(data)->push_back(FromRECT(info.rcWork));
  }
  return TRUE;
}

}  // namespace

void FormWindow::SetCaption(const std::string& utf8) {
  SetWindowTextW(handle_, ToWide(utf8).c_str());
}

void FormWindow::SetOuterBounds(const TRect& bounds) {
  // The outer rectangle, frame included, in its screen's device pixels.
  const RECT device = ToRECT(scale_.ToToolkitWindow(bounds));
  SetWindowPos(handle_, nullptr, device.left, device.top, device.right - device.left,
               device.bottom - device.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

TRect FormWindow::OuterBounds() const {
  RECT outer{};
  GetWindowRect(handle_, &outer);
  return scale_.ToLogical(FromRECT(outer));
}

std::vector<TRect> FormWindow::AvailableScreenAreas() const {
  // Each monitor's work area, the task bar left out, as Windows gives it.
  std::vector<TRect> areas;
  EnumDisplayMonitors(nullptr, nullptr, &AddWorkArea, reinterpret_cast<LPARAM>(&areas));
  return areas;
}

int FormWindow::ToDevicePixels(int logical) const { return scale_.ToToolkit(logical); }

TSize FormWindow::ScrollBarThickness() const { return scale_.ToLogical(DeviceBarThickness()); }

// In logical pixels: the font made at its logical height, as at 96 dpi. Only
// a substituted face makes it differ from the designed height.
int FormWindow::TextHeight(const TFont& font) const {
  const UniqueFont native = CreateNativeFont(font);
  const MeasuringContext context(native.get());
  SIZE extent{};
  GetTextExtentPoint32W(context.Handle(), L"0", 1, &extent);
  return static_cast<int>(extent.cy);
}

void FormWindow::Show() {
  // Only the first window the process shows takes its starter's state.
  static bool shownBefore = false;
  ShowWindow(handle_, shownBefore ? SW_SHOWNORMAL : StartupShowCommand());
  shownBefore = true;
  SetForegroundWindow(handle_);
  UpdateWindow(handle_);
}

void FormWindow::Hide() { ShowWindow(handle_, SW_HIDE); }

bool FormWindow::Visible() const { return IsWindowVisible(handle_) != 0; }

std::unique_ptr<forms::detail::LabelPeer> FormWindow::CreateLabel() {
  return CreateLabelPeer(*this);
}

std::unique_ptr<forms::detail::ButtonPeer> FormWindow::CreateButton(TButton& button) {
  return CreateButtonPeer(button, *this);
}

std::unique_ptr<forms::detail::FormPeer> CreateFormPeer(TForm& form) {
  return std::make_unique<FormWindow>(form);
}

}  // namespace forms::win32
