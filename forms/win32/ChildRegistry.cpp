#include "ChildRegistry.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "Contrast.h"

namespace forms::win32 {

namespace {

// How far from the client area's origin a child window may reach before it
// is clipped: well inside the 16 bits that window sizes and positions keep.
constexpr LONG kNativeReach = 30000;

}  // namespace

void ChildRegistry::Register(HWND child, ChildControl& control) {
  const bool known = std::any_of(children_.begin(), children_.end(),
                                 [child](const Child& entry) { return entry.Handle == child; });
  if (known) {
    throw std::logic_error("a child window was registered twice");
  }
  children_.push_back({child, &control, {}});
}

void ChildRegistry::Unregister(HWND child) noexcept {
  std::erase_if(children_, [child](const Child& entry) { return entry.Handle == child; });
}

ChildRegistry::Child& ChildRegistry::Find(HWND handle, const char* message) {
  const auto found = std::find_if(children_.begin(), children_.end(),
                                  [handle](const Child& entry) { return entry.Handle == handle; });
  if (found == children_.end()) {
    throw std::logic_error(std::string("the form got ") + message +
                           " from a window that is none of its controls");
  }
  return *found;
}

bool ChildRegistry::Forward(UINT message, WPARAM wParam, LPARAM lParam, HBRUSH background,
                            COLORREF backgroundColor, COLORREF schemeText, LRESULT& result) {
  switch (message) {
    case WM_COMMAND: {
      // Menus and accelerators send no window; the form has neither.
      const auto sender = reinterpret_cast<HWND>(lParam);
      if (sender == nullptr) {
        return false;
      }
      Find(sender, "WM_COMMAND").Control->Command(HIWORD(wParam));
      result = 0;
      return true;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      Find(item->hwndItem, "WM_DRAWITEM").Control->Draw(*item);
      result = TRUE;
      return true;
    }
    case WM_CTLCOLORSTATIC: {
      const Child& child = Find(reinterpret_cast<HWND>(lParam), "WM_CTLCOLORSTATIC");
      const auto dc = reinterpret_cast<HDC>(wParam);
      // The control's own colour while it reads well on the form,
      // otherwise the scheme's text colour for the form's surface.
      SetTextColor(dc, static_cast<COLORREF>(forms::detail::ReadableTextColor(
                           static_cast<TColor>(child.Control->TextColor()),
                           static_cast<TColor>(backgroundColor), static_cast<TColor>(schemeText))));
      SetBkColor(dc, backgroundColor);
      result = reinterpret_cast<LRESULT>(background);
      return true;
    }
    default:
      return false;
  }
}

void ChildRegistry::Place(HWND child, const forms::detail::TRect& bounds, const DpiScale& scale,
                          POINT scroll, const RECT& client) {
  Child& entry = Find(child, "a placement");
  entry.Bounds = bounds;
  Place(entry, scale, scroll, client);
}

void ChildRegistry::PlaceAll(const DpiScale& scale, POINT scroll, const RECT& client) {
  for (Child& child : children_) {
    Place(child, scale, scroll, client);
  }
}

void ChildRegistry::Place(Child& child, const DpiScale& scale, POINT scroll, const RECT& client) {
  const RECT device = ToRECT(scale.ToToolkit(child.Bounds));
  const RECT scrolled{device.left - scroll.x, device.top - scroll.y, device.right - scroll.x,
                      device.bottom - scroll.y};
  RECT native = scrolled;
  if (child.Control->ClipsToClient() || std::min(scrolled.left, scrolled.top) < -kNativeReach ||
      std::max(scrolled.right, scrolled.bottom) > kNativeReach) {
    if (IntersectRect(&native, &scrolled, &client) == FALSE) {
      native = {};  // out of sight altogether
    }
  }
  child.Control->Placed({scrolled.left - native.left, scrolled.top - native.top});
  // A press moves and widens only the labels that changed; the others are
  // not asked to move to where they are.
  if (child.Known && EqualRect(&child.Placed, &native) != FALSE) {
    return;
  }
  child.Placed = native;
  child.Known = true;
  SetWindowPos(child.Handle, nullptr, native.left, native.top, native.right - native.left,
               native.bottom - native.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace forms::win32
