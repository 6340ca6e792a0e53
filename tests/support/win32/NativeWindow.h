#pragma once

// Looks at the main window the way Windows itself sees it: top-level and
// child windows, their classes, texts, styles and fonts.

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class TControl;

namespace win32_test {

[[nodiscard]] std::wstring Wide(const std::string& utf8);
[[nodiscard]] std::string Narrow(const std::wstring& wide);

// The native window of a form's control.
[[nodiscard]] HWND HandleOf(const TControl& control);

struct NativeChild {
  HWND Handle = nullptr;
  std::wstring ClassName;
  std::wstring Text;
};

[[nodiscard]] std::wstring WindowText(HWND window);
[[nodiscard]] std::wstring ClassName(HWND window);
[[nodiscard]] DWORD Style(HWND window);

// The visible top-level window of this thread with this title, or null.
[[nodiscard]] HWND FindThreadWindow(const std::wstring& title);
// The child windows of `parent`, topmost (first created) first.
[[nodiscard]] std::vector<NativeChild> Children(HWND parent);
// The child whose text starts with `prefix`, or null.
[[nodiscard]] HWND ChildByTextPrefix(HWND parent, const std::wstring& prefix);

// `child`'s rectangle in its parent's client coordinates.
[[nodiscard]] RECT RectInParent(HWND child);
[[nodiscard]] LOGFONTW FontOf(HWND window);

// The pixels of `area` of `window`'s client area as they are on the screen,
// row by row, after the window has painted what was pending.
[[nodiscard]] std::vector<COLORREF> Pixels(HWND window, const RECT& area);

// A picture of pixels, row by row, top row first, each 0x00RRGGBB.
struct Picture {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
};

// `window`'s client area as the screen shows it, once every window has
// painted what was pending: what the user sees, stale parts included.
[[nodiscard]] Picture ShownPicture(HWND window);
// What `window` paints of its client area when asked to print it into a
// bitmap of its own (WM_PRINTCLIENT), whatever the screen shows.
[[nodiscard]] Picture PrintedPicture(HWND window);

// Where text shows in a picture of one line of it: the columns [Left,
// Right) that hold ink, pixels that stand out from the picture's most
// common colour (its background), and the contrast ratio of the ink that
// stands out most (1 when there is none, 21 for black on white).
struct Ink {
  int Left = 0;
  int Right = 0;
  double Contrast = 1;
};
[[nodiscard]] Ink InkOf(const Picture& picture);

// The advance width of `text` on one line in `control`'s font, and that
// font's average character width.
[[nodiscard]] int TextWidth(HWND control, const std::wstring& text);
[[nodiscard]] int AverageCharacterWidth(HWND control);
// The height of a line in `control`'s font.
[[nodiscard]] int LineHeight(HWND control);

// Dispatches this thread's messages for a while, so that what was posted
// has arrived and the window manager has answered.
void Pump(std::chrono::milliseconds duration = std::chrono::milliseconds(100));

// Sends a key to the window with the keyboard focus as the keyboard does:
// a press, then a release, then waits for them to be handled.
// `extended` marks a key of the extended set, such as the keypad's Enter.
void PressKey(WORD virtualKey, bool extended = false);
// Clicks the left mouse button in the middle of `window`.
void ClickMouse(HWND window);

}  // namespace win32_test
