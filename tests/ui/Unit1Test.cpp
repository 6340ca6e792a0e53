/*
 * Opens the main form and checks what a user would find: its designed look, the captions after
 * presses, and scroll bars that come and go with the space the labels need. The fixture gives each
 * test its own freshly shown form, which the tests drive through its button, its bounds and its
 * scroll bars. Before they measure the outcome of a press or a resize they let the toolkit settle.
 * Expected captions come from Captions, while designed positions and sizes are written out as
 * numbers. A parameterized fixture repeats one comparison of native and modelled scroll bars over
 * several window sizes.
 */
#include "Unit1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

#include "Captions.h"
#include "Driver.h"
#include "forms/Application.h"

namespace {

class MainForm : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm1>(nullptr);
    form->Show();
    test_driver::Settle();
  }

  // Label by label, so that a failure names the caption that is wrong.
  void ExpectCaptionsAfterPresses(int presses) const {
    const Captions expected = Captions::AfterPresses(presses);
    EXPECT_EQ(form->lbl1->Caption(), expected.lbl1);
    EXPECT_EQ(form->lbl2->Caption(), expected.lbl2);
    EXPECT_EQ(form->lbl3->Caption(), expected.lbl3);
    EXPECT_EQ(form->lbl4->Caption(), expected.lbl4);
  }

  // Created without an owner, so this pointer alone decides when the form goes: with the fixture,
  // at the end of each test.
  std::unique_ptr<TForm1> form;
};

TEST_F(MainForm, OpensWithTheDesignedWindowAndControls) {
  EXPECT_EQ(form->Caption(), "Оптимизация");
  EXPECT_EQ(form->btn1->Caption(), "Выполнить");
  ExpectCaptionsAfterPresses(0);

  EXPECT_EQ(form->Width(), 186);
  EXPECT_EQ(form->Height(), 271);

  struct Expected {
    const TControl* control;
    int left, top;
  };
  for (const auto& [control, left, top] :
       {Expected{form->btn1, 16, 16}, Expected{form->lbl1, 16, 72}, Expected{form->lbl2, 16, 112},
        Expected{form->lbl3, 16, 152}, Expected{form->lbl4, 16, 192}}) {
    EXPECT_EQ(control->Left(), left) << control->Name();
    EXPECT_EQ(control->Top(), top) << control->Name();
  }
  EXPECT_EQ(form->btn1->Width(), 137);
  EXPECT_EQ(form->btn1->Height(), 41);
  // The labels fit their captions in their own font: about 85 and 57
  // pixels wide, one line of 21-pixel type high.
  for (const TLabel* label : {form->lbl1, form->lbl2, form->lbl3}) {
    // The tolerance leaves room for small differences in font rendering: 82 to 88 pixels pass.
    EXPECT_NEAR(label->Width(), 85, 3) << label->Name();
    EXPECT_NEAR(label->Height(), 23, 1) << label->Name();
  }
  EXPECT_NEAR(form->lbl4->Width(), 57, 3);
  EXPECT_TRUE(form->lbl4->Font().Style.Underline);
  EXPECT_EQ(form->lbl1->Font().Name, "Times New Roman");
  EXPECT_EQ(form->lbl1->Font().Height, -21);
  EXPECT_EQ(form->lbl1->Font().Charset, RUSSIAN_CHARSET);
  EXPECT_EQ(form->Color(), clBtnFace);
  EXPECT_TRUE(form->btn1->Focused()) << "the button has the focus when the window opens";
  EXPECT_FALSE(form->HorzScrollBar().IsScrollBarVisible());
  EXPECT_FALSE(form->VertScrollBar().IsScrollBarVisible());
}

TEST_F(MainForm, EachPressAppendsTheSolutionOnceMore) {
  for (int presses = 1; presses <= 3; ++presses) {
    form->btn1->Click();
    ExpectCaptionsAfterPresses(presses);
  }
}

// Which keys press the focused button is the forms layer's rule, tested
// there (KeysOnTheFocusedButton).
TEST_F(MainForm, AClickWithTheMousePressesTheButton) {
  test_driver::ClickWithMouse(*form->btn1);
  ExpectCaptionsAfterPresses(1);
  test_driver::ClickWithMouse(*form->btn1);
  ExpectCaptionsAfterPresses(2);
}

TEST_F(MainForm, LabelsWidenWithTheirTextAndStayInPlace) {
  // The first press sets the measure: what it added to the width is what the second must add too,
  // give or take a pixel of rounding.
  const int before = form->lbl1->Width();
  form->btn1->Click();
  test_driver::Settle();
  const int after = form->lbl1->Width();
  EXPECT_GT(after, before);
  form->btn1->Click();
  test_driver::Settle();
  EXPECT_NEAR(form->lbl1->Width() - after, after - before, 1) << "each \"20\" adds the same width";
  EXPECT_EQ(form->lbl1->Left(), 16);
  EXPECT_EQ(form->lbl1->Top(), 72);
  EXPECT_EQ(form->Width(), 186) << "the window does not grow";
}

TEST_F(MainForm, AScrollBarAppearsOnceALabelPassesTheClientAreaAndGoesWhenItFits) {
  // A lambda and not a value, because the right edge has to be measured anew after each press.
  const auto widest = [&] {
    int right = 0;
    for (const TLabel* label : {form->lbl1, form->lbl2, form->lbl3, form->lbl4}) {
      right = std::max(right, label->Left() + label->Width());
    }
    return right;
  };
  int presses = 0;
  // A label that ends exactly at the client width still fits, hence <=. The bar is checked before
  // each further press, so the last state that fits is covered too.
  while (widest() <= form->ClientWidth()) {
    EXPECT_FALSE(form->HorzScrollBar().IsScrollBarVisible()) << "after " << presses << " presses";
    form->btn1->Click();
    test_driver::Settle();
    // Counts the press and bounds the loop: if the labels stopped widening, the test would end
    // here instead of running forever.
    ASSERT_LT(++presses, 100);
  }
  EXPECT_TRUE(form->HorzScrollBar().IsScrollBarVisible()) << "after " << presses << " presses";
  EXPECT_EQ(form->HorzScrollBar().Range(), widest()) << "the widest label decides the range";

  // Scrolled to its end, the bar shows the end of the text.
  form->HorzScrollBar().SetPosition(form->HorzScrollBar().Range());
  test_driver::Settle();
  // The position asked for was the whole range, but the bar stops one client width short of it: a
  // range of 200 in a client area of 180 would end at 20.
  EXPECT_EQ(form->HorzScrollBar().Position() + form->ClientWidth(), form->HorzScrollBar().Range());

  // Adding the whole range to the width makes room for the widest label whatever its length. The
  // form is still scrolled to its end here, so the check of Left below also shows that no scroll
  // offset is left in it.
  form->SetBounds(form->Left(), form->Top(), form->Width() + form->HorzScrollBar().Range(),
                  form->Height());
  test_driver::Settle();
  EXPECT_FALSE(form->HorzScrollBar().IsScrollBarVisible());
  EXPECT_EQ(form->lbl1->Left(), 16) << "resizing moves no control";
}

TEST_F(MainForm, AWindowSmallerThanItsControlsScrollsBothWays) {
  // Too small in both directions: the button ends at 16 + 137 = 153, beyond 120, and lbl4 starts
  // at 192, below 150.
  form->SetBounds(form->Left(), form->Top(), 120, 150);
  test_driver::Settle();
  EXPECT_TRUE(form->HorzScrollBar().IsScrollBarVisible());
  EXPECT_TRUE(form->VertScrollBar().IsScrollBarVisible());
  ExpectCaptionsAfterPresses(0);
}

// The toolkit's own scroll bars show what the form's scroll model says:
// which bars, how far they scroll, their pages and positions.
struct WindowSize {
  const char* Name;
  int Width;
  int Height;
  int Presses;

  // GoogleTest finds this by argument-dependent lookup and prints the case with it when a test
  // fails. Without it the parameter would appear as raw bytes.
  friend void PrintTo(const WindowSize& c, std::ostream* os) {
    *os << c.Name << " (" << c.Width << "x" << c.Height << ", " << c.Presses << " presses)";
  }
};

class NativeScrollBars : public MainForm, public ::testing::WithParamInterface<WindowSize> {};

TEST_P(NativeScrollBars, ShowWhatTheFormsScrollModelSays) {
  const WindowSize& size = GetParam();
  for (int i = 0; i < size.Presses; ++i) {
    form->btn1->Click();
  }
  form->SetBounds(form->Left(), form->Top(), size.Width, size.Height);
  // 1 << 20 is 1,048,576, far beyond any range here, so the bar has to limit it to its own largest
  // position. The checks below rely on that.
  form->HorzScrollBar().SetPosition(1 << 20);
  form->VertScrollBar().SetPosition(1 << 20);
  test_driver::Settle();
  // Visibility is compared in each case, the other values only for a bar that shows. With a range
  // of 153 and a client width of 100, the page is 100 and the largest position 53.
  const auto expect = [&](test_driver::TAxis axis, TControlScrollBar& bar, int client,
                          const char* which) {
    const test_driver::TNativeScrollBar native = test_driver::NativeScrollBar(*form, axis);
    EXPECT_EQ(native.Visible, bar.IsScrollBarVisible()) << which;
    if (native.Visible) {
      EXPECT_EQ(native.Page, client) << which << " page";
      EXPECT_EQ(native.MaxPosition, bar.Range() - client) << which << " largest position";
      EXPECT_EQ(native.Position, bar.Position()) << which << " position";
      EXPECT_EQ(bar.Position(), bar.Range() - client) << which << " scrolled to the end";
    }
  };
  expect(test_driver::TAxis::Horizontal, form->HorzScrollBar(), form->ClientWidth(), "horizontal");
  expect(test_driver::TAxis::Vertical, form->VertScrollBar(), form->ClientHeight(), "vertical");
}

// The cases cover overflow in one direction, in both and in none. Twelve presses append 24 digits
// to each label, which makes the labels rather than the button decide the width.
INSTANTIATE_TEST_SUITE_P(Sizes, NativeScrollBars,
                         ::testing::Values(WindowSize{"Designed", 186, 271, 0},
                                           WindowSize{"DesignedAfterPresses", 186, 271, 12},
                                           WindowSize{"Small", 120, 150, 0},
                                           WindowSize{"Narrow", 120, 271, 0},
                                           WindowSize{"Low", 186, 150, 12},
                                           WindowSize{"Large", 600, 500, 12}),
                         [](const ::testing::TestParamInfo<WindowSize>& param) {
                           // Becomes part of the test's name, so each Name must be unique and made
                           // of letters and digits, without spaces.
                           return std::string(param.param.Name);
                         });

}  // namespace
