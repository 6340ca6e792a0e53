#pragma once

#include <gtest/gtest.h>

#include "NativeWindow.h"
#include "Unit1.h"
#include "forms/Application.h"

namespace win32_test {

inline const std::wstring kTitle = L"Оптимизация";

// The program's main window, created and shown as the program does, and
// found again among this thread's windows by its title.
class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    Pump();
    window_ = FindThreadWindow(kTitle);
    ASSERT_NE(window_, nullptr) << "no visible window titled Оптимизация";
  }

  void TearDown() override {
    Application->DestroyForms();
    Form1 = nullptr;
  }

  [[nodiscard]] HWND Window() const { return window_; }
  [[nodiscard]] HWND Child(const std::wstring& textPrefix) const {
    HWND child = ChildByTextPrefix(window_, textPrefix);
    EXPECT_NE(child, nullptr) << "no control whose text starts with the given one";
    return child;
  }
  [[nodiscard]] HWND Button() const { return Child(L"Выполнить"); }

 private:
  HWND window_ = nullptr;
};

}  // namespace win32_test
