#pragma once

#include "Unicode.h"  // windows.h, which commctrl.h needs first

#include <commctrl.h>

#include <optional>

#include "Dpi.h"
#include "Geometry.h"
#include "Graphics.h"

namespace forms::win32 {

class FormWindow;

// What the form asks of a control that sits on it.
class ChildControl {
 public:
  // A WM_COMMAND notification the control sent its parent.
  virtual void Command(WORD notification) { (void)notification; }
  // Paints an owner-drawn control (WM_DRAWITEM).
  virtual void Draw(const DRAWITEMSTRUCT& item) { (void)item; }
  // Sees each message to the control's window before the window's class.
  virtual LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefSubclassProc(window, message, wParam, lParam);
  }

 protected:
  ~ChildControl() = default;
};

// A control's native window; its messages go to the control first. It stands
// at the bounds less the scroll position, clipped to the client area where it
// would reach past the 16 bits Windows keeps window positions and sizes in.
class ChildWindow {
 public:
  // ToClient: always clipped, for a control drawn from Origin(): its window
  // keeps its size as its text grows past the client area; a press moves none.
  enum class Clipping { FarOnly, ToClient };

  ChildWindow(FormWindow& form, const wchar_t* className, DWORD style, ChildControl& control,
              Clipping clipping = Clipping::FarOnly);
  ChildWindow(const ChildWindow&) = delete;
  ChildWindow& operator=(const ChildWindow&) = delete;
  ~ChildWindow();

  // The control window `window` of `form`; null if none (or being destroyed).
  [[nodiscard]] static ChildWindow* Find(HWND form, HWND window) noexcept;
  // As Find, but none is the layer's error: std::logic_error naming `message`.
  [[nodiscard]] static ChildWindow& Of(HWND form, HWND window, const char* message);

  [[nodiscard]] HWND Handle() const { return handle_; }
  [[nodiscard]] ChildControl& Control() const { return control_; }
  [[nodiscard]] const DpiScale& Scale() const;
  // Where the control's top-left corner lies in its window: (0, 0), or left
  // of and above it where the window is clipped to its visible part.
  [[nodiscard]] POINT Origin() const { return origin_; }
  // Hands the window `font` at the form's density before the old one goes;
  // the font's colour is the text's.
  void SetFont(const TFont& font);
  [[nodiscard]] HFONT Font() const { return font_.get(); }
  [[nodiscard]] COLORREF TextColor() const { return textColor_; }

  void SetBounds(const forms::detail::TRect& bounds);
  // Stands again at the form's scroll position, client area and density,
  // moving only when that is elsewhere (a press moves only changed labels).
  void Place();

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                               DWORD_PTR data);

  FormWindow& form_;
  ChildControl& control_;
  const Clipping clipping_;
  // The font outlives the window that draws with it.
  UniqueFont font_;
  COLORREF textColor_ = 0;
  HWND handle_;
  forms::detail::TRect bounds_{};
  POINT origin_{};
  std::optional<RECT> placed_;  // where the native window stands now
};

}  // namespace forms::win32
