#pragma once

// Shared by the Win32 back end's files; nothing outside forms/win32 includes
// it.

#include <windows.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "Peers.h"
#include "forms/Graphics.h"

namespace forms::win32 {

class DpiScale;

// ---------------------------------------------------------------------------
// Text: the layer speaks UTF-8, Windows' wide-character API UTF-16.

[[nodiscard]] inline std::wstring ToWide(std::string_view utf8) {
  if (utf8.empty()) {
    return {};
  }
  if (utf8.size() > static_cast<std::size_t>(INT_MAX)) {
    throw std::length_error("a text is too long for Windows");
  }
  const int length = static_cast<int>(utf8.size());
  const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), needed);
  return wide;
}

[[nodiscard]] inline std::string ToUtf8(std::wstring_view wide) {
  if (wide.empty()) {
    return {};
  }
  if (wide.size() > static_cast<std::size_t>(INT_MAX)) {
    throw std::length_error("a text is too long for Windows");
  }
  const int length = static_cast<int>(wide.size());
  const int needed =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), needed, nullptr, nullptr);
  return utf8;
}

// The text a window keeps, such as a button's caption.
[[nodiscard]] inline std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// ---------------------------------------------------------------------------
// Owners of Windows handles.

struct GdiObjectDeleter {
  void operator()(HGDIOBJ object) const noexcept { DeleteObject(object); }
};
using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
using UniqueBrush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiObjectDeleter>;

struct WindowDeleter {
  void operator()(HWND window) const noexcept { DestroyWindow(window); }
};
using UniqueWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDeleter>;

// A memory device context like the screen's: text measures there as it
// draws on the screen, and no window's context is fetched for it (which
// costs a round trip to the window system on every press).
class MeasuringContext {
 public:
  explicit MeasuringContext(HFONT font)
      : dc_(CreateCompatibleDC(nullptr)), previous_(SelectObject(dc_, font)) {}
  MeasuringContext(const MeasuringContext&) = delete;
  MeasuringContext& operator=(const MeasuringContext&) = delete;
  ~MeasuringContext() {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }

  [[nodiscard]] HDC Handle() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// ---------------------------------------------------------------------------
// Colours and fonts (Graphics.cpp).

[[nodiscard]] COLORREF ToColorRef(TColor color);
// `font` as a GDI font: face name, character set, height and style.
[[nodiscard]] UniqueFont CreateNativeFont(const TFont& font);
// The advance width of `text` on one line in `font`, and the font's cell
// height, as `window`'s device context measures them.
[[nodiscard]] forms::detail::TSize MeasureText(HFONT font, std::wstring_view text);

// ---------------------------------------------------------------------------
// The form's client area and the native controls on it.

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
  // The form moved to a screen of another pixel density: fonts are made
  // again at the new one.
  virtual void DensityChanged() {}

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

// A control's font: the GDI font, owned, and the colour to draw text in.
// The font's height is logical; the GDI font is made at the device's.
class ControlFont {
 public:
  // Hands the new font to `window` before the old one goes.
  void Apply(HWND window, const TFont& font, int pixelsPerInch) {
    TFont device = font;
    device.Height = MulDiv(font.Height, pixelsPerInch, 96);
    UniqueFont created = CreateNativeFont(device);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(created.get()), TRUE);
    font_ = std::move(created);
    logical_ = font;
    color_ = ToColorRef(font.Color);
  }
  // The same font at another density.
  void Rescale(HWND window, int pixelsPerInch) { Apply(window, logical_, pixelsPerInch); }

  [[nodiscard]] HFONT Handle() const { return font_.get(); }
  [[nodiscard]] COLORREF Color() const { return color_; }

 private:
  UniqueFont font_;
  TFont logical_;
  COLORREF color_ = 0;
};

std::unique_ptr<forms::detail::ControlPeer> CreateLabelPeer(ClientArea& area);
std::unique_ptr<forms::detail::ButtonPeer> CreateButtonPeer(TButton& button, ClientArea& area);
std::unique_ptr<forms::detail::FormPeer> CreateFormPeer(TForm& form);

// Every window procedure of the layer handles its message through the
// event guard, so that no exception unwinds into Windows: a failure goes to
// the application's report once the outermost message is handled, and
// Windows is answered 0.
template <class Handle>
LRESULT GuardedMessage(const Handle& handle) noexcept {
  return forms::detail::GuardedDelivery(handle, LRESULT{0});
}

// The window class of forms, registered by the application peer; its
// window procedure is in FormWindow.cpp.
inline constexpr const wchar_t* kFormWindowClass = L"FormsLayerForm";
[[nodiscard]] LRESULT CALLBACK FormWindowProc(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam);

}  // namespace forms::win32
