#include "Backend.h"

namespace forms::win32 {
namespace {

// A real STATIC control, so that screen readers find the text. It never
// wraps: an auto-sized label is exactly one line wide, and a wrapped line
// would vanish below its bottom edge. It shows '&' as it stands.
constexpr DWORD kLabelStyle = WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX;

class LabelPeer final : public forms::detail::ControlPeer, private ChildControl {
 public:
  explicit LabelPeer(ClientArea& area) : window_(area, L"STATIC", kLabelStyle, *this) {}

  void SetBounds(const forms::detail::TRect& bounds) override { window_.SetBounds(bounds); }

  void SetText(const std::string& utf8) override {
    utf8_ = utf8;
    text_ = ToWide(utf8);
    SetWindowTextW(window_.Handle(), text_.c_str());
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

  // The font outlives the window that draws with it.
  ControlFont font_;
  ChildWindow window_;
  std::string utf8_;
  std::wstring text_;
};

}  // namespace

std::unique_ptr<forms::detail::ControlPeer> CreateLabelPeer(TLabel& /*label*/, ClientArea& area) {
  return std::make_unique<LabelPeer>(area);
}

}  // namespace forms::win32
