#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "MainWindowFixture.h"

namespace win32_test {
namespace {

struct SeenBox {
  bool Found = false;
  std::wstring Title;
  std::wstring Text;
  bool ErrorIcon = false;
};

// Waits on a thread of its own for a message box of this process, reads
// it and dismisses it, so that a test never blocks on a modal box.
class MessageBoxWatcher {
 public:
  MessageBoxWatcher() : thread_([this] { Watch(); }) {}
  MessageBoxWatcher(const MessageBoxWatcher&) = delete;
  MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;
  ~MessageBoxWatcher() {
    if (thread_.joinable()) {
      thread_.join();
    }
  }

  // What the box showed; empty when none came within the time allowed.
  SeenBox Wait() {
    thread_.join();
    return seen_;
  }

 private:
  static BOOL CALLBACK MatchBox(HWND window, LPARAM data) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
        ClassName(window) == L"#32770") {
      *reinterpret_cast<HWND*>(data) = window;
      return FALSE;
    }
    return TRUE;
  }

  static HWND FindBox() {
    HWND found = nullptr;
    EnumWindows(&MatchBox, reinterpret_cast<LPARAM>(&found));
    return found;
  }

  void Watch() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
      if (HWND box = FindBox()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let it settle
        Read(box);
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  void Read(HWND box) {
    seen_.Found = true;
    seen_.Title = WindowText(box);
    const HICON error = LoadIconW(nullptr, IDI_ERROR);
    for (const NativeChild& child : Children(box)) {
      if (CompareStringOrdinal(child.ClassName.c_str(), -1, L"Static", -1, TRUE) != CSTR_EQUAL) {
        continue;
      }
      if ((Style(child.Handle) & SS_TYPEMASK) == SS_ICON) {
        const auto icon = reinterpret_cast<HICON>(SendMessageW(child.Handle, STM_GETICON, 0, 0));
        seen_.ErrorIcon = seen_.ErrorIcon || icon == error;
      } else if (!child.Text.empty()) {
        seen_.Text += child.Text;
      }
    }
  }

  SeenBox seen_;
  std::thread thread_;
};

// The report's words and the window going on are tested for both back ends;
// here, what only Windows shows: a box titled with the program's name, with
// the error icon.
TEST_F(MainWindowTest, AFailingPressIsReportedInAnErrorBoxTitledWithTheProgramsName) {
  const TNotifyEvent search = Form1->btn1->OnClick;
  Form1->btn1->OnClick = [](TObject*) { throw std::runtime_error("Не удалось: нет места"); };

  MessageBoxWatcher watcher;
  PressKey(VK_RETURN);
  const SeenBox seen = watcher.Wait();
  ASSERT_TRUE(seen.Found) << "no message box came";
  EXPECT_EQ(seen.Text, L"Не удалось: нет места");
  EXPECT_EQ(seen.Title, L"forms_win32_tests") << "the box is titled with the program's name";
  EXPECT_TRUE(seen.ErrorIcon);

  Pump();
  EXPECT_TRUE(IsWindowEnabled(Window()));
  Form1->btn1->OnClick = search;
  PressKey(VK_RETURN);
  EXPECT_TRUE(Captions::Of(*Form1) == Captions::AfterPresses(1)) << "the window is still usable";
}

TEST_F(MainWindowTest, AFailureInAnyMessageIsReportedOnceItIsHandledAndTheWindowGoesOn) {
  // A control's drawing asked for by a window that is none of the form's
  // controls: the form's handling of the message fails.
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_STATIC;
  item.hwndItem = GetDesktopWindow();
  MessageBoxWatcher watcher;
  const LRESULT answer = SendMessageW(Window(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
  const SeenBox seen = watcher.Wait();
  ASSERT_TRUE(seen.Found) << "no message box came";
  EXPECT_EQ(seen.Text, L"the form got WM_DRAWITEM from a window that is none of its controls");
  EXPECT_EQ(answer, 0);

  Pump();
  EXPECT_TRUE(IsWindowVisible(Window()));
  PressKey(VK_RETURN);
  EXPECT_TRUE(Captions::Of(*Form1) == Captions::AfterPresses(1)) << "the window is still usable";
}

}  // namespace
}  // namespace win32_test
