#include "FormWindow.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <utility>

#include "ChildWindow.h"
#include "Contrast.h"
#include "EventDelivery.h"
#include "forms/Form.h"

namespace forms::win32 {

namespace {

using forms::detail::TRect;
using forms::detail::TScrollAxis;
using forms::detail::TScrollStep;
using forms::detail::TSize;

// No scroll bars yet: ApplyBar shows them as the controls need them.
constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

constexpr std::size_t Index(TScrollAxis axis) { return axis == TScrollAxis::Horizontal ? 0 : 1; }
constexpr int NativeBar(TScrollAxis axis) {
  return axis == TScrollAxis::Horizontal ? SB_HORZ : SB_VERT;
}

}  // namespace

FormWindow::FormWindow(TForm& form) : form_(form), core_(forms::detail::CoreOf(form)) {
  // The window procedure takes `handle_` from the first message on.
  CreateWindowExW(0, kFormWindowClass, L"", kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (handle_ == nullptr) {
    throw std::runtime_error("Windows could not create the form's window");
  }
  scale_ = DpiScale(WindowPixelsPerInch(handle_));
}

FormWindow::~FormWindow() {
  if (handle_ != nullptr) {
    DestroyWindow(handle_);
  }
}

void FormWindow::SetColor(TColor color) {
  color_ = color;
  brush_.reset(CreateSolidBrush(ToColorRef(color)));
  InvalidateRect(handle_, nullptr, TRUE);
}

RECT FormWindow::ClientRect() const {
  RECT client{};
  GetClientRect(handle_, &client);
  return client;
}

TSize FormWindow::ClientSizeWithoutBars() const {
  if (IsIconic(handle_) != FALSE) {
    return restoredClient_;
  }
  const RECT client = ClientRect();
  const auto style = static_cast<DWORD>(GetWindowLongW(handle_, GWL_STYLE));
  const TSize bars = DeviceBarThickness();
  return scale_.ToLogical(TSize{client.right + ((style & WS_VSCROLL) != 0 ? bars.Width : 0),
                                client.bottom + ((style & WS_HSCROLL) != 0 ? bars.Height : 0)});
}

TSize FormWindow::DeviceBarThickness() const {
  const int dpi = scale_.PixelsPerInch();
  return {SystemMetricAt(SM_CXVSCROLL, dpi), SystemMetricAt(SM_CYHSCROLL, dpi)};
}

void FormWindow::ApplyScroll(const forms::detail::TScrollModel& model) {
  ApplyBar(TScrollAxis::Horizontal, model.Axis(TScrollAxis::Horizontal));
  ApplyBar(TScrollAxis::Vertical, model.Axis(TScrollAxis::Vertical));
  logicalScroll_ = {model.Axis(TScrollAxis::Horizontal).Position,
                    model.Axis(TScrollAxis::Vertical).Position};
  PlaceChildren();
}

POINT FormWindow::DeviceScroll() const {
  return {scale_.ToToolkit(logicalScroll_.x), scale_.ToToolkit(logicalScroll_.y)};
}

void FormWindow::ApplyBar(TScrollAxis axis, const forms::detail::TScrollAxisState& state) {
  std::optional<AppliedBar>& applied = applied_[Index(axis)];
  // The bar counts device pixels, so that its steps are the model's on the
  // screen; its 32-bit range scrolls a very long label to its end.
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMax = state.Visible ? scale_.ToToolkit(state.Extent) - 1 : 0;
  info.nPage = state.Visible ? static_cast<UINT>(scale_.ToToolkit(state.Page)) : 0U;
  info.nPos = scale_.ToToolkit(state.Position);
  if (!applied || applied->Info.nMax != info.nMax || applied->Info.nPage != info.nPage ||
      applied->Info.nPos != info.nPos) {
    // The frame is repainted once the event is over, not at each change.
    SetScrollInfo(handle_, NativeBar(axis), &info, FALSE);
    RedrawWindow(handle_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  }
  if (!applied || applied->Visible != state.Visible) {
    ShowScrollBar(handle_, NativeBar(axis), state.Visible ? TRUE : FALSE);
  }
  applied = AppliedBar{info, state.Visible};
}

void FormWindow::PlaceChildren() {
  for (HWND child = GetWindow(handle_, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (ChildWindow* control = ChildWindow::Find(handle_, child)) {
      control->Place();
    }
  }
}

void FormWindow::ChangeDensity(int pixelsPerInch, const RECT& suggested) {
  scale_ = DpiScale(pixelsPerInch);
  applied_ = {};  // the bars are told their ranges again, in the new device pixels
  // Windows' suggestion keeps the window's logical size and its place
  // under the pointer; the size's change relays the form out.
  SetWindowPos(handle_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceChildren();
  // The form hands every control its font again, made at the new density.
  forms::detail::DispatchEvent(&form_, [this] {
    core_.DensityChanged();
    core_.ClientResized();
  });
  InvalidateRect(handle_, nullptr, TRUE);
}

void FormWindow::ChangeColorScheme(UINT message, WPARAM wParam, LPARAM lParam) {
  // A system colour's brush may change with it: the form takes its colour
  // again. Only top-level windows are told; the controls hear it from here.
  forms::detail::DispatchEvent(&form_, [this] { core_.ColorSchemeChanged(); });
  for (HWND child = GetWindow(handle_, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    SendMessageW(child, message, wParam, lParam);
  }
  RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void FormWindow::FocusFollows() {
  forms::detail::DispatchEvent(&form_, [this] { core_.FocusFollows(); });
}

LRESULT FormWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // Menus and accelerators send no window; the form has neither.
      if (lParam != 0) {
        ChildWindow::Of(handle_, reinterpret_cast<HWND>(lParam), "WM_COMMAND")
            .Control()
            .Command(HIWORD(wParam));
      }
      return 0;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      ChildWindow::Of(handle_, item->hwndItem, "WM_DRAWITEM").Control().Draw(*item);
      return TRUE;
    }
    case WM_CTLCOLORSTATIC: {
      const ChildWindow& child =
          ChildWindow::Of(handle_, reinterpret_cast<HWND>(lParam), "WM_CTLCOLORSTATIC");
      const auto dc = reinterpret_cast<HDC>(wParam);
      const COLORREF background = ToColorRef(color_);
      // The control's own colour while it reads well on the form,
      // otherwise the scheme's text colour for the form's surface.
      SetTextColor(dc,
                   static_cast<COLORREF>(forms::detail::ReadableTextColor(
                       static_cast<TColor>(child.TextColor()), static_cast<TColor>(background),
                       static_cast<TColor>(ToColorRef(forms::detail::SystemTextColorOn(color_))))));
      SetBkColor(dc, background);
      return reinterpret_cast<LRESULT>(brush_.get());
    }
    case WM_CLOSE:
      // Close box, system menu and Alt+F4 all end here.
      forms::detail::DispatchEvent(&form_, [this] { form_.Close(); });
      return 0;
    case WM_ERASEBKGND: {
      const RECT client = ClientRect();
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush_.get());
      return 1;
    }
    case WM_CTLCOLORBTN:
      // The corners around a push button show the form's background.
      return reinterpret_cast<LRESULT>(brush_.get());
    case WM_CHANGEUISTATE: {
      // Kept here, as not every Windows keeps it (wine does not), and told
      // to the controls when it changes.
      const WORD changed = HIWORD(wParam) & UISF_HIDEFOCUS;
      const WORD state = LOWORD(wParam) == UIS_SET     ? uiState_ | changed
                         : LOWORD(wParam) == UIS_CLEAR ? uiState_ & ~changed
                                                       : uiState_;
      if (state != uiState_) {
        uiState_ = state;
        for (HWND child = GetWindow(handle_, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
          SendMessageW(child, WM_UPDATEUISTATE, wParam, lParam);
        }
      }
      return 0;
    }
    case WM_QUERYUISTATE:
      return uiState_;
    case WM_SETFOCUS:
      // Activation focused the window itself, where keys do nothing.
      FocusFollows();
      return 0;
    case WM_ACTIVATE: {
      const LRESULT result = DefWindowProcW(handle_, message, wParam, lParam);
      if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
        FocusFollows();
      }
      return result;
    }
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) {
        restoredClient_ = ClientSizeWithoutBars();
        forms::detail::DispatchEvent(&form_, [this] { core_.ClientResized(); });
        if (minimized_) {
          // Restored: what was placed meanwhile was cut to an empty client
          // area, and the window itself may still hold the focus.
          minimized_ = false;
          PlaceChildren();
          FocusFollows();
        }
      } else {
        minimized_ = true;
      }
      return 0;
    case WM_DPICHANGED:
      // A density no screen has leaves the window as it is.
      if (HeldPixelsPerInch(LOWORD(wParam)) == LOWORD(wParam)) {
        ChangeDensity(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      }
      return 0;
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
      ChangeColorScheme(message, wParam, lParam);
      return 0;
    case WM_HSCROLL:
      Scroll(TScrollAxis::Horizontal, LOWORD(wParam));
      return 0;
    case WM_VSCROLL:
      Scroll(TScrollAxis::Vertical, LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
      UINT lines = 3;
      SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
      const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
      const bool tilted = message == WM_MOUSEHWHEEL;
      // Turning the wheel away from the user scrolls towards the start,
      // tilting it right towards the end.
      const forms::detail::TWheelTurn turn{.Vertical = tilted ? 0 : delta,
                                           .Horizontal = tilted ? -delta : 0,
                                           .Shift = (GET_KEYSTATE_WPARAM(wParam) & MK_SHIFT) != 0};
      // WHEEL_PAGESCROLL is the largest UINT; the form holds every count
      // to what it scrolls at most.
      const int linesPerNotch = static_cast<int>(std::min<UINT>(lines, INT_MAX));
      forms::detail::DispatchEvent(&form_, [&] { core_.Wheel(turn, linesPerNotch); });
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(handle_, message, wParam, lParam);
}

void FormWindow::Scroll(TScrollAxis axis, WORD request) {
  if (request == SB_THUMBTRACK || request == SB_THUMBPOSITION) {
    // The message's own position has 16 bits; the bar knows all 32.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    GetScrollInfo(handle_, NativeBar(axis), &info);
    forms::detail::DispatchEvent(&form_,
                                 [&] { core_.ScrollTo(axis, scale_.ToLogical(info.nTrackPos)); });
    return;
  }
  static constexpr std::pair<WORD, TScrollStep> kSteps[] = {
      {SB_LINEUP, TScrollStep::LineBack}, {SB_LINEDOWN, TScrollStep::LineForward},
      {SB_PAGEUP, TScrollStep::PageBack}, {SB_PAGEDOWN, TScrollStep::PageForward},
      {SB_TOP, TScrollStep::Start},       {SB_BOTTOM, TScrollStep::End}};
  for (const auto& [native, step] : kSteps) {
    if (request == native) {
      forms::detail::DispatchEvent(&form_, [&] { core_.ScrollStep(axis, step); });
    }
  }
}

LRESULT CALLBACK FormWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* self = static_cast<FormWindow*>(create->lpCreateParams);
    self->handle_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->handle_ = nullptr;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  // No exception unwinds into Windows: a failure goes to the application's
  // report once the outermost message is handled, and Windows is answered 0.
  return forms::detail::GuardedDelivery(
      [&] { return self->HandleMessage(message, wParam, lParam); }, LRESULT{0});
}

}  // namespace forms::win32
