#include <memory>

#include "Backend.h"
#include "FormWindow.h"
#include "forms/Form.h"

namespace forms::win32 {
namespace {

using forms::detail::TRect;
using forms::detail::TSize;

// The form as the core sees it, on top of its native window.
class FormPeer final : public forms::detail::FormPeer {
 public:
  explicit FormPeer(TForm& form) : window_(form) {}

  void SetCaption(const std::string& utf8) override {
    SetWindowTextW(window_.Handle(), ToWide(utf8).c_str());
  }

  void SetColor(TColor color) override { window_.SetColor(color); }

  // The form's own font shows only through the controls that follow it,
  // and each of those holds its own.
  void SetFont(const TFont& /*font*/) override {}

  void SetOuterBounds(const TRect& bounds) override {
    // A top-level window's rectangle is its outer one, frame included.
    SetWindowPos(window_.Handle(), nullptr, bounds.Left, bounds.Top, bounds.Width, bounds.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }

  [[nodiscard]] TRect OuterBounds() const override {
    RECT outer{};
    GetWindowRect(window_.Handle(), &outer);
    return {outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top};
  }

  [[nodiscard]] TSize ClientSizeWithoutBars() const override {
    return window_.ClientSizeWithoutBars();
  }

  [[nodiscard]] TSize ScrollBarThickness() const override {
    return {GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
  }

  void ApplyScroll(const forms::detail::TScrollModel& model) override {
    window_.ApplyScroll(model);
  }

  [[nodiscard]] int TextHeight(const TFont& font) const override {
    const UniqueFont native = CreateNativeFont(font);
    const MeasuringContext context(native.get());
    SIZE extent{};
    GetTextExtentPoint32W(context.Handle(), L"0", 1, &extent);
    return static_cast<int>(extent.cy);
  }

  [[nodiscard]] int ScreenPixelsPerInch() const override {
    const HDC screen = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return pixelsPerInch;
  }

  void Show() override {
    // The first window the process shows takes the state its starter asked
    // for (normal, maximised or minimised); later ones show normally.
    static bool shownBefore = false;
    ShowWindow(window_.Handle(), shownBefore ? SW_SHOWNORMAL : SW_SHOWDEFAULT);
    shownBefore = true;
    SetForegroundWindow(window_.Handle());
    UpdateWindow(window_.Handle());
  }

  void Hide() override { ShowWindow(window_.Handle(), SW_HIDE); }

  [[nodiscard]] bool Visible() const override { return IsWindowVisible(window_.Handle()) != 0; }

  std::unique_ptr<forms::detail::ControlPeer> CreateLabel(TLabel& label) override {
    return CreateLabelPeer(label, window_);
  }

  std::unique_ptr<forms::detail::ControlPeer> CreateButton(TButton& button) override {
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
