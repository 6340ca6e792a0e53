#include "Unicode.h"  // windows.h, which commctrl.h needs first

#include <commctrl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Backend.h"
#include "FormWindow.h"

namespace forms::win32 {
namespace {

// The icon resource "MAINICON", if the program has one, at the size of two
// system metrics; shared, so the system frees it with the module.
HICON ProgramIcon(HINSTANCE instance, int widthMetric, int heightMetric) {
  return static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                       GetSystemMetrics(widthMetric),
                                       GetSystemMetrics(heightMetric), LR_SHARED));
}

// `utf8` in UTF-16, cut short to fit: a byte of UTF-8 makes at most one
// UTF-16 unit, so as many bytes as the buffer has room for always fit.
template <std::size_t Size>
void WideInto(const char* utf8, wchar_t (&buffer)[Size]) noexcept {
  const std::size_t bytes = std::min(std::strlen(utf8), Size - 1);
  const int written = MultiByteToWideChar(CP_UTF8, 0, utf8, static_cast<int>(bytes), buffer,
                                          static_cast<int>(Size - 1));
  buffer[written > 0 ? written : 0] = L'\0';
}

class ApplicationPeer final : public forms::detail::ApplicationPeer {
 public:
  ApplicationPeer() : instance_(GetModuleHandleW(nullptr)) {
    // The manifest's common controls: buttons in the system's visual style.
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);
    WNDCLASSEXW formClass{};
    formClass.cbSize = sizeof formClass;
    formClass.style = CS_DBLCLKS;
    formClass.lpfnWndProc = &FormWindow::Proc;
    formClass.hInstance = instance_;
    formClass.hIcon = ProgramIcon(instance_, SM_CXICON, SM_CYICON);
    formClass.hIconSm = ProgramIcon(instance_, SM_CXSMICON, SM_CYSMICON);
    formClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    formClass.lpszClassName = kFormWindowClass;
    if (RegisterClassExW(&formClass) == 0) {
      throw std::runtime_error("Windows could not register the forms' window class");
    }
  }

  ~ApplicationPeer() override { UnregisterClassW(kFormWindowClass, instance_); }

  [[nodiscard]] std::string ProgramName() const override {
    // A path has at most 32767 characters, long ones included.
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    const std::size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos && dot > 0) {
      name.resize(dot);
    }
    return ToUtf8(name);
  }

  [[nodiscard]] std::string LoadTextResource(std::string_view name) const override {
    const std::wstring wideName = ToWide(name);
    HRSRC found = FindResourceW(instance_, wideName.c_str(), RT_RCDATA);
    HGLOBAL loaded = found != nullptr ? LoadResource(instance_, found) : nullptr;
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) {
      throw std::runtime_error("the program carries no resource '" + std::string(name) + "'");
    }
    // Resources stay mapped with the module: nothing to release.
    return {static_cast<const char*>(data), SizeofResource(instance_, found)};
  }

  std::unique_ptr<forms::detail::FormPeer> CreateForm(TForm& form) override {
    return CreateFormPeer(form);
  }

  void RunLoop() override {
    ++loopDepth_;
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    --loopDepth_;
  }

  void Quit() override { PostQuitMessage(0); }

  void ProcessMessages() override {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // The loop that is running (if any) must still see it; a request
        // to quit made outside every loop has nothing left to end.
        if (loopDepth_ > 0) {
          PostQuitMessage(static_cast<int>(message.wParam));
        }
        return;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  void ShowErrorBox(const std::string& title, const std::string& message) override {
    MessageBoxW(GetActiveWindow(), ToWide(message).c_str(), ToWide(title).c_str(),
                MB_OK | MB_ICONERROR);
  }

  void ShowErrorWithoutAllocating(const char* title, const char* message) noexcept override {
    wchar_t wideTitle[256];
    wchar_t wideMessage[2048];
    WideInto(title, wideTitle);
    WideInto(message, wideMessage);
    MessageBoxW(GetActiveWindow(), wideMessage, wideTitle, MB_OK | MB_ICONERROR);
  }

 private:
  HINSTANCE instance_;
  int loopDepth_ = 0;
};

}  // namespace
}  // namespace forms::win32

std::unique_ptr<forms::detail::ApplicationPeer> forms::detail::CreateApplicationPeer() {
  return std::make_unique<forms::win32::ApplicationPeer>();
}
