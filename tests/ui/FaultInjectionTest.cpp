// Runs out of memory on purpose in the middle of a press, at every place
// where the press allocates a text as long as a caption, and in the report
// of such a failure, and checks what a user would see afterwards.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>

#include "Captions.h"
#include "Driver.h"
#include "InjectedFailure.h"
#include "Unit1.h"
#include "forms/Application.h"

namespace {

using injection::injected;
using injection::InjectedFailure;

// How many of the four captions a press has lengthened, if the captions are
// in a state a press can leave: the first few one press further than the
// rest. -1 otherwise.
int LengthenedCaptions(const TForm1& form, long pressesBefore) {
  const Captions before = Captions::AfterPresses(pressesBefore);
  const Captions after = Captions::AfterPresses(pressesBefore + 1);
  const Captions now = Captions::Of(form);
  using Field = std::string Captions::*;
  const Field fields[] = {&Captions::lbl1, &Captions::lbl2, &Captions::lbl3, &Captions::lbl4};
  int lengthened = 0;
  while (lengthened < 4 && now.*fields[lengthened] == after.*fields[lengthened]) {
    ++lengthened;
  }
  for (int i = lengthened; i < 4; ++i) {
    if (now.*fields[i] != before.*fields[i]) {
      return -1;
    }
  }
  return lengthened;
}

TEST(OutOfMemoryDuringAPress, StopsAtOnceKeepsWhatWasWrittenAndTheProgramGoesOn) {
  constexpr long kEarlierPresses = 2000;  // captions of 4,000 digits and more
  constexpr std::size_t kCaptionSized = 4000;
  int failuresSeen = 0;
  for (long at = 0;; ++at) {
    const auto form = std::make_unique<TForm1>(nullptr);
    form->Show();
    Captions::AfterPresses(kEarlierPresses).SetOn(*form);
    test_driver::Settle();

    std::string reported;
    {
      const InjectedFailure failure(at, kCaptionSized);
      reported =
          test_driver::DismissErrorBoxDuring([&] { test_driver::ClickWithMouse(*form->btn1); });
    }
    if (!injected) {
      // Past the press's last such allocation: the press ran whole.
      EXPECT_EQ(reported, "");
      EXPECT_EQ(LengthenedCaptions(*form, kEarlierPresses), 4);
      break;
    }
    ++failuresSeen;
    SCOPED_TRACE("allocation " + std::to_string(at) + " failed");
    EXPECT_EQ(reported, "Out of memory.");
    const int lengthened = LengthenedCaptions(*form, kEarlierPresses);
    EXPECT_GE(lengthened, 0) << "the captions are in a state no press leaves: a label after the "
                                "failure was lengthened, or a caption changed otherwise";
    EXPECT_LT(lengthened, 4) << "the failed press lengthened every caption";
    for (const TLabel* label : {form->lbl1, form->lbl2, form->lbl3, form->lbl4}) {
      EXPECT_TRUE(test_driver::DisplayedText(*label) == label->Caption())
          << label->Name() << " shows another text than its caption";
    }

    // The window goes on: the next press appends to every caption.
    const Captions beforeNext = Captions::Of(*form);
    test_driver::ClickWithMouse(*form->btn1);
    const Captions next = Captions::Of(*form);
    EXPECT_TRUE(next.lbl1 == beforeNext.lbl1 + "20" && next.lbl2 == beforeNext.lbl2 + "20" &&
                next.lbl3 == beforeNext.lbl3 + "30" && next.lbl4 == beforeNext.lbl4 + "70");
    ASSERT_LT(at, 100) << "a press should not make that many caption-sized allocations";
  }
  EXPECT_GE(failuresSeen, 4) << "every caption's lengthening was made to fail at least once";
}

TEST(OutOfMemoryDuringTheReport, FallsBackToAReportThatNeedsNoMemoryAndTheProgramGoesOn) {
  const auto form = std::make_unique<TForm1>(nullptr);
  form->Show();
  test_driver::Settle();
  // The report of a failed press runs out of memory in turn, while it
  // builds the message box.
  bool reportFailed = false;
  Application->OnException = [&](TObject*, const std::exception& exception) {
    const InjectedFailure failure(0, 0);
    try {
      Application->ShowException(exception);
    } catch (...) {
      reportFailed = injected;
      throw;
    }
  };
  form->btn1->OnClick = [](TObject*) { throw std::bad_alloc(); };
  testing::internal::CaptureStderr();
  const std::string box =
      test_driver::DismissErrorBoxDuring([&] { test_driver::ClickWithMouse(*form->btn1); });
  const std::string stderrText = testing::internal::GetCapturedStderr();
  Application->OnException = nullptr;

  EXPECT_TRUE(reportFailed) << "the report was made without allocating";
  // Once: in a box made without allocating where the back end can make
  // one so, otherwise as a line on the standard error stream.
  const bool inBox = box == "Out of memory.";
  const bool written = stderrText.find(": Out of memory.\n") != std::string::npos;
  EXPECT_TRUE(inBox != written) << "box: \"" << box << "\", standard error: \"" << stderrText
                                << "\"";

  // The program goes on, and reports the next failure in a box again.
  const std::string next =
      test_driver::DismissErrorBoxDuring([&] { test_driver::ClickWithMouse(*form->btn1); });
  EXPECT_EQ(next, "Out of memory.");
}

}  // namespace
