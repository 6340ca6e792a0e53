#include "Backend.h"

namespace forms::win32 {
namespace {

// A real STATIC control, so that screen readers find the text, which it
// keeps as its window text. It is drawn here, on one line from its own
// top-left corner, which may lie far outside a window that the form clipped
// to the visible part of a long label. '&' shows as it stands.
constexpr DWORD kLabelStyle = WS_CHILD | WS_VISIBLE | SS_OWNERDRAW | SS_NOPREFIX;

class LabelPeer final : public forms::detail::ControlPeer, private ChildControl {
 public:
  explicit LabelPeer(ClientArea& area) : window_(area, L"STATIC", kLabelStyle, *this) {}

  void SetBounds(const forms::detail::TRect& bounds) override { window_.SetBounds(bounds); }

  void SetText(const std::string& utf8) override {
    utf8_ = utf8;
    text_ = ToWide(utf8);
    SetWindowTextW(window_.Handle(), text_.c_str());
    InvalidateRect(window_.Handle(), nullptr, TRUE);
  }

  void SetFont(const TFont& font) override { font_.Apply(window_.Handle(), font); }

  [[nodiscard]] forms::detail::TSize MeasureText(const std::string& utf8) const override {
    // The caption was just handed over by SetText; spare the conversion.
    return forms::win32::MeasureText(window_.Handle(), font_.Handle(),
                                     utf8 == utf8_ ? std::wstring_view(text_) : ToWide(utf8));
  }

  void SetFocus() override {}
  [[nodiscard]] bool Focused() const override { return false; }

 private:
  void Command(WORD /*notification*/) override {}
  [[nodiscard]] COLORREF TextColor() const override { return font_.Color(); }

  void Placed(POINT origin) noexcept override {
    if (origin.x != origin_.x || origin.y != origin_.y) {
      origin_ = origin;
      InvalidateRect(window_.Handle(), nullptr, TRUE);
    }
  }

  void Draw(const DRAWITEMSTRUCT& item) override {
    // The form answers with its background brush and sets the text and
    // background colours, as it does for every static control.
    const auto background = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(window_.Handle()), WM_CTLCOLORSTATIC,
                     reinterpret_cast<WPARAM>(item.hDC), reinterpret_cast<LPARAM>(item.hwndItem)));
    if (background != nullptr) {
      FillRect(item.hDC, &item.rcItem, background);
    }
    const HGDIOBJ previous = SelectObject(item.hDC, font_.Handle());
    const int mode = SetBkMode(item.hDC, TRANSPARENT);
    ExtTextOutW(item.hDC, origin_.x, origin_.y, ETO_CLIPPED, &item.rcItem, text_.data(),
                static_cast<UINT>(text_.size()), nullptr);
    SetBkMode(item.hDC, mode);
    SelectObject(item.hDC, previous);
  }

  // The font outlives the window that draws with it.
  ControlFont font_;
  ChildWindow window_;
  std::string utf8_;
  std::wstring text_;
  POINT origin_{};
};

}  // namespace

std::unique_ptr<forms::detail::ControlPeer> CreateLabelPeer(TLabel& /*label*/, ClientArea& area) {
  return std::make_unique<LabelPeer>(area);
}

}  // namespace forms::win32
