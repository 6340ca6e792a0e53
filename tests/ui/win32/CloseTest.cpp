#include <gtest/gtest.h>

#include <ostream>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "NativeWindow.h"
#include "Unit1.h"
#include "forms/Application.h"

namespace win32_test {
namespace {

struct CloseRequest {
  const char* Name;
  UINT Message;
  WPARAM WParam;
  LPARAM LParam;
  bool ToFocusedControl;  // keys go to the control with the focus

  friend void PrintTo(const CloseRequest& c, std::ostream* os) { *os << c.Name; }
};

constexpr LPARAM kAltF4 = 1 | (0x3E << 16) | (1 << 29);  // repeat 1, scan code of F4, Alt held

class CloseTest : public testing::TestWithParam<CloseRequest> {};

// The program's own run, in a process of its own: the window is shown, the
// loop runs, the window is closed; then the program ends with exit code 0.
TEST_P(CloseTest, ClosingTheMainWindowEndsTheLoopAndTheProgramWithExitCodeZero) {
  const CloseRequest request = GetParam();
  EXPECT_EXIT(
      {
        // A loop that does not end fails the test instead of hanging it.
        std::thread([] {
          std::this_thread::sleep_for(std::chrono::seconds(20));
          std::_Exit(2);
        }).detach();
        Application->Initialize();
        Application->CreateForm(Form1);
        Form1->Show();
        Pump();
        HWND target =
            request.ToFocusedControl ? GetFocus() : FindThreadWindow(Wide(Form1->Caption()));
        if (target == nullptr ||
            !PostMessageW(target, request.Message, request.WParam, request.LParam)) {
          std::exit(3);
        }
        Application->Run();
        std::exit(Application->Terminated() && Application->MainForm() == nullptr ? 0 : 4);
      },
      testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Win32, CloseTest,
                         testing::Values(CloseRequest{"CloseBox", WM_CLOSE, 0, 0, false},
                                         CloseRequest{"SystemMenu", WM_SYSCOMMAND, SC_CLOSE, 0,
                                                      false},
                                         CloseRequest{"AltF4", WM_SYSKEYDOWN, VK_F4, kAltF4, true}),
                         [](const testing::TestParamInfo<CloseRequest>& param) {
                           return std::string(param.param.Name);
                         });

}  // namespace
}  // namespace win32_test
