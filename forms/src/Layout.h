#pragma once

#include <exception>

namespace forms::detail {

class TFormCore;

// The forms waiting for their layout, linked through themselves so that asking cannot fail.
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

// While one lives, changed captions and fonts only queue their form; the
// forms lay out when the outermost deferral ends. Events run inside one, so
// that an event costs one layout however many labels it changes.
class TLayoutDeferral {
 public:
  TLayoutDeferral() noexcept { ++depth_; }
  TLayoutDeferral(const TLayoutDeferral&) = delete;
  TLayoutDeferral& operator=(const TLayoutDeferral&) = delete;
  // Lays out the waiting forms; a failure reaches the caller, unless the
  // event's own failure is on its way: the layout then waits for the next.
  ~TLayoutDeferral() noexcept(false);

  [[nodiscard]] static bool Active() noexcept { return depth_ > 0; }

 private:
  static inline int depth_ = 0;
  int uncaught_ = std::uncaught_exceptions();
};

}  // namespace forms::detail
