#pragma once

// How a failure inside the toolkit's events reaches the program's user: no
// exception unwinds through the toolkit's own frames; each goes to the
// application's exception report.

#include <functional>

class TObject;

namespace forms::detail {

// Runs an event handler on behalf of the toolkit. Whatever it throws stops
// here and goes to the application's exception report, so that no
// exception unwinds through the toolkit's own frames.
void DispatchEvent(TObject* sender, const std::function<void()>& handler) noexcept;

// Brackets the toolkit's delivery of one event to the program's windows,
// whatever the event (paint, accessibility query, scroll bar, ...). A
// back end delivers each event through GuardedDelivery below. The failure is reported once the
// outermost delivery has ended, so that an error box never opens in the middle of a paint or of
// another event that is still being handled; only the first failure of such a delivery is kept.
class TEventGuard {
 public:
  TEventGuard() noexcept;
  TEventGuard(const TEventGuard&) = delete;
  TEventGuard& operator=(const TEventGuard&) = delete;
  ~TEventGuard();

  // To be called from inside a catch block; the report names the
  // application as the failure's sender.
  void Failed() noexcept;
};

// Delivers one event through `deliver` inside a TEventGuard: what it throws
// goes to the application's report, and the toolkit is answered `failed`.
template <class Result, class Deliver>
Result GuardedDelivery(const Deliver& deliver, Result failed) noexcept {
  TEventGuard guard;
  try {
    return deliver();
  } catch (...) {
    guard.Failed();
    return failed;
  }
}

}  // namespace forms::detail
