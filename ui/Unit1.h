#pragma once

#include <string_view>

#include "forms/Button.h"
#include "forms/Form.h"
#include "forms/Label.h"

// The program's window: a button that runs the search and four labels that
// collect each solution's numbers.
class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* owner);
  // Built from `description` (named `source` in its errors) in place of the
  // description the program carries, as a reader's fuzzer builds it.
  TForm1(TComponent* owner, std::string_view description, std::string_view source);

  TButton* btn1 = nullptr;
  TLabel* lbl1 = nullptr;
  TLabel* lbl2 = nullptr;
  TLabel* lbl3 = nullptr;
  TLabel* lbl4 = nullptr;

  void btn1Click(TObject* Sender);

  // What the form publishes to its description: its fields and handler.
  [[nodiscard]] static const TPublished<TForm1>& Published();
};

extern TForm1* Form1;
