#pragma once

#include <windows.h>

namespace forms::win32 {

// The window class of forms, registered by the application peer; its
// window procedure is in FormWindow.cpp.
inline constexpr const wchar_t* kFormWindowClass = L"FormsLayerForm";
[[nodiscard]] LRESULT CALLBACK FormWindowProc(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam);

}  // namespace forms::win32
