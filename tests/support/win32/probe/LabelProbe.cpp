// Looks at the program's window from another process, as automation tools
// and screen readers do, for the end-to-end runs under wine.
//
//   label_probe texts TITLE
//     prints the text of each static control of the top-level window
//     titled TITLE, one line each in the order of the controls, twice:
//     as GetWindowTextW reads it (what Windows holds) and as the control
//     answers WM_GETTEXT, "GetWindowTextW: " and "WM_GETTEXT: " before them.
//   label_probe density TITLE DPI WIDTH HEIGHT
//     delivers WM_DPICHANGED for DPI to that window on its own thread, with
//     the suggested outer size WIDTH x HEIGHT, through DensityHook.dll
//     beside the probe, and waits until the window has taken that size.
//
// Exits 0 when it did so, 1 naming what failed otherwise. The output is
// UTF-8.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void PrintLine(const char* prefix, const std::wstring& text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length,
                      nullptr, nullptr);
  std::printf("%s%s\n", prefix, utf8.c_str());
}

int Fail(const char* what) {
  std::fprintf(stderr, "label_probe: %s\n", what);
  return 1;
}

BOOL CALLBACK CollectStatic(HWND child, LPARAM data) {
  wchar_t name[32] = {};
  GetClassNameW(child, name, 32);
  if (CompareStringOrdinal(name, -1, L"Static", -1, TRUE) == CSTR_EQUAL) {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
  }
  return TRUE;
}

int PrintTexts(HWND window) {
  std::vector<HWND> labels;
  EnumChildWindows(window, &CollectStatic, reinterpret_cast<LPARAM>(&labels));
  if (labels.empty()) {
    return Fail("the window has no static controls");
  }
  for (HWND label : labels) {
    // Read from what Windows holds: for a window of another process,
    // GetWindowTextW does not ask the window.
    const int held = GetWindowTextLengthW(label);
    std::wstring text(static_cast<std::size_t>(held) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(label, text.data(), held + 1)));
    PrintLine("GetWindowTextW: ", text);
  }
  for (HWND label : labels) {
    DWORD_PTR length = 0;
    if (SendMessageTimeoutW(label, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length) == 0) {
      return Fail("the label did not answer WM_GETTEXTLENGTH within 5 s");
    }
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    if (SendMessageTimeoutW(label, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                            SMTO_ABORTIFHUNG, 5000, &copied) == 0) {
      return Fail("the label did not answer WM_GETTEXT within 5 s");
    }
    text.resize(static_cast<std::size_t>(copied));
    PrintLine("WM_GETTEXT: ", text);
  }
  return 0;
}

int ChangeDensity(HWND window, int dpi, int width, int height) {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring dll(path, length);
  dll = dll.substr(0, dll.find_last_of(L"\\/") + 1) + L"DensityHook.dll";
  HMODULE module = LoadLibraryW(dll.c_str());
  if (module == nullptr) {
    return Fail("DensityHook.dll could not be loaded from beside the probe");
  }
  const auto hook = reinterpret_cast<HOOKPROC>(
      reinterpret_cast<void*>(GetProcAddress(module, "DensityChangeHook@12")));
  const auto proc = hook != nullptr ? hook
                                    : reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(
                                          GetProcAddress(module, "DensityChangeHook")));
  if (proc == nullptr) {
    return Fail("DensityHook.dll has no DensityChangeHook");
  }
  const DWORD thread = GetWindowThreadProcessId(window, nullptr);
  HHOOK installed = SetWindowsHookExW(WH_GETMESSAGE, proc, module, thread);
  if (installed == nullptr) {
    return Fail("the hook could not be set on the window's thread");
  }
  const UINT message = RegisterWindowMessageW(L"OptimizationTestDensityChange");
  PostMessageW(window, message, static_cast<WPARAM>(dpi), MAKELPARAM(width, height));
  // The hook has run when the window has taken the suggested size.
  bool resized = false;
  for (int tries = 0; tries < 100 && !resized; ++tries) {
    Sleep(100);
    RECT outer{};
    GetWindowRect(window, &outer);
    resized = outer.right - outer.left == width && outer.bottom - outer.top == height;
  }
  UnhookWindowsHookEx(installed);
  return resized ? 0 : Fail("the window did not take the suggested size within 10 s");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // Lines end in \n alone, as the scripts that read them expect.
  _setmode(_fileno(stdout), _O_BINARY);
  if (argc < 3) {
    return Fail("usage: label_probe texts TITLE | density TITLE DPI WIDTH HEIGHT");
  }
  const std::wstring command = argv[1];
  HWND window = FindWindowW(nullptr, argv[2]);
  if (window == nullptr) {
    return Fail("no top-level window has that title");
  }
  if (command == L"texts" && argc == 3) {
    return PrintTexts(window);
  }
  if (command == L"density" && argc == 6) {
    return ChangeDensity(window, _wtoi(argv[3]), _wtoi(argv[4]), _wtoi(argv[5]));
  }
  return Fail("usage: label_probe texts TITLE | density TITLE DPI WIDTH HEIGHT");
}
