#pragma once

#include <string>
#include <string_view>

#include "Unit1.h"

// The four captions as they stand after a number of presses.
struct Captions {
  std::string lbl1, lbl2, lbl3, lbl4;

  // `design` followed by `digits` `times` over.
  static std::string Repeated(std::string_view design, std::string_view digits, long times) {
    std::string text(design);
    text.reserve(design.size() + digits.size() * static_cast<std::size_t>(times));
    for (long i = 0; i < times; ++i) {
      text.append(digits);
    }
    return text;
  }

  static Captions AfterPresses(long presses) {
    return {Repeated("1 способ:", "20", presses), Repeated("2 способ:", "20", presses),
            Repeated("3 способ:", "30", presses), Repeated("Всего:", "70", presses)};
  }

  // Writes these captions to the form's labels.
  void SetOn(TForm1& form) const {
    form.lbl1->SetCaption(lbl1);
    form.lbl2->SetCaption(lbl2);
    form.lbl3->SetCaption(lbl3);
    form.lbl4->SetCaption(lbl4);
  }

  static Captions Of(const TForm1& form) {
    return {form.lbl1->Caption(), form.lbl2->Caption(), form.lbl3->Caption(), form.lbl4->Caption()};
  }

  friend bool operator==(const Captions&, const Captions&) = default;
};
