#pragma once

// How a failure inside the toolkit's events reaches the program's user: no
// exception unwinds through the toolkit's own frames; each goes to the
// application's exception report.

#include <functional>

class TObject;

namespace forms::detail {

// Every event the toolkit delivers to the program's windows (a press, a
// paint, an accessibility query, a scroll bar's request, ...) is bracketed
// by a TEventGuard; a back end delivers each through GuardedDelivery or
// DispatchEvent below. A failure takes one path, whatever the event:
//
// 1. The first failure of a delivery is kept; later ones of the same
//    delivery are not told.
// 2. When the outermost delivery has ended, the forms lay out what the
//    event changed before it failed (should that fail too, the first
//    failure is still the one told).
// 3. Then the application's exception report shows it, so that an error
//    box never opens in the middle of a paint or of another event that is
//    still being handled.
class TEventGuard {
 public:
  TEventGuard() noexcept;
  TEventGuard(const TEventGuard&) = delete;
  TEventGuard& operator=(const TEventGuard&) = delete;
  ~TEventGuard();

  // To be called from inside a catch block. The report names `sender` as
  // the failure's sender, or the application when none is given.
  void Failed(TObject* sender = nullptr) noexcept;
};

// Runs an event handler of `sender`'s on behalf of the toolkit, inside a
// TEventGuard: whatever it throws stops here and goes to the report. The
// changes it makes are laid out once, when it is over.
void DispatchEvent(TObject* sender, const std::function<void()>& handler) noexcept;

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
