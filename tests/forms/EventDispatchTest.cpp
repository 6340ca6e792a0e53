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
  void TearDown() override { Application->OnException = nullptr; }

  TTestForm form;
};

TEST_F(EventDispatch, AFailingHandlerIsReportedInAMessageBoxAndTheFormGoesOn) {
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

  forms::detail::GuardedDelivery([]() -> int { throw std::runtime_error("no sender"); }, 0);
  ASSERT_EQ(reports.size(), 2U);
  EXPECT_EQ(senders.back(), Application) << "a failure outside a handler is the application's";
}

TEST_F(EventDispatch, ClickCalledDirectlyLetsTheFailureReachTheCaller) {
  form.failNextClick = true;
  EXPECT_THROW(form.btn->Click(), std::runtime_error);
}

// One event, one layout: an event that changes a label twice has it
// measured once, after the event, however the event came.
void ChangeTheLabelTwice(TTestForm& form) {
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
