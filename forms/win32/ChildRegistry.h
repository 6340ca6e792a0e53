#pragma once

// The form's child windows: which control each one belongs to, where it
// stands, and the notifications it sends its parent, forwarded to it.

#include <vector>

#include "ChildControl.h"
#include "Dpi.h"

namespace forms::win32 {

class ChildRegistry {
 public:
  // Register and Unregister come in pairs; registering a window twice is an
  // error of the layer and throws.
  void Register(HWND child, ChildControl& control);
  void Unregister(HWND child) noexcept;

  // Hands a notification that a child sent its parent (WM_COMMAND,
  // WM_DRAWITEM, WM_CTLCOLORSTATIC) to its control, a static's text on the
  // form's `background` of `backgroundColor`, for which the scheme's text
  // colour is `schemeText`. False for other messages. A notification from a window that is not
  // registered is an error of the layer and throws std::logic_error.
  bool Forward(UINT message, WPARAM wParam, LPARAM lParam, HBRUSH background,
               COLORREF backgroundColor, COLORREF schemeText, LRESULT& result);

  // Places a child at `bounds` (logical pixels) in the scrollable area,
  // `scale` mapping them to the device's, `scroll` being the scroll position
  // and `client` the visible client area (both in device pixels); PlaceAll
  // places every child again, after a scroll, a resize or a change of
  // density. A window is moved only when it is to stand elsewhere.
  void Place(HWND child, const forms::detail::TRect& bounds, const DpiScale& scale, POINT scroll,
             const RECT& client);
  void PlaceAll(const DpiScale& scale, POINT scroll, const RECT& client);

 private:
  struct Child {
    HWND Handle;
    ChildControl* Control;
    forms::detail::TRect Bounds;
    RECT Placed{};  // where the native window stands now
    bool Known = false;
  };

  [[nodiscard]] Child& Find(HWND handle, const char* message);
  static void Place(Child& child, const DpiScale& scale, POINT scroll, const RECT& client);

  std::vector<Child> children_;
};

}  // namespace forms::win32
