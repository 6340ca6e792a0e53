// Loaded by Windows into the program under test when the label probe hooks
// its thread: delivers WM_DPICHANGED there, as Windows does when a window
// moves to a monitor of another density (wine never sends it).

#include <windows.h>

namespace {

// The probe posts this message to the program's window; the hook turns it
// into WM_DPICHANGED, sent on the window's own thread, and then into a
// message that does nothing.
UINT ChangeMessage() {
  static const UINT message = RegisterWindowMessageW(L"OptimizationTestDensityChange");
  return message;
}

}  // namespace

// WH_GETMESSAGE: wParam of the probe's message is the new density, lParam
// the window's new outer size as MAKELPARAM(width, height), kept where the
// window stands, as Windows' suggestion keeps it under the pointer.
extern "C" __declspec(dllexport) LRESULT CALLBACK DensityChangeHook(int, WPARAM, LPARAM);

LRESULT CALLBACK DensityChangeHook(int code, WPARAM wParam, LPARAM lParam) {
  auto* message = reinterpret_cast<MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE && message->message == ChangeMessage()) {
    const auto dpi = static_cast<WORD>(message->wParam);
    RECT outer{};
    GetWindowRect(message->hwnd, &outer);
    RECT suggested{outer.left, outer.top, outer.left + LOWORD(message->lParam),
                   outer.top + HIWORD(message->lParam)};
    message->message = WM_NULL;
    SendMessageW(message->hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
