#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Driver.h"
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

TEST_F(EventDispatch, ClickCalledDirectlyLetsTheFailureReachTheCaller) {
  form.failNextClick = true;
  EXPECT_THROW(form.btn->Click(), std::runtime_error);
}

TEST_F(EventDispatch, EnterAndSpaceOnTheFocusedButtonPressIt) {
  EXPECT_TRUE(form.btn->Focused());
  ASSERT_TRUE(test_driver::PressKey(form, test_driver::TKey::Enter));
  EXPECT_EQ(form.clicks, 1);
  ASSERT_TRUE(test_driver::PressKey(form, test_driver::TKey::Space));
  EXPECT_EQ(form.clicks, 2);
}

}  // namespace
