#pragma once

#include "forms/Button.h"
#include "forms/Form.h"
#include "forms/Label.h"

// The program's window: a button that runs the search and four labels that
// collect each solution's numbers.
class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* owner);

  TButton* btn1 = nullptr;
  TLabel* lbl1 = nullptr;
  TLabel* lbl2 = nullptr;
  TLabel* lbl3 = nullptr;
  TLabel* lbl4 = nullptr;

  void btn1Click(TObject* Sender);
};

extern TForm1* Form1;
