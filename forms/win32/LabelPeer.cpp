#include "Unicode.h"  // windows.h, which commctrl.h needs first

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "Backend.h"
#include "ChildControl.h"
#include "Dpi.h"
#include "Graphics.h"
#include "MeasuringContext.h"
#include "MessageGuard.h"
#include "TextRuns.h"

namespace forms::win32 {
namespace {

// A real STATIC control, so that screen readers find the label. Its text is
// kept here, once: the control answers for its window text from it, and it
// is drawn from here, on one line from the label's own top-left corner,
// which may lie far outside a window that the form clipped to the visible
// part of a long label. '&' shows as it stands.
constexpr DWORD kLabelStyle = WS_CHILD | WS_VISIBLE | SS_OWNERDRAW | SS_NOPREFIX;
constexpr UINT_PTR kSubclassId = 1;

class LabelPeer final : public forms::detail::LabelPeer, private ChildControl {
 public:
  explicit LabelPeer(ClientArea& area) : window_(area, L"STATIC", kLabelStyle, *this) {
    UseMeasuringFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    if (SetWindowSubclass(window_.Handle(), &LabelPeer::Proc, kSubclassId,
                          reinterpret_cast<DWORD_PTR>(this)) == FALSE) {
      throw std::runtime_error("Windows could not take the label's messages");
    }
  }

  LabelPeer(const LabelPeer&) = delete;
  LabelPeer& operator=(const LabelPeer&) = delete;

  ~LabelPeer() override { RemoveWindowSubclass(window_.Handle(), &LabelPeer::Proc, kSubclassId); }

  void SetBounds(const forms::detail::TRect& bounds) override { window_.SetBounds(bounds); }

  void SetText(std::string_view utf8) override {
    std::wstring text = ToWide(utf8);
    text_.swap(text);
    unchanged_ = 0;
    TextChanged();
    InvalidateRect(window_.Handle(), nullptr, TRUE);
  }

  void AppendText(std::string_view utf8) override {
    // What was there before stays measured.
    forms::detail::AppendWithRoomToGrow(text_, ToWide(utf8));
    TextChanged();
  }

  void SetFont(const TFont& font) override {
    font_.Apply(window_.Handle(), font, window_.Area().Scale().PixelsPerInch());
    FontChanged();
  }

  [[nodiscard]] forms::detail::TSize MeasureText() override {
    const double before = runs_.Width();
    const bool appended = unchanged_ > 0;
    runs_.Update(text_, unchanged_,
                 [this](std::wstring_view piece) { return MeasurePiece(piece); });
    unchanged_ = text_.size();
    const double after = runs_.Width();
    if (appended && after != before) {
      // Only the part the new text changed is painted again.
      const forms::detail::ChangedSpan changed(before, after);
      RECT area{origin_.x + static_cast<LONG>(std::floor(changed.From)), 0,
                origin_.x + static_cast<LONG>(std::ceil(changed.To)), origin_.y + lineHeight_};
      InvalidateRect(window_.Handle(), &area, TRUE);
    }
    // Measured in device pixels, told in logical ones.
    const DpiScale& scale = window_.Area().Scale();
    return {scale.ToLogicalCeiling(after), scale.ToLogical(lineHeight_)};
  }

 private:
  // Screen readers and tests read the label's text as its window text.
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                               UINT_PTR /*id*/, DWORD_PTR data) {
    return GuardedMessage([&] {
      return Handle(window, message, wParam, lParam, reinterpret_cast<const LabelPeer*>(data));
    });
  }

  static LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                        const LabelPeer* self) {
    switch (message) {
      case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(self->text_.size());
      case WM_GETTEXT: {
        if (wParam == 0) {
          return 0;
        }
        auto* buffer = reinterpret_cast<wchar_t*>(lParam);
        const std::size_t copied =
            std::min(self->text_.size(), static_cast<std::size_t>(wParam) - 1);
        std::copy_n(self->text_.data(), copied, buffer);
        buffer[copied] = L'\0';
        return static_cast<LRESULT>(copied);
      }
      default:
        return DefSubclassProc(window, message, wParam, lParam);
    }
  }

  void FontChanged() {
    UseMeasuringFont(font_.Handle());
    runs_.Clear();
    unchanged_ = 0;
    InvalidateRect(window_.Handle(), nullptr, TRUE);
  }

  void DensityChanged() override {
    font_.Rescale(window_.Handle(), window_.Area().Scale().PixelsPerInch());
    FontChanged();
  }

  void TextChanged() const noexcept {
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window_.Handle(), OBJID_WINDOW, CHILDID_SELF);
  }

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
    RECT area = item.rcItem;
    RECT clip{};
    if (GetClipBox(item.hDC, &clip) != ERROR && IntersectRect(&clip, &clip, &area) != FALSE) {
      area = clip;
    }
    runs_.ForEachShowing(area.left - origin_.x, area.right - origin_.x, text_.size(),
                         [&](const Runs::Run& run) {
                           ExtTextOutW(item.hDC, origin_.x + static_cast<int>(run.X), origin_.y,
                                       ETO_CLIPPED, &item.rcItem, text_.data() + run.Start,
                                       static_cast<UINT>(run.Length), nullptr);
                         });
    SetBkMode(item.hDC, mode);
    SelectObject(item.hDC, previous);
  }

  void UseMeasuringFont(HFONT font) {
    context_.reset();
    context_.emplace(font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(context_->Handle(), &metrics);
    lineHeight_ = static_cast<int>(metrics.tmHeight);
  }

  [[nodiscard]] double MeasurePiece(std::wstring_view piece) const {
    SIZE extent{};
    GetTextExtentPoint32W(context_->Handle(), piece.data(), static_cast<int>(piece.size()),
                          &extent);
    return static_cast<double>(extent.cx);
  }

  using Runs = forms::detail::TextRuns<wchar_t>;

  // The font outlives the window that draws with it.
  ControlFont font_;
  // Measures in the label's font, made again when the font changes.
  std::optional<MeasuringContext> context_;
  int lineHeight_ = 0;
  std::wstring text_;
  std::size_t unchanged_ = 0;
  Runs runs_;
  POINT origin_{};
  ChildWindow window_;
};

}  // namespace

std::unique_ptr<forms::detail::LabelPeer> CreateLabelPeer(ClientArea& area) {
  return std::make_unique<LabelPeer>(area);
}

}  // namespace forms::win32
