#pragma once

#include <gtest/gtest.h>

#include "Captions.h"
#include "NativeWindow.h"
#include "Unit1.h"
#include "forms/Application.h"

namespace win32_test {

// The program's main window, created and shown as the program does, and
// found again among this thread's windows by its title.
class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    Pump();
    window_ = FindThreadWindow(Wide(Form1->Caption()));
    ASSERT_NE(window_, nullptr) << "no visible window with the form's caption";
  }

  void TearDown() override {
    Application->DestroyForms();
    Form1 = nullptr;
  }

  [[nodiscard]] HWND Window() const { return window_; }
  // The native window of one of the form's controls.
  [[nodiscard]] static HWND Native(const TControl* control) { return HandleOf(*control); }
  [[nodiscard]] static HWND Button() { return Native(Form1->btn1); }

 private:
  HWND window_ = nullptr;
};

}  // namespace win32_test
