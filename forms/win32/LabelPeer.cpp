#include <cmath>

#include "Backend.h"
#include "TextRuns.h"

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
    std::string copy = utf8;
    std::wstring text = ToWide(utf8);
    Runs runs = runs_;
    runs.Update(text_, text, [this](std::wstring_view piece) { return MeasurePiece(piece); });
    if (SetWindowTextW(window_.Handle(), text.c_str()) == FALSE) {
      throw std::runtime_error("Windows could not store the label's text");
    }
    // Nothing below throws: the peer changes all at once or not at all.
    utf8_.swap(copy);
    text_.swap(text);
    runs_ = std::move(runs);
    InvalidateRect(window_.Handle(), nullptr, TRUE);
  }

  void SetFont(const TFont& font) override {
    font_.Apply(window_.Handle(), font);
    runs_.Clear();
    runs_.Update({}, text_, [this](std::wstring_view piece) { return MeasurePiece(piece); });
  }

  [[nodiscard]] forms::detail::TSize MeasureText(const std::string& utf8) const override {
    // The caption was just handed over by SetText, and measured there.
    if (utf8 == utf8_) {
      const int height = forms::win32::MeasureText(font_.Handle(), {}).Height;
      return {static_cast<int>(std::ceil(runs_.Width())), height};
    }
    return forms::win32::MeasureText(font_.Handle(), ToWide(utf8));
  }

  void SetFocus() override {}
  [[nodiscard]] bool Focused() const override { return false; }

 private:
  void Command(WORD /*notification*/) override {}
  [[nodiscard]] COLORREF TextColor() const override { return font_.Color(); }

  [[nodiscard]] bool ClipsToClient() const noexcept override { return true; }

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
    // Only the runs that show are drawn: a long label's text reaches far
    // past the window.
    const RECT& area = item.rcItem;
    runs_.ForEachShowing(area.left - origin_.x, area.right - origin_.x, [&](const Runs::Run& run) {
      ExtTextOutW(item.hDC, origin_.x + static_cast<int>(run.X), origin_.y, ETO_CLIPPED, &area,
                  text_.data() + run.Start, static_cast<UINT>(run.Length), nullptr);
    });
    SetBkMode(item.hDC, mode);
    SelectObject(item.hDC, previous);
  }

  // The font outlives the window that draws with it.
  ControlFont font_;
  ChildWindow window_;
  [[nodiscard]] double MeasurePiece(std::wstring_view piece) const {
    return forms::win32::MeasureText(font_.Handle(), piece).Width;
  }

  using Runs = forms::detail::TextRuns<wchar_t>;
  std::string utf8_;
  std::wstring text_;
  Runs runs_;
  POINT origin_{};
};

}  // namespace

std::unique_ptr<forms::detail::ControlPeer> CreateLabelPeer(TLabel& /*label*/, ClientArea& area) {
  return std::make_unique<LabelPeer>(area);
}

}  // namespace forms::win32
