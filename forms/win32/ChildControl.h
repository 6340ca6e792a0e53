#pragma once

// What the form asks of the native controls on its client area.

#include <windows.h>

namespace forms::win32 {

// What the form asks of a control that sits on it (ChildRegistry.cpp
// forwards the notifications a control sends its parent here).
class ChildControl {
 public:
  // A WM_COMMAND notification the control sent its parent.
  virtual void Command(WORD notification) = 0;
  [[nodiscard]] virtual COLORREF TextColor() const = 0;
  // Where the control's top-left corner lies in its native window: (0, 0),
  // or left of and above it where the form clipped the window to its
  // visible part.
  virtual void Placed(POINT origin) noexcept { (void)origin; }
  // True for a control that draws itself from its origin and may be cut to
  // the part of it that shows: its window then keeps its size while its
  // text grows past the client area, and the press moves no window.
  [[nodiscard]] virtual bool ClipsToClient() const noexcept { return false; }
  // Paints an owner-drawn control.
  virtual void Draw(const DRAWITEMSTRUCT& item) { (void)item; }

 protected:
  ChildControl() = default;
  ChildControl(const ChildControl&) = default;
  ChildControl& operator=(const ChildControl&) = default;
  ~ChildControl() = default;
};

}  // namespace forms::win32
