/*
 * Reads text, styles, geometry, fonts and pixels of native windows through Win32 and GDI, and
 * drives windows with posted key and mouse messages. Window searches pass a local result object to
 * an enumeration callback as its LPARAM. The picture functions share one painter that lets a
 * callback draw into an off-screen bitmap and copies the pixels out; ink measurement then works on
 * that copy alone. Text measurements likewise run inside a helper that selects the control's font.
 * Simulated input takes effect only once messages are pumped, so the input functions end by
 * pumping.
 */
#include "NativeWindow.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <thread>

#include "forms/Application.h"

namespace win32_test {

std::wstring Wide(const std::string& utf8) {
  // The first call only counts. With an explicit size no terminator is counted, and an empty
  // string gives 0 and so an empty result.
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

std::string Narrow(const std::wstring& wide) {
  // The count is in bytes, not characters: L"Всего:" is 6 wide characters but 11 bytes.
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length,
                      nullptr, nullptr);
  return utf8;
}

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  // The buffer had room for a terminator, and the reported length may exceed the real one, so the
  // copied count decides the final size.
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

std::wstring ClassName(HWND window) {
  wchar_t name[256] = {};
  const int length = GetClassNameW(window, name, 256);
  return {name, static_cast<std::size_t>(length)};
}

DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }

namespace {

// Carries the wanted title in and the match out; the title is only pointed to, so it must outlive
// the enumeration.
struct TitleSearch {
  const std::wstring* Title;
  HWND Found;
};

BOOL CALLBACK MatchTitle(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<TitleSearch*>(data);
  if (IsWindowVisible(window) && WindowText(window) == *search->Title) {
    search->Found = window;
    // FALSE ends the enumeration, so the first visible match wins.
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM data) {
  reinterpret_cast<std::vector<NativeChild>*>(data)->push_back(
      {window, ClassName(window), WindowText(window)});
  return TRUE;
}

}  // namespace

HWND FindThreadWindow(const std::wstring& title) {
  TitleSearch search{&title, nullptr};
  // The return value is no use here: it is FALSE also when the callback stops at a match. Found
  // stays null if nothing matched.
  EnumThreadWindows(GetCurrentThreadId(), &MatchTitle, reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

std::vector<NativeChild> Children(HWND parent) {
  std::vector<NativeChild> children;
  // EnumChildWindows descends into children of children, so deeper windows are listed too.
  EnumChildWindows(parent, &CollectChild, reinterpret_cast<LPARAM>(&children));
  return children;
}

HWND ChildByTextPrefix(HWND parent, const std::wstring& prefix) {
  for (const NativeChild& child : Children(parent)) {
    if (child.Text.starts_with(prefix)) {
      return child.Handle;
    }
  }
  return nullptr;
}

RECT RectInParent(HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  // Treats the RECT as two points, its top left and bottom right corners, and maps them from
  // screen coordinates (the null window).
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

LOGFONTW FontOf(HWND window) {
  LOGFONTW font{};
  const auto handle = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  // A control that was never given a font answers null, for the system font; the result then stays
  // all zero.
  if (handle != nullptr) {
    GetObjectW(handle, sizeof font, &font);
  }
  return font;
}

namespace {

// Draws into a 32-bit top-down DIB of `width` by `height` through `paint`
// and returns its pixels.
template <class Paint>
Picture Painted(int width, int height, const Paint& paint) {
  // Negative sizes count as 0, and an empty picture returns before any GDI object is made, without
  // calling the painter.
  Picture picture{std::max(width, 0), std::max(height, 0), {}};
  if (picture.Width == 0 || picture.Height == 0) {
    return picture;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = picture.Width;
  info.bmiHeader.biHeight = -picture.Height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ previous = SelectObject(memory, bitmap);
  paint(memory);
  // GDI may batch drawing calls, so they must be flushed before the bitmap's memory is read
  // directly.
  GdiFlush();
  // The top byte of a 32-bit BI_RGB pixel is no colour: wine 10 leaves it
  // 0xff after some copies from the screen and 0 after others.
  const auto* first = static_cast<const std::uint32_t*>(bits);
  // Rows of 32-bit pixels need no padding, so the whole bitmap reads as one run of width times
  // height values.
  const std::size_t count =
      static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height);
  picture.Pixels.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    picture.Pixels.push_back(first[i] & 0x00ffffffu);
  }
  // The bitmap must leave the device context before it can be deleted, and deleting it frees the
  // pixel memory, so the copy above comes first.
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  return picture;
}

// WCAG 2's relative luminance of a 0x00RRGGBB pixel.
double Luminance(std::uint32_t pixel) {
  const auto channel = [](std::uint32_t value) {
    const double c = static_cast<double>(value & 0xFFU) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(pixel >> 16) + 0.7152 * channel(pixel >> 8) + 0.0722 * channel(pixel);
}

double Contrast(std::uint32_t first, std::uint32_t second) {
  const double a = Luminance(first);
  const double b = Luminance(second);
  // The order of the arguments does not matter: black and white give 1.05 / 0.05 = 21 either way,
  // equal colours give 1.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace

Picture ShownPicture(HWND window) {
  // Updates from the root window down without invalidating anything, so only areas already pending
  // are repainted and stale pixels stay visible to the test.
  RedrawWindow(GetAncestor(window, GA_ROOT), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT client{};
  GetClientRect(window, &client);
  return Painted(client.right, client.bottom, [&](HDC memory) {
    HDC screen = GetDC(window);
    BitBlt(memory, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
    ReleaseDC(window, screen);
  });
}

std::vector<COLORREF> Pixels(HWND window, const RECT& area) {
  // Updates this window and its children only, not the whole tree from the root.
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  const Picture picture = Painted(area.right - area.left, area.bottom - area.top, [&](HDC memory) {
    HDC screen = GetDC(window);
    BitBlt(memory, 0, 0, area.right - area.left, area.bottom - area.top, screen, area.left,
           area.top, SRCCOPY);
    ReleaseDC(window, screen);
  });
  return {picture.Pixels.begin(), picture.Pixels.end()};
}

Picture PrintedPicture(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  // Nothing is updated first, as the window draws straight into the bitmap; PRF_ERASEBKGND has it
  // fill its background as well.
  return Painted(client.right, client.bottom, [&](HDC memory) {
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory),
                 PRF_CLIENT | PRF_ERASEBKGND);
  });
}

Ink InkOf(const Picture& picture) {
  std::map<std::uint32_t, int> counts;
  for (const std::uint32_t pixel : picture.Pixels) {
    ++counts[pixel];
  }
  if (counts.empty()) {
    return {};
  }
  // The map is ordered by pixel value and max_element keeps the first maximum, so a tie goes to
  // the lowest value: black wins over equally common white.
  const std::uint32_t background =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first;
  // Edges smoothed into the background are not ink of their own.
  constexpr double kStandsOut = 1.5;
  // Left starts past the last column and Right at 0, so the first ink pixel sets both. Ink in
  // columns 3 to 7 ends as Left 3, Right 8.
  Ink ink{picture.Width, 0, 1};
  for (int y = 0; y < picture.Height; ++y) {
    for (int x = 0; x < picture.Width; ++x) {
      const double contrast = Contrast(
          picture.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width) +
                         static_cast<std::size_t>(x)],
          background);
      // On white, the light grey 0x00e0e0e0 has a contrast of about 1.32 and is skipped.
      if (contrast >= kStandsOut) {
        ink.Left = std::min(ink.Left, x);
        ink.Right = std::max(ink.Right, x + 1);
        ink.Contrast = std::max(ink.Contrast, contrast);
      }
    }
  }
  // Any ink makes Right at least 1, so 0 means none was found; Left then returns from the width to
  // 0, giving an empty range.
  if (ink.Right == 0) {
    ink.Left = 0;
  }
  return ink;
}

namespace {

// Runs `use` on a device context of `control` with its font selected.
template <class Use>
auto WithFontOf(HWND control, const Use& use) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  HDC dc = GetDC(control);
  // A context from GetDC starts with the system font, so measuring without this would ignore the
  // control's own.
  const HGDIOBJ previous = SelectObject(dc, font);
  const auto result = use(dc);
  SelectObject(dc, previous);
  ReleaseDC(control, dc);
  return result;
}

}  // namespace

int TextWidth(HWND control, const std::wstring& text) {
  return WithFontOf(control, [&](HDC dc) {
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &extent);
    return static_cast<int>(extent.cx);
  });
}

int AverageCharacterWidth(HWND control) {
  return WithFontOf(control, [](HDC dc) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return static_cast<int>(metrics.tmAveCharWidth);
  });
}

int LineHeight(HWND control) {
  return WithFontOf(control, [](HDC dc) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // tmHeight is ascent plus descent, without the external leading between lines.
    return static_cast<int>(metrics.tmHeight);
  });
}

void Pump(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  // Runs at least once, even for a zero duration; the call after the loop handles what arrived
  // during the last sleep.
  do {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < end);
  Application->ProcessMessages();
}

void PressKey(WORD virtualKey, bool extended) {
  // GetFocus sees only windows of the calling thread's message queue.
  HWND focused = GetFocus();
  const UINT scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  // Repeat count 1 and the scan code, bit 24 for an extended key; a
  // release also has bits 30 and 31.
  const UINT press = 1U | (scanCode << 16) | (extended ? 1U << 24 : 0U);
  const auto down = static_cast<LPARAM>(press);
  // With scan code 0x1c, a plain press is 0x001c0001 and its release 0xc01c0001.
  const auto up = static_cast<LPARAM>(press | (1U << 30) | (1U << 31));
  // Posted rather than sent, so the keys pass through the message loop instead of going straight
  // to the window procedure.
  PostMessageW(focused, WM_KEYDOWN, virtualKey, down);
  PostMessageW(focused, WM_KEYUP, virtualKey, up);
  Pump();
}

void ClickMouse(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  // Client coordinates with x in the low word: a 137 by 41 client area is clicked at (68, 20).
  const LPARAM middle = MAKELPARAM(client.right / 2, client.bottom / 2);
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, middle);
  // The key state is 0 because the button is no longer held at release.
  PostMessageW(window, WM_LBUTTONUP, 0, middle);
  Pump();
}

}  // namespace win32_test
