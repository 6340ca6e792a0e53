#pragma once

// When the forms lay out: once an event is over, however many of their
// controls it changed.

#include <exception>

namespace forms::detail {

class TFormCore;

// The forms waiting for their layout. They are linked through themselves,
// so that asking for a layout cannot fail.
class TLayoutQueue {
 public:
  // Queues `form` unless it waits already.
  static void Add(TFormCore& form) noexcept;
  static void Remove(TFormCore& form) noexcept;
  // Lays out every form that waits, each once.
  static void LayOutQueuedForms();

 private:
  static inline TFormCore* head_ = nullptr;
};

// While one of these lives, the forms' layout waits: captions and fonts
// that change only mark their form, and the forms lay out once, when the
// outermost deferral ends. Events (a press, a message from the toolkit)
// run inside one, so that one event costs one layout however many labels
// it changes.
class TLayoutDeferral {
 public:
  TLayoutDeferral() noexcept { ++depth_; }
  TLayoutDeferral(const TLayoutDeferral&) = delete;
  TLayoutDeferral& operator=(const TLayoutDeferral&) = delete;
  // Lays out the forms that wait. A failure to do so reaches the caller,
  // unless a failure of the event itself is already on its way: the layout
  // then stays due and runs with the next one.
  ~TLayoutDeferral() noexcept(false);

  [[nodiscard]] static bool Active() noexcept { return depth_ > 0; }

 private:
  static inline int depth_ = 0;
  int uncaught_ = std::uncaught_exceptions();
};

}  // namespace forms::detail
