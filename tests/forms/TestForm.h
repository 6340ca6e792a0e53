/*
 * Gives the tests a form that is filled from a text description. Read matches the names in the
 * text against the published fields and handler, so that btn and lbl point to the form's controls
 * and a press of the button reaches btnClick. A test passes kTestFormDescription as it stands, or
 * a copy from TestFormDescriptionWith with one line changed.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "forms/Button.h"
#include "forms/Form.h"
#include "forms/Label.h"

// A small form of the tests' own: one button and one label, a handler that
// counts presses and can be told to fail.
class TTestForm : public TForm {
 public:
  TTestForm() : TForm(nullptr) {}

  // Null until Read binds it, as is lbl; btnClick uses lbl, so Read has to come before a press.
  TButton* btn = nullptr;
  TLabel* lbl = nullptr;

  int clicks = 0;
  bool failNextClick = false;

  void btnClick(TObject* /*Sender*/) {
    // Counted ahead of the failure check, so a press that throws counts too.
    ++clicks;
    if (failNextClick) {
      // Cleared before the throw, so one request fails a single press and the next changes the
      // caption again.
      failNextClick = false;
      throw std::runtime_error("The handler failed.");
    }
    lbl->SetCaption(lbl->Caption() + "!");
  }

  void Read(std::string_view text) {
    // Built on the first Read and shared by later forms, which works because it holds member
    // pointers and not one form's controls.
    static const TPublished<TTestForm> published = TPublished<TTestForm>("TTestForm")
                                                       .Field("btn", &TTestForm::btn)
                                                       .Field("lbl", &TTestForm::lbl)
                                                       .Method("btnClick", &TTestForm::btnClick);
    ReadDescription(text, "TTESTFORM", published);
  }
};

// A description that the test form reads without complaint; tests replace
// one line of it to break it.
inline constexpr std::string_view kTestFormDescription =
    "object TestForm: TTestForm\n"           // 1
    "  Left = 100\n"                         // 2
    "  Top = 120\n"                          // 3
    "  Width = 300\n"                        // 4
    "  Height = 200\n"                       // 5
    "  Caption = \"Проверка\"\n"             // 6
    "  Font.Height = -11\n"                  // 7
    "  Font.Name = \"Tahoma\"\n"             // 8
    "  PixelsPerInch = 96\n"                 // 9
    "  TextHeight = 13\n"                    // 10
    "  object lbl: TLabel\n"                 // 11
    "    Left = 10\n"                        // 12
    "    Top = 60\n"                         // 13
    "    Caption = \"Метка\"\n"              // 14
    "    Font.Height = -21\n"                // 15
    "    Font.Name = \"Times New Roman\"\n"  // 16
    "    Font.Style = [fsUnderline]\n"       // 17
    "    ParentFont = False\n"               // 18
    "  end\n"                                // 19
    "  object btn: TButton\n"                // 20
    "    Left = 16\n"                        // 21
    "    Top = 16\n"                         // 22
    "    Width = 137\n"                      // 23
    "    Height = 41\n"                      // 24
    "    Caption = \"Нажать\"\n"             // 25
    "    TabOrder = 0\n"                     // 26
    "    OnClick = btnClick\n"               // 27
    "  end\n"                                // 28
    "end\n";                                 // 29

// kTestFormDescription with line `line` (counted from 1) replaced.
inline std::string TestFormDescriptionWith(int line, std::string_view replacement) {
  std::string text(kTestFormDescription);
  std::size_t start = 0;
  for (int i = 1; i < line; ++i) {
    start = text.find('\n', start) + 1;
  }
  // Stops short of the newline, which stays in place, so a replacement without one keeps the
  // numbers of the lines after it.
  const std::size_t end = text.find('\n', start);
  text.replace(start, end - start, replacement);
  return text;
}
