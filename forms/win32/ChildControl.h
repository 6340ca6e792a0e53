#pragma once

// The form's client area and the native controls on it: what each asks of
// the other.

#include <windows.h>

#include "Geometry.h"

namespace forms::win32 {

class DpiScale;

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

// What a control needs of the form it sits on (FormWindow.cpp).
class ClientArea {
 public:
  // Creates a child window and registers it for placement and for the
  // notifications it sends.
  [[nodiscard]] virtual HWND CreateChild(const wchar_t* className, DWORD style,
                                         ChildControl& control) = 0;
  virtual void DestroyChild(HWND child) noexcept = 0;
  // Places `child` at `bounds` in the scrollable area: on the window, that
  // is the bounds less the scroll position. Windows keeps window sizes and
  // positions to 16 bits, so a child that reaches far past the window is
  // clipped to what is visible of it.
  virtual void PlaceChild(HWND child, const forms::detail::TRect& bounds) = 0;
  // How the form's logical pixels map to its screen's device pixels.
  [[nodiscard]] virtual const DpiScale& Scale() const = 0;

 protected:
  ClientArea() = default;
  ClientArea(const ClientArea&) = default;
  ClientArea& operator=(const ClientArea&) = default;
  ~ClientArea() = default;
};

// A native control window on a form, destroyed with its owner.
class ChildWindow {
 public:
  ChildWindow(ClientArea& area, const wchar_t* className, DWORD style, ChildControl& control)
      : area_(area), handle_(area.CreateChild(className, style, control)) {}
  ChildWindow(const ChildWindow&) = delete;
  ChildWindow& operator=(const ChildWindow&) = delete;
  ~ChildWindow() { area_.DestroyChild(handle_); }

  [[nodiscard]] HWND Handle() const { return handle_; }
  [[nodiscard]] ClientArea& Area() const { return area_; }
  void SetBounds(const forms::detail::TRect& bounds) { area_.PlaceChild(handle_, bounds); }

 private:
  ClientArea& area_;
  HWND handle_;
};

}  // namespace forms::win32
