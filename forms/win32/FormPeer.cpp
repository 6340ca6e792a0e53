#include <memory>
#include <vector>

#include "Backend.h"
#include "Dpi.h"
#include "FormWindow.h"
#include "Graphics.h"
#include "MeasuringContext.h"
#include "Unicode.h"
#include "forms/Form.h"

namespace forms::win32 {
namespace {

using forms::detail::TRect;
using forms::detail::TSize;

// The state the process's starter asked its first window to show in:
// maximised or minimised when it said so (STARTUPINFO's wShowWindow, which
// is also WinMain's nCmdShow), otherwise normal. Windows would translate
// SW_SHOWDEFAULT the same way, but not every system that runs the program
// does.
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

// The form as the core sees it, on top of its native window.
class FormPeer final : public forms::detail::FormPeer {
 public:
  explicit FormPeer(TForm& form) : window_(form) {}

  void SetCaption(const std::string& utf8) override {
    SetWindowTextW(window_.Handle(), ToWide(utf8).c_str());
  }

  void SetColor(TColor color) override { window_.SetColor(color); }

  void SetOuterBounds(const TRect& bounds) override {
    // A top-level window's rectangle is its outer one, frame included, in
    // the device pixels of its screen.
    const RECT device = ToRECT(window_.Scale().ToToolkitWindow(bounds));
    SetWindowPos(window_.Handle(), nullptr, device.left, device.top, device.right - device.left,
                 device.bottom - device.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }

  [[nodiscard]] TRect OuterBounds() const override {
    RECT outer{};
    GetWindowRect(window_.Handle(), &outer);
    return window_.Scale().ToLogical(FromRECT(outer));
  }

  [[nodiscard]] std::vector<TRect> AvailableScreenAreas() const override {
    // Each monitor's work area, the task bar left out, as Windows gives it.
    std::vector<TRect> areas;
    EnumDisplayMonitors(nullptr, nullptr, &AddWorkArea, reinterpret_cast<LPARAM>(&areas));
    return areas;
  }

  // As SetOuterBounds maps the corner and the size: by the window's own
  // density.
  [[nodiscard]] int ToDevicePixels(int logical) const override {
    return window_.Scale().ToToolkit(logical);
  }

  [[nodiscard]] TSize ClientSizeWithoutBars() const override {
    return window_.ClientSizeWithoutBars();
  }

  [[nodiscard]] TSize ScrollBarThickness() const override {
    const int dpi = window_.Scale().PixelsPerInch();
    return window_.Scale().ToLogical(
        TSize{SystemMetricAt(SM_CXVSCROLL, dpi), SystemMetricAt(SM_CYHSCROLL, dpi)});
  }

  void ApplyScroll(const forms::detail::TScrollModel& model) override {
    window_.ApplyScroll(model);
  }

  // In logical pixels: the font made at its logical height, as at 96 dpi.
  // Only a substituted face makes it differ from the designed height.
  [[nodiscard]] int TextHeight(const TFont& font) const override {
    const UniqueFont native = CreateNativeFont(font);
    const MeasuringContext context(native.get());
    SIZE extent{};
    GetTextExtentPoint32W(context.Handle(), L"0", 1, &extent);
    return static_cast<int>(extent.cy);
  }

  void Show() override {
    // The first window the process shows takes the state its starter asked
    // for (normal, maximised or minimised); later ones show normally.
    static bool shownBefore = false;
    ShowWindow(window_.Handle(), shownBefore ? SW_SHOWNORMAL : StartupShowCommand());
    shownBefore = true;
    SetForegroundWindow(window_.Handle());
    UpdateWindow(window_.Handle());
  }

  void Hide() override { ShowWindow(window_.Handle(), SW_HIDE); }

  [[nodiscard]] bool Visible() const override { return IsWindowVisible(window_.Handle()) != 0; }

  std::unique_ptr<forms::detail::LabelPeer> CreateLabel() override {
    return CreateLabelPeer(window_);
  }

  std::unique_ptr<forms::detail::ButtonPeer> CreateButton(TButton& button) override {
    return CreateButtonPeer(button, window_);
  }

 private:
  FormWindow window_;
};

}  // namespace

std::unique_ptr<forms::detail::FormPeer> CreateFormPeer(TForm& form) {
  return std::make_unique<FormPeer>(form);
}

}  // namespace forms::win32
