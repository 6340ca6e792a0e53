// Runs out of memory on purpose in the middle of a press, at every place
// where the press allocates a text as long as a caption, and checks what a
// user would see afterwards.
//
// This program replaces the global operator new, so it is a test program of
// its own.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "Captions.h"
#include "Driver.h"
#include "Unit1.h"

namespace {

// When armed, the allocation numbered `countdown` (from 0) among those of at
// least `minimum` bytes fails.
std::atomic<long> countdown{-1};
std::atomic<std::size_t> minimum{0};
std::atomic<bool> injected{false};

void* Allocate(std::size_t size) {
  if (size >= minimum.load() && countdown.load() >= 0 && countdown.fetch_sub(1) == 0) {
    injected = true;
    throw std::bad_alloc();
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc();
}

class InjectedFailure {
 public:
  InjectedFailure(long at, std::size_t bytes) {
    injected = false;
    minimum = bytes;
    countdown = at;
  }
  InjectedFailure(const InjectedFailure&) = delete;
  InjectedFailure& operator=(const InjectedFailure&) = delete;
  ~InjectedFailure() { countdown = -1; }
};

// How many of the four captions a press has lengthened, if the captions are
// in a state a press can leave: the first few one press further than the
// rest. -1 otherwise.
int LengthenedCaptions(const TForm1& form, long pressesBefore) {
  const Captions before = Captions::AfterPresses(pressesBefore);
  const Captions after = Captions::AfterPresses(pressesBefore + 1);
  const Captions now = Captions::Of(form);
  const std::string Captions::*fields[] = {&Captions::lbl1, &Captions::lbl2, &Captions::lbl3,
                                           &Captions::lbl4};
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
    EXPECT_GE(lengthened, 0) << "the captions are in no state a press can leave";
    EXPECT_LT(lengthened, 4);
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

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
