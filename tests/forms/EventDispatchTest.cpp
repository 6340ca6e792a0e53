/*
 * Checks what follows an event: how a handler's exception is reported, when changed forms are laid
 * out, and what text a label hands its widget. The tests either drive a shown TTestForm with
 * simulated clicks and keys or call DispatchEvent and GuardedDelivery directly. They read the
 * outcome from the form, from Application->OnException or from a TPeerSpy, which is created before
 * the forms it watches. Application is shared by the tests, so the fixtures whose tests set
 * OnException clear it again.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Driver.h"
#include "EventDelivery.h"
#include "PeerSpy.h"
#include "TestForm.h"
#include "forms/Application.h"

namespace {

class EventDispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Read(kTestFormDescription);
    form.Show();
    test_driver::Settle();
  }
  // The tests' OnException lambdas hold references to locals of the test body. Those are gone by
  // now, so a lambda left in place would write through dangling references at the next failure.
  void TearDown() override { Application->OnException = nullptr; }

  TTestForm form;
};

TEST_F(EventDispatch, AFailingHandlerIsReportedInAMessageBoxAndTheFormGoesOn) {
  // The flag is spent by one press. That press still counts in `clicks`, but the exception leaves
  // the handler before the caption is written, so only the second press adds the \"!\".
  form.failNextClick = true;
  const std::string reported =
      test_driver::DismissErrorBoxDuring([&] { test_driver::ClickWithMouse(*form.btn); });
  EXPECT_EQ(reported, "The handler failed.");
  EXPECT_EQ(form.clicks, 1);
  EXPECT_EQ(form.lbl->Caption(), "Метка") << "the failed handler wrote nothing";
  EXPECT_TRUE(form.Visible());

  const std::string second =
      test_driver::DismissErrorBoxDuring([&] { test_driver::ClickWithMouse(*form.btn); });
  EXPECT_EQ(second, "") << "a later press runs without a report";
  EXPECT_EQ(form.clicks, 2);
  EXPECT_EQ(form.lbl->Caption(), "Метка!");
}

TEST_F(EventDispatch, OutOfMemoryIsReportedInWords) {
  // This replaces the form's own handler. The text of bad_alloc's what() is up to the standard
  // library, so the report has to use words of its own.
  form.btn->OnClick = [](TObject*) { throw std::bad_alloc(); };
  const std::string reported =
      test_driver::DismissErrorBoxDuring([&] { test_driver::ClickWithMouse(*form.btn); });
  EXPECT_EQ(reported, "Out of memory.");
}

TEST_F(EventDispatch, OnExceptionReplacesTheDefaultReport) {
  TObject* sender = nullptr;
  std::string message;
  Application->OnException = [&](TObject* s, const std::exception& e) {
    sender = s;
    message = e.what();
  };
  form.failNextClick = true;
  // The click stays wrapped although no box is expected: one that came up all the same would be
  // dismissed and its text would fail the check below.
  const std::string box =
      test_driver::DismissErrorBoxDuring([&] { test_driver::ClickWithMouse(*form.btn); });
  EXPECT_EQ(box, "");
  EXPECT_EQ(message, "The handler failed.");
  EXPECT_EQ(sender, form.btn);
}

// A failure's report comes after the layout of what the handler changed
// before it failed: the window behind the box shows it.
TEST_F(EventDispatch, WhatAFailingHandlerChangedIsLaidOutBeforeTheReport) {
  const int before = form.lbl->Width();
  // No label has this width, so if OnException is not called the comparison with `before` fails
  // too.
  int widthAtReport = -1;
  Application->OnException = [&](TObject*, const std::exception&) {
    widthAtReport = form.lbl->Width();
  };
  form.btn->OnClick = [&](TObject*) {
    form.lbl->SetCaption(form.lbl->Caption() + " и ещё");
    throw std::runtime_error("The handler failed.");
  };
  test_driver::ClickWithMouse(*form.btn);
  EXPECT_GT(widthAtReport, before) << "the label was measured before the report";
  EXPECT_EQ(form.lbl->Width(), widthAtReport);
}

// However many handlers fail while the toolkit delivers one event, the
// first failure is told, once, when the delivery is over.
TEST_F(EventDispatch, OneDeliveryReportsItsFirstFailureOnceItIsOver) {
  std::vector<std::string> reports;
  std::vector<TObject*> senders;
  Application->OnException = [&](TObject* sender, const std::exception& e) {
    reports.emplace_back(e.what());
    senders.push_back(sender);
  };
  // The two dispatches are nested in one outer delivery, which holds their failures back. The
  // button's \"first\" is kept and reported at the end; the label's \"second\" is dropped.
  forms::detail::GuardedDelivery(
      [&] {
        forms::detail::DispatchEvent(form.btn, [] { throw std::runtime_error("first"); });
        EXPECT_TRUE(reports.empty()) << "no report while the delivery goes on";
        forms::detail::DispatchEvent(form.lbl, [] { throw std::runtime_error("second"); });
        return 0;
      },
      0);
  EXPECT_EQ(reports, std::vector<std::string>{"first"});
  EXPECT_EQ(senders, std::vector<TObject*>{form.btn});

  // The body only throws, so without the written return type the lambda would return void, not an
  // int like the 0 beside it. A second report here also shows that the earlier failure does not
  // silence later deliveries.
  forms::detail::GuardedDelivery([]() -> int { throw std::runtime_error("no sender"); }, 0);
  ASSERT_EQ(reports.size(), 2U);
  EXPECT_EQ(senders.back(), Application) << "a failure outside a handler is the application's";
}

// Two forms wait for their layout after one event; the layout of one fails.
// The other is laid out all the same, whichever of the two comes first, and
// the failure is told once.
class FailingLayout : public ::testing::TestWithParam<bool> {
 protected:
  void TearDown() override { Application->OnException = nullptr; }
};

TEST_P(FailingLayout, LeavesNoOtherFormUnlaidOut) {
  const bool failingChangedFirst = GetParam();
  peer_spy::TPeerSpy spy;
  TTestForm failing;
  failing.Read(kTestFormDescription);
  // The label's spy is fetched before the other form is read, while the failing form's label is
  // the only one there is.
  peer_spy::TLabelSpy& failingLabel = *spy.Form().labels.at(0);
  TTestForm other;
  other.Read(kTestFormDescription);
  std::vector<std::string> reports;
  Application->OnException = [&](TObject*, const std::exception& e) {
    reports.emplace_back(e.what());
  };

  // Set after both forms are read, so that the reading itself can still measure its labels.
  failingLabel.failMeasures = true;
  const int before = other.lbl->Width();
  // Both captions change inside one event, so both layouts fall due together when it ends.
  forms::detail::DispatchEvent(&other, [&] {
    TTestForm* const order[] = {failingChangedFirst ? &failing : &other,
                                failingChangedFirst ? &other : &failing};
    for (TTestForm* form : order) {
      form->lbl->SetCaption(form->lbl->Caption() + " и ещё");
    }
  });
  EXPECT_GT(other.lbl->Width(), before) << "the other form was not laid out";
  EXPECT_EQ(reports, std::vector<std::string>{"the label could not be measured"});

  // The failed layout is asked for again by the next change.
  failingLabel.failMeasures = false;
  forms::detail::DispatchEvent(&failing,
                               [&] { failing.lbl->SetCaption(failing.lbl->Caption() + "!"); });
  // The captions now differ by one \"!\" at the end, so the failing form's label is the wider one
  // only if its layout was really done this time.
  EXPECT_GT(failing.lbl->Width(), other.lbl->Width());
}

INSTANTIATE_TEST_SUITE_P(Cases, FailingLayout, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names.
                           return std::string(param.param ? "FailingFormChangedFirst"
                                                          : "FailingFormChangedLast");
                         });

// A caption that grows at its end hands the widget only what it gained, as
// long as an ASCII character ends the old caption and starts what it
// gained; any other change, the whole.
struct CaptionChangeCase {
  const char* name;
  const char* before;
  const char* after;
  const char* handed;
};

class CaptionChange : public ::testing::TestWithParam<CaptionChangeCase> {};

TEST_P(CaptionChange, HandsTheWidgetWhatChanged) {
  const CaptionChangeCase& c = GetParam();
  peer_spy::TPeerSpy spy;
  TTestForm form;
  form.Read(kTestFormDescription);
  peer_spy::TLabelSpy& label = *spy.Form().labels.at(0);
  form.lbl->SetCaption(c.before);
  // Forgets the texts handed over while reading the form and setting `before`, so that exactly one
  // entry, for the change under test, must remain.
  label.texts.clear();
  form.lbl->SetCaption(c.after);
  EXPECT_EQ(label.texts, std::vector<std::string>{c.handed});
  EXPECT_EQ(form.lbl->Caption(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptionChange,
    ::testing::Values(
        CaptionChangeCase{"DigitsAfterCyrillic", "Всего:", "Всего:70", "append 70"},
        CaptionChangeCase{"AfterAThreeByteCharacter", "x \u2248", "x \u22481", "set x \u22481"},
        CaptionChangeCase{"AfterAFourByteCharacter", "\U0001F600", "\U0001F600!",
                          "set \U0001F600!"},
        CaptionChangeCase{"ToAnEmptyCaption", "", "70", "append 70"},
        CaptionChangeCase{"CyrillicAfterAscii", "x", "x\u0416", "set x\u0416"},
        CaptionChangeCase{"AnAsciiLine", "20", "2020", "append 20"},
        // A caption that ends inside a character: what follows completes it.
        CaptionChangeCase{"CompletingACharacter", "a\xD0", "a\xD0\x92", "set a\xD0\x92"},
        CaptionChangeCase{"ChangedInside", "abc", "abd", "set abd"},
        CaptionChangeCase{"Shortened", "abc", "ab", "set ab"}),
    [](const ::testing::TestParamInfo<CaptionChangeCase>& param) {
      return std::string(param.param.name);
    });

TEST_F(EventDispatch, ClickCalledDirectlyLetsTheFailureReachTheCaller) {
  form.failNextClick = true;
  EXPECT_THROW(form.btn->Click(), std::runtime_error);
}

// One event, one layout: an event that changes a label twice has it
// measured once, after the event, however the event came.
void ChangeTheLabelTwice(TTestForm& form) {
  // The two texts differ, so the second call is a real change as well and a layout for each change
  // would be counted twice.
  form.lbl->SetCaption("a");
  form.lbl->SetCaption("ab");
}

struct EventCase {
  const char* name;
  void (*deliver)(TTestForm& form);
};

class OneLayoutPerEvent : public ::testing::TestWithParam<EventCase> {
 protected:
  void SetUp() override {
    form.Read(kTestFormDescription);
    form.btn->OnClick = [this](TObject*) { ChangeTheLabelTwice(form); };
    form.Show();
    test_driver::Settle();
  }

  peer_spy::TPeerSpy spy;  // before the form, which it outlives
  TTestForm form;
};

TEST_P(OneLayoutPerEvent, MeasuresAChangedLabelOnce) {
  peer_spy::TLabelSpy& label = *spy.Form().labels.at(0);
  // Reading and showing the form may have measured the label already; the count starts at the
  // event.
  label.measures = 0;
  GetParam().deliver(form);
  test_driver::Settle();
  EXPECT_EQ(label.measures, 1);
  EXPECT_EQ(form.lbl->Caption(), "ab");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OneLayoutPerEvent,
    ::testing::Values(EventCase{"AClickWithTheMouse",
                                [](TTestForm& form) { test_driver::ClickWithMouse(*form.btn); }},
                      EventCase{"EnterOnTheButton",
                                [](TTestForm& form) {
                                  // A failed ASSERT leaves this lambda only, not the test, which
                                  // goes on to its own checks.
                                  ASSERT_TRUE(
                                      test_driver::PressKey(form, test_driver::TKey::Enter));
                                }},
                      EventCase{"APressByTheProgram", [](TTestForm& form) { form.btn->Click(); }},
                      EventCase{"AnEventFromTheToolkit",
                                [](TTestForm& form) {
                                  forms::detail::DispatchEvent(
                                      &form, [&form] { ChangeTheLabelTwice(form); });
                                }}),
    [](const ::testing::TestParamInfo<EventCase>& param) { return std::string(param.param.name); });

}  // namespace
