/*
 * Acts the user against forms shown as native windows: a form is found by its caption, a control
 * by the child window at the place it should stand, and input goes to them as window messages.
 * Logical pixels are scaled from 96 per inch to the window's density on the way in; the device
 * functions return what Windows reports. Calls belong on the thread that owns the window, since
 * GetFocus sees only the calling thread's focus. The exception is DismissErrorBoxDuring, where a
 * second thread closes the box that holds up the first.
 */
#include "Driver.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "NativeWindow.h"
#include "forms/Control.h"
#include "forms/Form.h"

namespace test_driver {
namespace {

using win32_test::Narrow;
using win32_test::Wide;

// The density the window is drawn at, as the forms' back end reads it.
int WindowDpi(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  // Looked up at run time, once, because older Windows lacks the function and a program linked to
  // it would not start there.
  static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (getDpiForWindow != nullptr) {
    return static_cast<int>(getDpiForWindow(window));
  }
  // Without that function the screen's density stands for every window. The device context has to
  // be given back.
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// MulDiv rounds to the nearest pixel: 15 at 120 per inch is 18.75, so 19.
int ToDevice(int logical, int dpi) { return MulDiv(logical, dpi, 96); }

// Throws instead of returning null, so callers use the handle without a check.
HWND WindowOf(const TForm& form) {
  HWND window = win32_test::FindThreadWindow(Wide(form.Caption()));
  if (window == nullptr) {
    throw std::logic_error("the form has no visible window");
  }
  return window;
}

// Carries the point into the enumeration and the match out; `found` stays null when no child
// matches.
struct PointSearch {
  POINT point;
  HWND found;
};

// Allocates nothing: a press under test may be made to run out of memory,
// and nothing may unwind through Windows' enumeration.
BOOL CALLBACK MatchChildAt(HWND child, LPARAM data) noexcept {
  auto* search = reinterpret_cast<PointSearch*>(data);
  RECT rect{};
  GetWindowRect(child, &rect);
  // Turns both corners from screen coordinates into the parent's client coordinates, the ones the
  // point is in.
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  if (PtInRect(&rect, search->point) != FALSE) {
    search->found = child;
    // FALSE ends the enumeration, so the first child that contains the point is kept.
    return FALSE;
  }
  return TRUE;
}

}  // namespace
}  // namespace test_driver

// The child window standing where `control` stands, scrolling considered.
HWND win32_test::HandleOf(const TControl& control) {
  using namespace test_driver;
  TForm& form = control.Parent();
  HWND window = WindowOf(form);
  const int dpi = WindowDpi(window);
  // One pixel in from the corner, so that a rounding difference of a pixel does not miss the
  // control. Left 100 scrolled by 20 at 144 per inch gives 120, plus 1.
  PointSearch search{{ToDevice(control.Left() - form.HorzScrollBar().Position(), dpi) + 1,
                      ToDevice(control.Top() - form.VertScrollBar().Position(), dpi) + 1},
                     nullptr};
  EnumChildWindows(window, &MatchChildAt, reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr) {
    throw std::logic_error("no child window at the control's place");
  }
  return search.found;
}

namespace test_driver {
namespace {

HWND ChildOf(const TControl& control) { return win32_test::HandleOf(control); }

// A TColor can stand for a system colour instead of holding its own red, green and blue; that one
// is looked up at the time of the call.
COLORREF ColorOf(TColor color) {
  return IsSystemColor(color) ? GetSysColor(SystemColorIndex(color))
                              : RGB(RedOf(color), GreenOf(color), BlueOf(color));
}

// EnumWindows passes the windows of every program, hence the process check; #32770 is the class
// Windows gives its dialogs, message boxes among them.
BOOL CALLBACK MatchErrorBox(HWND window, LPARAM data) noexcept {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
      win32_test::ClassName(window) == L"#32770") {
    *reinterpret_cast<HWND*>(data) = window;
    return FALSE;
  }
  return TRUE;
}

// Matches by process and not by thread, because the watcher thread looks for a box that another
// thread opened.
HWND FindErrorBox() {
  HWND found = nullptr;
  EnumWindows(&MatchErrorBox, reinterpret_cast<LPARAM>(&found));
  return found;
}

std::wstring MessageOf(HWND box) {
  std::wstring message;
  for (const win32_test::NativeChild& child : win32_test::Children(box)) {
    // A message box shows its icon in a Static control too. The type is a number in the style's
    // low bits and not a flag, so it is masked out and compared whole.
    if (CompareStringOrdinal(child.ClassName.c_str(), -1, L"Static", -1, TRUE) == CSTR_EQUAL &&
        (win32_test::Style(child.Handle) & SS_TYPEMASK) != SS_ICON) {
      message += child.Text;
    }
  }
  return message;
}

}  // namespace

bool PressKey(TForm& form, TKey key) {
  HWND window = WindowOf(form);
  HWND focused = GetFocus();
  // IsChild is false for the window itself, which may hold the focus too, so it is tested
  // separately.
  if (focused == nullptr || (focused != window && !IsChild(window, focused))) {
    return false;
  }
  const WORD virtualKey = key == TKey::Enter || key == TKey::KeypadEnter ? VK_RETURN
                          : key == TKey::Space                           ? VK_SPACE
                          : key == TKey::Tab                             ? VK_TAB
                          : key == TKey::Escape                          ? VK_ESCAPE
                                                                         : static_cast<WORD>('A');
  // The keypad's Enter is Enter with the extended-key flag.
  win32_test::PressKey(virtualKey, key == TKey::KeypadEnter);
  return true;
}

TNativeScrollBar NativeScrollBar(TForm& form, TAxis axis) {
  HWND window = WindowOf(form);
  Settle();
  const DWORD style = win32_test::Style(window);
  if ((style & (axis == TAxis::Horizontal ? WS_HSCROLL : WS_VSCROLL)) == 0) {
    return {false, 0, 0, 0};
  }
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(window, axis == TAxis::Horizontal ? SB_HORZ : SB_VERT, &info);
  const int page = static_cast<int>(info.nPage);
  // nMax is the last unit of the content, counted in: with nMax 499 and a page of 200, the
  // furthest position is 300.
  return {true, info.nMax + 1 - page, page, info.nPos};
}

void ClickWithMouse(TControl& control) { win32_test::ClickMouse(ChildOf(control)); }

void ClickAt(TForm& form, int x, int y) {
  HWND window = WindowOf(form);
  const int dpi = WindowDpi(window);
  POINT point{ToDevice(x, dpi), ToDevice(y, dpi)};
  // The window under the point, as a real click finds it.
  HWND target = ChildWindowFromPointEx(window, point, CWP_SKIPINVISIBLE);
  // Null means a point outside the client area; inside it but on no child, the call returns the
  // window itself.
  if (target == nullptr) {
    target = window;
  }
  // A click message carries its position in the coordinates of the window that receives it.
  MapWindowPoints(window, target, &point, 1);
  PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
  PostMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
  win32_test::Pump();
}

void TurnWheel(TForm& form, TWheelMotion motion, bool shift) {
  HWND window = WindowOf(form);
  // Windows' deltas are positive away from the user and to the right.
  const bool tilt = motion == TWheelMotion::TiltLeft || motion == TWheelMotion::TiltRight;
  const int delta = motion == TWheelMotion::Away || motion == TWheelMotion::TiltRight
                        ? WHEEL_DELTA
                        : -WHEEL_DELTA;
  POINT point{1, 1};
  // Unlike clicks, wheel messages carry screen coordinates.
  ClientToScreen(window, &point);
  // The high word holds the signed delta, so the cast keeps the bits of -120 as 0xFF88 and the
  // receiver reads them back as negative.
  SendMessageW(window, tilt ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL,
               MAKEWPARAM(shift ? MK_SHIFT : 0, static_cast<WORD>(delta)),
               MAKELPARAM(point.x, point.y));
  win32_test::Pump();
}

void MinimiseAndRestore(TForm& form) {
  HWND window = WindowOf(form);
  ShowWindow(window, SW_MINIMIZE);
  // Pumped before the restore, so that the form handles being minimised as a step of its own.
  win32_test::Pump();
  ShowWindow(window, SW_RESTORE);
  win32_test::Pump(std::chrono::milliseconds(300));
}

void DropFocus(TForm& form) {
  // The window itself takes the focus, as it does when it is activated.
  ::SetFocus(WindowOf(form));
  win32_test::Pump();
}

TRectangle AvailableScreenArea(TForm& form) {
  HWND window = WindowOf(form);
  MONITORINFO info{};
  // Windows refuses the structure unless its size is filled in.
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
  const int dpi = WindowDpi(window);
  const RECT& work = info.rcWork;
  const int left = MulDiv(work.left, 96, dpi);
  const int top = MulDiv(work.top, 96, dpi);
  // The edges are scaled and then subtracted, so left plus width meets the scaled right edge. At
  // 144 per inch, 100 to 2000 becomes 67 to 1333, a width of 1266, where scaling 1900 itself would
  // give 1267.
  return {left, top, MulDiv(work.right, 96, dpi) - left, MulDiv(work.bottom, 96, dpi) - top};
}

TRectangle DeviceAvailableScreenArea(TForm& form) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromWindow(WindowOf(form), MONITOR_DEFAULTTONEAREST), &info);
  const RECT& work = info.rcWork;
  return {work.left, work.top, work.right - work.left, work.bottom - work.top};
}

int DevicePixelsPerInch(TForm& form) { return WindowDpi(WindowOf(form)); }

TRectangle DeviceOuterBounds(TForm& form) {
  RECT outer{};
  GetWindowRect(WindowOf(form), &outer);
  return {outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top};
}

TRectangle DeviceBounds(const TControl& control) {
  const RECT placed = win32_test::RectInParent(ChildOf(control));
  return {placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top};
}

std::string DismissErrorBoxDuring(const std::function<void()>& action,
                                  const std::function<void(const std::string&)>& seen) {
  // The box is modal: while `action` waits in it, a thread of its own finds
  // it, reads it and presses its OK button.
  std::atomic<bool> done{false};
  // Needs no lock: only the watcher writes it, and it is read after join.
  std::wstring message;
  // The watcher deals with one box and ends, so `action` must open no more than one.
  std::thread watcher([&] {
    while (!done) {
      if (HWND box = FindErrorBox()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let it settle
        message = MessageOf(box);
        if (seen) {
          // Runs on the watcher's thread while the caller's is still held in the box.
          seen(Narrow(message));
        }
        // Posted, so the watcher does not wait for the box to close; this is the command its OK
        // button would send.
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  try {
    action();
  } catch (...) {
    done = true;
    // A std::thread destroyed before it is joined ends the program, so the join comes before the
    // exception goes on.
    watcher.join();
    throw;
  }
  // Ends the watcher's loop when no box opened; the message is then empty.
  done = true;
  watcher.join();
  return Narrow(message);
}

std::string DisplayedText(const TControl& control) {
  return Narrow(win32_test::WindowText(ChildOf(control)));
}

int InkedPixels(TForm& form, int left, int top, int width, int height) {
  HWND window = WindowOf(form);
  const COLORREF background = ColorOf(form.Color());
  const int dpi = WindowDpi(window);
  // Both edges are scaled, not the width, so neighbouring rectangles meet without gap or overlap.
  // Left 1 and width 1 at 144 per inch cover 2 to 3.
  const RECT area{ToDevice(left, dpi), ToDevice(top, dpi), ToDevice(left + width, dpi),
                  ToDevice(top + height, dpi)};
  int inked = 0;
  for (const COLORREF pixel : win32_test::Pixels(window, area)) {
    // A DIB's pixels are 0x00RRGGBB, a COLORREF 0x00BBGGRR.
    const COLORREF color = RGB(GetBValue(pixel), GetGValue(pixel), GetRValue(pixel));
    inked += color != background ? 1 : 0;
  }
  return inked;
}

void Settle() { win32_test::Pump(std::chrono::milliseconds(50)); }

}  // namespace test_driver
