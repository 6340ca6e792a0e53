/*
 * Keeps a native control on the form and places it by the form's density, scroll position and
 * client area. SetBounds stores logical bounds and Place works out the device rectangle from them,
 * so the form calls Place alone after a scroll or resize. Messages to the control pass through
 * Proc to its ChildControl; notifications arriving at the form are traced back by Find through the
 * pointer in the window's user data.
 */
#include "ChildWindow.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "EventDelivery.h"
#include "FormWindow.h"

namespace forms::win32 {

namespace {

// How far from the client area's origin a child window may reach unclipped:
// well inside 16 bits.
constexpr LONG kNativeReach = 30000;
constexpr UINT_PTR kSubclassId = 1;

}  // namespace

// The subclass is installed only after CreateWindowExW returns, so messages sent during creation
// reach the window class alone.
ChildWindow::ChildWindow(FormWindow& form, const wchar_t* className, DWORD style,
                         ChildControl& control, Clipping clipping)
    : form_(form),
      control_(control),
      clipping_(clipping),
      handle_(CreateWindowExW(0, className, L"", style, 0, 0, 0, 0, form.Handle(), nullptr,
                              GetModuleHandleW(nullptr), nullptr)) {
  if (handle_ == nullptr) {
    throw std::runtime_error("Windows could not create a control");
  }
  SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  if (SetWindowSubclass(handle_, &ChildWindow::Proc, kSubclassId,
                        reinterpret_cast<DWORD_PTR>(this)) == FALSE) {
    // The destructor does not run when the constructor throws, so the window is destroyed here.
    DestroyWindow(handle_);
    throw std::runtime_error("Windows could not take a control's messages");
  }
}

ChildWindow::~ChildWindow() {
  // The messages of the window's destruction go to its class alone.
  RemoveWindowSubclass(handle_, &ChildWindow::Proc, kSubclassId);
  // Cleared before DestroyWindow, so that Find yields null for this window while it is being
  // destroyed.
  SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
  DestroyWindow(handle_);
}

ChildWindow* ChildWindow::Find(HWND form, HWND window) noexcept {
  // The parent is checked first because only a direct child's user data is read as a ChildWindow
  // pointer.
  return GetParent(window) == form
             ? reinterpret_cast<ChildWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA))
             : nullptr;
}

ChildWindow& ChildWindow::Of(HWND form, HWND window, const char* message) {
  ChildWindow* child = Find(form, window);
  if (child == nullptr) {
    throw std::logic_error(std::string("the form got ") + message +
                           " from a window that is none of its controls");
  }
  return *child;
}

const DpiScale& ChildWindow::Scale() const { return form_.Scale(); }

void ChildWindow::SetFont(const TFont& font) {
  TFont device = font;
  device.Height = Scale().FontToToolkit(font.Height);
  UniqueFont created = CreateNativeFont(device);
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(created.get()), TRUE);
  font_ = std::move(created);
  textColor_ = ToColorRef(font.Color);
}

void ChildWindow::SetBounds(const forms::detail::TRect& bounds) {
  bounds_ = bounds;
  Place();
}

void ChildWindow::Place() {
  const RECT device = ToRECT(form_.Scale().ToToolkit(bounds_));
  const POINT scroll = form_.DeviceScroll();
  const RECT scrolled{device.left - scroll.x, device.top - scroll.y, device.right - scroll.x,
                      device.bottom - scroll.y};
  RECT native = scrolled;
  if (clipping_ == Clipping::ToClient || std::min(scrolled.left, scrolled.top) < -kNativeReach ||
      std::max(scrolled.right, scrolled.bottom) > kNativeReach) {
    const RECT client = form_.ClientRect();
    if (IntersectRect(&native, &scrolled, &client) == FALSE) {
      native = {};  // out of sight altogether
    }
  }
  // With a client area starting at 0, a control scrolled to run from -20 to 30 gets a window from
  // 0 to 30 and an origin of -20.
  const POINT origin{scrolled.left - native.left, scrolled.top - native.top};
  // A control wider than a 500 pixel client area fills 0 to 500 both before and after a scroll
  // from -100 to -200. Its window does not move then, so the changed origin alone must trigger the
  // repaint.
  if (origin.x != origin_.x || origin.y != origin_.y) {
    origin_ = origin;
    InvalidateRect(handle_, nullptr, TRUE);
  }
  // Empty until the first placement, which therefore goes through to SetWindowPos even for an
  // empty rectangle.
  if (placed_ && EqualRect(&*placed_, &native) != FALSE) {
    return;
  }
  placed_ = native;
  SetWindowPos(handle_, nullptr, native.left, native.top, native.right - native.left,
               native.bottom - native.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK ChildWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR /*id*/, DWORD_PTR data) {
  auto& self = *reinterpret_cast<ChildWindow*>(data);
  // An exception must not unwind into Windows; a message whose handler throws is answered with 0.
  return forms::detail::GuardedDelivery(
      [&] { return self.control_.Handle(window, message, wParam, lParam); }, LRESULT{0});
}

}  // namespace forms::win32
