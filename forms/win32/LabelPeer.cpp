#include <optional>
#include <stdexcept>
#include <utility>

#include "Backend.h"
#include "ChildWindow.h"
#include "Dpi.h"
#include "Graphics.h"
#include "GrowingLine.h"

namespace forms::win32 {
namespace {

// A real STATIC control, so that screen readers find the label and read its
// text from Windows; the peer keeps its own line, to measure only what grew
// and draw only the runs that show, from Origin(). '&' shows as it stands.
constexpr DWORD kLabelStyle = WS_CHILD | WS_VISIBLE | SS_OWNERDRAW | SS_NOPREFIX;

class LabelPeer final : public forms::detail::LabelPeer, private ChildControl {
 public:
  explicit LabelPeer(FormWindow& form)
      : window_(form, L"STATIC", kLabelStyle, *this, ChildWindow::Clipping::ToClient) {
    UseMeasuringFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  }

  void SetBounds(const forms::detail::TRect& bounds) override { window_.SetBounds(bounds); }

  void SetText(std::string_view utf8) override {
    std::wstring text = ToWide(utf8);
    HandToWindows(text);
    line_.Replace(std::move(text));
  }

  void AppendText(std::string_view utf8) override {
    const std::size_t before = line_.Line().size();
    line_.Append(ToWide(utf8));
    try {
      HandToWindows(line_.Line());
    } catch (...) {
      line_.Shorten(before);
      throw;
    }
  }

  void SetFont(const TFont& font) override {
    window_.SetFont(font);
    UseMeasuringFont(window_.Font());
    line_.Forget();
  }

  [[nodiscard]] forms::detail::TSize MeasureText() override {
    using Extent = forms::detail::GrowingLine<wchar_t>::Repaint::Extent;
    const auto repaint =
        line_.MeasureChanges([this](std::wstring_view piece) { return MeasurePiece(piece); });
    if (repaint.What == Extent::Whole) {
      InvalidateRect(window_.Handle(), nullptr, TRUE);
    } else if (repaint.What == Extent::Span) {
      const POINT origin = window_.Origin();
      RECT area{origin.x + repaint.From, 0, origin.x + repaint.To, origin.y + lineHeight_};
      InvalidateRect(window_.Handle(), &area, TRUE);
    }
    const DpiScale& scale = window_.Scale();
    return {scale.ToLogicalCeiling(line_.Width()), scale.ToLogical(lineHeight_)};
  }

 private:
  // Windows stores the text; the static control's own handling would also
  // paint the whole label at once, where a measure paints only what grew.
  LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    return message == WM_SETTEXT ? DefWindowProcW(window, message, wParam, lParam)
                                 : DefSubclassProc(window, message, wParam, lParam);
  }

  // Not every Windows tells screen readers of a static control's new name
  // (wine does not): the label tells them itself.
  void HandToWindows(const std::wstring& text) const {
    if (SetWindowTextW(window_.Handle(), text.c_str()) == FALSE) {
      throw std::runtime_error("Windows could not store the label's text");
    }
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window_.Handle(), OBJID_WINDOW, CHILDID_SELF);
  }

  void Draw(const DRAWITEMSTRUCT& item) override {
    // The form's colours and brush, as for any static control.
    const auto background = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(window_.Handle()), WM_CTLCOLORSTATIC,
                     reinterpret_cast<WPARAM>(item.hDC), reinterpret_cast<LPARAM>(item.hwndItem)));
    FillRect(item.hDC, &item.rcItem, background);
    const HGDIOBJ previous = SelectObject(item.hDC, window_.Font());
    const int mode = SetBkMode(item.hDC, TRANSPARENT);
    // Only the runs in the clip box: a long label reaches far past the window.
    const POINT origin = window_.Origin();
    RECT area = item.rcItem;
    RECT clip{};
    if (GetClipBox(item.hDC, &clip) != ERROR && IntersectRect(&clip, &clip, &area) != FALSE) {
      area = clip;
    }
    line_.ForEachShowing(
        area.left - origin.x, area.right - origin.x, [&](std::wstring_view piece, double x) {
          ExtTextOutW(item.hDC, origin.x + static_cast<int>(x), origin.y, ETO_CLIPPED, &item.rcItem,
                      piece.data(), static_cast<UINT>(piece.size()), nullptr);
        });
    SetBkMode(item.hDC, mode);
    SelectObject(item.hDC, previous);
  }

  void UseMeasuringFont(HFONT font) {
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

  std::optional<MeasuringContext> context_;
  int lineHeight_ = 0;
  forms::detail::GrowingLine<wchar_t> line_;
  ChildWindow window_;
};

}  // namespace

std::unique_ptr<forms::detail::LabelPeer> CreateLabelPeer(FormWindow& form) {
  return std::make_unique<LabelPeer>(form);
}

}  // namespace forms::win32
