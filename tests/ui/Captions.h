#pragma once

#include <string>

#include "Unit1.h"

// The four captions as they stand after a number of presses.
struct Captions {
  std::string lbl1, lbl2, lbl3, lbl4;

  static std::string Repeated(const std::string& digits, long times) {
    std::string text;
    text.reserve(digits.size() * static_cast<std::size_t>(times));
    for (long i = 0; i < times; ++i) {
      text += digits;
    }
    return text;
  }

  static Captions AfterPresses(long presses) {
    return {"1 способ:" + Repeated("20", presses), "2 способ:" + Repeated("20", presses),
            "3 способ:" + Repeated("30", presses), "Всего:" + Repeated("70", presses)};
  }

  static Captions Of(const TForm1& form) {
    return {form.lbl1->Caption(), form.lbl2->Caption(), form.lbl3->Caption(), form.lbl4->Caption()};
  }

  friend bool operator==(const Captions&, const Captions&) = default;
};
