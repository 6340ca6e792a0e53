#include <stdexcept>

#include "Backend.h"
#include "ChildWindow.h"
#include "EventDelivery.h"
#include "Keys.h"
#include "Unicode.h"
#include "forms/Button.h"

namespace forms::win32 {
namespace {

constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

// A real BUTTON control. It clicks on Space by itself but, outside a dialog,
// not on Enter, which a form's focused button answers too: the peer takes
// Enter as BN_CLICKED, so mouse, Space and Enter all reach Click() alike.
class ButtonPeer final : public forms::detail::ButtonPeer, private ChildControl {
 public:
  ButtonPeer(TButton& button, FormWindow& form)
      : button_(button), window_(form, L"BUTTON", kButtonStyle, *this) {}

  void SetBounds(const forms::detail::TRect& bounds) override { window_.SetBounds(bounds); }

  void SetText(std::string_view utf8) override {
    if (SetWindowTextW(window_.Handle(), ToWide(utf8).c_str()) == FALSE) {
      throw std::runtime_error("Windows could not store the button's text");
    }
  }

  void SetFont(const TFont& font) override { window_.SetFont(font); }

  void SetFocus() override { ::SetFocus(window_.Handle()); }

  [[nodiscard]] bool Focused() const override { return GetFocus() == window_.Handle(); }

 private:
  void Command(WORD notification) override {
    if (notification == BN_CLICKED) {
      forms::detail::DispatchEvent(&button_, [this] { button_.Click(); });
    }
  }

  // With Alt held, a key sends WM_SYSKEYDOWN instead.
  static bool PressesTheButton(WPARAM key) {
    const auto held = [](int modifier) { return GetKeyState(modifier) < 0; };
    const forms::detail::TKeyStroke stroke{
        key == VK_RETURN ? forms::detail::TKey::Enter : forms::detail::TKey::Other,
        held(VK_SHIFT) || held(VK_CONTROL) || held(VK_MENU) || held(VK_LWIN) || held(VK_RWIN)};
    return forms::detail::PressesFocusedButton(stroke);
  }

  static bool ShowsTheFocus(UINT message, WPARAM key) {
    return (message == WM_KEYDOWN && (key == VK_TAB || (key >= VK_LEFT && key <= VK_DOWN))) ||
           (message == WM_SYSKEYDOWN && key == VK_MENU);
  }

  static bool FocusHidden(HWND window) {
    return (SendMessageW(GetParent(window), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0;
  }

  LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    // As in a dialog, the focus is drawn once the keyboard is used: the
    // button is told it has the focus only then.
    if (ShowsTheFocus(message, wParam)) {
      SendMessageW(GetParent(window), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    }
    if (message == WM_SETFOCUS && FocusHidden(window)) {
      return 0;
    }
    if (message == WM_UPDATEUISTATE && !FocusHidden(window) && GetFocus() == window) {
      DefSubclassProc(window, message, wParam, lParam);
      return DefSubclassProc(window, WM_SETFOCUS, 0, 0);
    }
    if (message == WM_KEYDOWN && PressesTheButton(wParam)) {
      Command(BN_CLICKED);
      return 0;
    }
    return DefSubclassProc(window, message, wParam, lParam);
  }

  TButton& button_;
  ChildWindow window_;
};

}  // namespace

std::unique_ptr<forms::detail::ButtonPeer> CreateButtonPeer(TButton& button, FormWindow& form) {
  return std::make_unique<ButtonPeer>(button, form);
}

}  // namespace forms::win32
