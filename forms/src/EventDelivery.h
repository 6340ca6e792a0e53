#pragma once

// No exception unwinds through the toolkit's frames. Every event the toolkit
// delivers (a press, a paint, an accessibility query, ...) runs inside a
// TEventGuard, through GuardedDelivery or DispatchEvent. When the outermost
// delivery ends, the forms lay out what the event changed before it failed;
// then its first failure (later ones, a failing layout's too, are not told)
// goes to the application's report, so that an error box never opens in the
// middle of a paint or of another event still being handled.

#include <functional>

class TObject;

namespace forms::detail {

class TEventGuard {
 public:
  TEventGuard() noexcept;
  TEventGuard(const TEventGuard&) = delete;
  TEventGuard& operator=(const TEventGuard&) = delete;
  ~TEventGuard();

  // From inside a catch block; the report names `sender`, or else the application.
  void Failed(TObject* sender = nullptr) noexcept;
};

// Runs `sender`'s handler inside a TEventGuard and a TLayoutDeferral: its
// changes are laid out once, when it is over.
void DispatchEvent(TObject* sender, const std::function<void()>& handler) noexcept;

// Delivers one event inside a TEventGuard; if it throws, the toolkit is answered `failed`.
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
