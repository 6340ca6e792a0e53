#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "Backend.h"
#include "forms/Application.h"
#include "forms/Form.h"

namespace forms::win32 {
namespace {

using forms::detail::TRect;
using forms::detail::TScrollAxis;
using forms::detail::TSize;

// A sizeable frame with title bar, system menu, minimise and maximise
// boxes. Scroll bars are added and removed as the controls need them.
constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// Pixels per click on a scroll bar's arrow.
constexpr int kLineStep = 8;
// How far from the client area's origin a child window may reach before it
// is clipped: well inside the 16 bits that window sizes and positions keep.
constexpr LONG kNativeReach = 30000;

// The form's background: a system colour's own brush, which follows the
// system's colour scheme, or a brush of its own for an RGB colour.
class FormBrush {
 public:
  void Set(TColor color) {
    color_ = color;
    if (IsSystemColor(color)) {
      owned_.reset();
      handle_ = GetSysColorBrush(SystemColorIndex(color));
    } else {
      owned_.reset(CreateSolidBrush(ToColorRef(color)));
      handle_ = owned_.get();
    }
  }

  [[nodiscard]] HBRUSH Handle() const { return handle_; }
  [[nodiscard]] COLORREF Color() const { return ToColorRef(color_); }

 private:
  TColor color_ = clBtnFace;
  UniqueBrush owned_;
  HBRUSH handle_ = GetSysColorBrush(COLOR_BTNFACE);
};

// Resets a flag on every way out of a scope.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;
  ~FlagScope() { flag_ = false; }

 private:
  bool& flag_;
};

// The state of one of the form's scroll bars, in pixels. Kept here rather
// than read back from the bar, whose notifications carry 16 bits only.
struct ScrollState {
  int Extent = 0;    // the controls' extent along the axis
  int Page = 0;      // the visible part of it
  int Position = 0;  // how far the controls are scrolled
  bool Visible = false;
  // What the native bar was last given. Every press changes the extent, and
  // telling a bar what it already shows costs a repaint of the frame.
  SCROLLINFO Applied{};
  bool AppliedVisible = false;
  bool Known = false;
};

// The form's top-level window. Its client area is the form's: the controls
// are its child windows, placed at their bounds less the scroll position.
class FormWindow final : public ClientArea {
 public:
  explicit FormWindow(TForm& form) : form_(form) {
    // The window procedure takes `handle_` from the first message on.
    CreateWindowExW(0, kFormWindowClass, L"", kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr),
                    this);
    if (handle_ == nullptr) {
      throw std::runtime_error("Windows could not create the form's window");
    }
  }

  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  ~FormWindow() {
    if (handle_ != nullptr) {
      DestroyWindow(handle_);
    }
  }

  [[nodiscard]] HWND Handle() const { return handle_; }

  void SetColor(TColor color) {
    brush_.Set(color);
    InvalidateRect(handle_, nullptr, TRUE);
  }

  void SetScrollExtent(TSize extent, bool autoScroll) {
    bars_[Index(TScrollAxis::Horizontal)].Extent = extent.Width;
    bars_[Index(TScrollAxis::Vertical)].Extent = extent.Height;
    autoScroll_ = autoScroll;
    UpdateScrollBars();
  }

  [[nodiscard]] const ScrollState& Bar(TScrollAxis axis) const { return bars_[Index(axis)]; }

  void SetScrollPosition(TScrollAxis axis, int position) {
    ScrollState& bar = bars_[Index(axis)];
    const int clamped = bar.Visible ? std::clamp(position, 0, MaxPosition(bar)) : 0;
    if (clamped == bar.Position) {
      return;
    }
    bar.Position = clamped;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    info.nPos = clamped;
    SetScrollInfo(handle_, NativeBar(axis), &info, TRUE);
    bar.Applied.nPos = clamped;
    PlaceChildren();
  }

  // ClientArea
  HWND CreateChild(const wchar_t* className, DWORD style, ChildControl& control) override {
    const int id = nextChildId_++;
    HWND child = CreateWindowExW(0, className, L"", style, 0, 0, 0, 0, handle_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
    if (child == nullptr) {
      throw std::runtime_error("Windows could not create a control");
    }
    try {
      children_.push_back({child, &control, {}});
    } catch (...) {
      DestroyWindow(child);
      throw;
    }
    return child;
  }

  void DestroyChild(HWND child) noexcept override {
    std::erase_if(children_, [child](const Child& entry) { return entry.Handle == child; });
    if (focus_ == child) {
      focus_ = nullptr;
    }
    DestroyWindow(child);
  }

  void PlaceChild(HWND child, const TRect& bounds) override {
    if (Child* entry = Find(child)) {
      entry->Bounds = bounds;
      Place(*entry);
    }
  }

  void RememberFocus(HWND child) noexcept override { focus_ = child; }

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_CLOSE:
        // Close box, system menu and Alt+F4 all end here.
        forms::detail::DispatchEvent(&form_, [this] { form_.Close(); });
        return 0;
      case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(handle_, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush_.Handle());
        return 1;
      }
      case WM_CTLCOLORSTATIC:
        if (const Child* entry = Find(reinterpret_cast<HWND>(lParam))) {
          const auto dc = reinterpret_cast<HDC>(wParam);
          SetTextColor(dc, entry->Control->TextColor());
          SetBkColor(dc, brush_.Color());
          return reinterpret_cast<LRESULT>(brush_.Handle());
        }
        break;
      case WM_CTLCOLORBTN:
        // The corners around a push button show the form's background.
        return reinterpret_cast<LRESULT>(brush_.Handle());
      case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (const Child* entry = Find(item->hwndItem)) {
          entry->Control->Draw(*item);
          return TRUE;
        }
        break;
      }
      case WM_COMMAND:
        if (const Child* entry = Find(reinterpret_cast<HWND>(lParam))) {
          entry->Control->Command(HIWORD(wParam));
          return 0;
        }
        break;
      case WM_SETFOCUS:
        // Activating the window focuses the window itself; the control that
        // had the focus before gets it back.
        if (focus_ != nullptr) {
          SetFocus(focus_);
        }
        return 0;
      case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) {
          UpdateScrollBars();
        }
        return 0;
      case WM_HSCROLL:
        Scroll(TScrollAxis::Horizontal, LOWORD(wParam));
        return 0;
      case WM_VSCROLL:
        Scroll(TScrollAxis::Vertical, LOWORD(wParam));
        return 0;
      case WM_MOUSEWHEEL: {
        // The wheel scrolls the controls up and down, or sideways when only
        // that bar shows or Shift is held.
        const bool sideways =
            !Bar(TScrollAxis::Vertical).Visible || (GET_KEYSTATE_WPARAM(wParam) & MK_SHIFT) != 0;
        Wheel(sideways ? TScrollAxis::Horizontal : TScrollAxis::Vertical,
              -GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
      }
      case WM_MOUSEHWHEEL:
        Wheel(TScrollAxis::Horizontal, GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
      default:
        break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
  }

  void Attach(HWND handle) { handle_ = handle; }
  void Detach() { handle_ = nullptr; }

 private:
  struct Child {
    HWND Handle;
    ChildControl* Control;
    TRect Bounds;
    RECT Placed{};  // where the native window stands now
    bool Known = false;
  };

  static constexpr std::size_t Index(TScrollAxis axis) {
    return axis == TScrollAxis::Horizontal ? 0 : 1;
  }
  static constexpr int NativeBar(TScrollAxis axis) {
    return axis == TScrollAxis::Horizontal ? SB_HORZ : SB_VERT;
  }
  static int MaxPosition(const ScrollState& bar) { return std::max(0, bar.Extent - bar.Page); }

  Child* Find(HWND handle) {
    const auto found =
        std::find_if(children_.begin(), children_.end(),
                     [handle](const Child& entry) { return entry.Handle == handle; });
    return found == children_.end() ? nullptr : &*found;
  }

  void Place(Child& child) {
    const ScrollState& horizontal = bars_[Index(TScrollAxis::Horizontal)];
    const ScrollState& vertical = bars_[Index(TScrollAxis::Vertical)];
    const RECT scrolled{child.Bounds.Left - horizontal.Position,
                        child.Bounds.Top - vertical.Position,
                        child.Bounds.Left - horizontal.Position + child.Bounds.Width,
                        child.Bounds.Top - vertical.Position + child.Bounds.Height};
    RECT native = scrolled;
    if (child.Control->ClipsToClient() || std::min(scrolled.left, scrolled.top) < -kNativeReach ||
        std::max(scrolled.right, scrolled.bottom) > kNativeReach) {
      RECT client{};
      GetClientRect(handle_, &client);
      if (!IntersectRect(&native, &scrolled, &client)) {
        native = {};  // out of sight altogether
      }
    }
    child.Control->Placed({scrolled.left - native.left, scrolled.top - native.top});
    // A press moves and widens only the labels that changed; the others
    // are not asked to move to where they are.
    if (child.Known && EqualRect(&child.Placed, &native) != FALSE) {
      return;
    }
    child.Placed = native;
    child.Known = true;
    SetWindowPos(child.Handle, nullptr, native.left, native.top, native.right - native.left,
                 native.bottom - native.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }

  void PlaceChildren() {
    for (Child& child : children_) {
      Place(child);
    }
  }

  // Shows a bar along each axis whose extent passes the client area, and
  // sizes the bars to it. A bar that shows takes room from the other axis,
  // which may then need its bar as well.
  void UpdateScrollBars() {
    if (updating_ || handle_ == nullptr || IsIconic(handle_)) {
      return;
    }
    const FlagScope updating(updating_);
    RECT client{};
    GetClientRect(handle_, &client);
    const auto style = static_cast<DWORD>(GetWindowLongW(handle_, GWL_STYLE));
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
    const int width = client.right + ((style & WS_VSCROLL) != 0 ? barWidth : 0);
    const int height = client.bottom + ((style & WS_HSCROLL) != 0 ? barHeight : 0);
    const ScrollState& horizontal = bars_[Index(TScrollAxis::Horizontal)];
    const ScrollState& vertical = bars_[Index(TScrollAxis::Vertical)];
    bool needHorizontal = autoScroll_ && horizontal.Extent > width;
    bool needVertical = autoScroll_ && vertical.Extent > height;
    if (needHorizontal && !needVertical) {
      needVertical = autoScroll_ && vertical.Extent > height - barHeight;
    }
    if (needVertical && !needHorizontal) {
      needHorizontal = autoScroll_ && horizontal.Extent > width - barWidth;
    }
    ApplyBar(TScrollAxis::Horizontal, needHorizontal, width - (needVertical ? barWidth : 0));
    ApplyBar(TScrollAxis::Vertical, needVertical, height - (needHorizontal ? barHeight : 0));
    PlaceChildren();
  }

  void ApplyBar(TScrollAxis axis, bool visible, int page) {
    ScrollState& bar = bars_[Index(axis)];
    bar.Visible = visible;
    bar.Page = std::max(0, page);
    bar.Position = visible ? std::clamp(bar.Position, 0, MaxPosition(bar)) : 0;
    // The range is a 32-bit value: a very long label is scrolled to its end.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = visible ? bar.Extent - 1 : 0;
    info.nPage = visible ? static_cast<UINT>(bar.Page) : 0U;
    info.nPos = bar.Position;
    const bool same = bar.Known && bar.Applied.nMax == info.nMax &&
                      bar.Applied.nPage == info.nPage && bar.Applied.nPos == info.nPos;
    if (!same) {
      // The frame is repainted once the press is over, not at each label
      // that changed the range.
      SetScrollInfo(handle_, NativeBar(axis), &info, FALSE);
      RedrawWindow(handle_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      bar.Applied = info;
    }
    if (!bar.Known || bar.AppliedVisible != visible) {
      ShowScrollBar(handle_, NativeBar(axis), visible ? TRUE : FALSE);
      bar.AppliedVisible = visible;
    }
    bar.Known = true;
  }

  void Scroll(TScrollAxis axis, WORD request) {
    const ScrollState& bar = Bar(axis);
    int position = bar.Position;
    switch (request) {
      case SB_LINEUP:
        position -= kLineStep;
        break;
      case SB_LINEDOWN:
        position += kLineStep;
        break;
      case SB_PAGEUP:
        position -= bar.Page;
        break;
      case SB_PAGEDOWN:
        position += bar.Page;
        break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: {
        // The message's own position has 16 bits; the bar knows all 32.
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(handle_, NativeBar(axis), &info);
        position = info.nTrackPos;
        break;
      }
      case SB_TOP:
        position = 0;
        break;
      case SB_BOTTOM:
        position = MaxPosition(bar);
        break;
      default:
        return;
    }
    SetScrollPosition(axis, position);
  }

  void Wheel(TScrollAxis axis, int delta) {
    const ScrollState& bar = Bar(axis);
    if (!bar.Visible) {
      return;
    }
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    const int step =
        MulDiv(delta, static_cast<int>(std::min(lines, 100U)) * kLineStep, WHEEL_DELTA);
    SetScrollPosition(axis, bar.Position + step);
  }

  TForm& form_;
  HWND handle_ = nullptr;
  FormBrush brush_;
  std::vector<Child> children_;
  int nextChildId_ = 1;
  HWND focus_ = nullptr;
  std::array<ScrollState, 2> bars_{};
  bool autoScroll_ = true;
  bool updating_ = false;
};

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

  [[nodiscard]] TSize ClientSize() const override {
    RECT client{};
    GetClientRect(window_.Handle(), &client);
    return {client.right, client.bottom};
  }

  void SetScrollExtent(TSize extent, bool autoScroll) override {
    window_.SetScrollExtent(extent, autoScroll);
  }

  [[nodiscard]] bool ScrollBarVisible(TScrollAxis axis) const override {
    const auto style = static_cast<DWORD>(GetWindowLongW(window_.Handle(), GWL_STYLE));
    return (style & (axis == TScrollAxis::Horizontal ? WS_HSCROLL : WS_VSCROLL)) != 0;
  }

  [[nodiscard]] int ScrollPosition(TScrollAxis axis) const override {
    return window_.Bar(axis).Position;
  }

  void SetScrollPosition(TScrollAxis axis, int position) override {
    window_.SetScrollPosition(axis, position);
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

LRESULT CALLBACK FormWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* self = static_cast<FormWindow*>(create->lpCreateParams);
    self->Attach(window);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->Detach();
    return DefWindowProcW(window, message, wParam, lParam);
  }
  // No exception unwinds into Windows: what the form's own code throws is
  // reported like one from an event handler.
  try {
    return self->HandleMessage(message, wParam, lParam);
  } catch (...) {
    Application->HandleException(nullptr);
    return 0;
  }
}

}  // namespace forms::win32
