#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Captions.h"
#include "Driver.h"
#include "Unit1.h"

namespace {

TEST(HeldLoad, TenThousandPressesKeepEveryDigitAndTheWindowAnswers) {
  constexpr long kPresses = 10'000;
  const auto form = std::make_unique<TForm1>(nullptr);
  form->Show();
  test_driver::Settle();
  for (long i = 0; i < kPresses; ++i) {
    form->btn1->Click();
    if (i % 1000 == 0) {
      test_driver::Settle();  // repaints in between, as a user's presses would have
    }
  }
  test_driver::Settle();
  // Compared as a whole, not with EXPECT_EQ on 20,000-character strings.
  EXPECT_TRUE(Captions::Of(*form) == Captions::AfterPresses(kPresses));
  for (const TLabel* label : {form->lbl1, form->lbl2, form->lbl3, form->lbl4}) {
    EXPECT_TRUE(test_driver::DisplayedText(*label) == label->Caption()) << label->Name();
  }

  // The scroll bar reaches the end of the longest text, and there the
  // digits show.
  int widest = 0;
  for (const TLabel* label : {form->lbl1, form->lbl2, form->lbl3, form->lbl4}) {
    widest = std::max(widest, label->Left() + label->Width());
  }
  ASSERT_TRUE(form->HorzScrollBar().IsScrollBarVisible());
  EXPECT_EQ(form->HorzScrollBar().Range(), widest);
  form->HorzScrollBar().SetPosition(widest);
  test_driver::Settle();
  EXPECT_EQ(form->HorzScrollBar().Position() + form->ClientWidth(), widest);
  const int rowLeft = form->ClientWidth() - 60;
  EXPECT_GT(test_driver::InkedPixels(*form, rowLeft, form->lbl1->Top(), 50, form->lbl1->Height()),
            0)
      << "the end of the first label shows at the end of the scroll range";

  // A press after all of them still lands, by keyboard and by mouse.
  ASSERT_TRUE(test_driver::PressKey(*form, test_driver::TKey::Enter));
  form->HorzScrollBar().SetPosition(0);
  test_driver::ClickWithMouse(*form->btn1);
  EXPECT_TRUE(Captions::Of(*form) == Captions::AfterPresses(kPresses + 2));
}

}  // namespace
