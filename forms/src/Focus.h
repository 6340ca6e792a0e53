#pragma once

// Where the keyboard focus goes: a rule of the form, the same on every back
// end. A back end reports what happened to its window; the form asks this
// rule which control takes the focus and gives it to that one.

#include <cstddef>
#include <optional>

namespace forms::detail {

enum class TFocusCause {
  // The window opened, became active again, came back from being
  // minimised, or took the focus itself, where keys do nothing.
  Shown,
  Activated,
  Restored,
  WindowFocused,
  // Tab and Shift+Tab.
  TabForward,
  TabBackward,
};

// What the rule knows of a control.
struct TFocusable {
  bool CanFocus = false;
  int TabOrder = 0;
};

// The index of the control that takes the focus after `cause`, among
// `count` controls in the order the description created them, `at(i)` a
// TFocusable of each; nothing when none can take it. `focused` is the one
// that holds the focus now, if any.
//
// Whatever the window went through, the focus goes to the active control:
// of the controls that can take the focus, the one first in tab order, the
// first created among equals. Tab moves it to the next control in tab order
// and from the last back to the first; Shift+Tab the other way.
template <class At>
[[nodiscard]] std::optional<std::size_t> FocusTarget(std::size_t count, const At& at,
                                                     TFocusCause cause,
                                                     std::optional<std::size_t> focused) {
  // Tab order, then creation order: a before b.
  const auto before = [&](std::size_t a, std::size_t b) {
    const TFocusable first = at(a);
    const TFocusable second = at(b);
    return first.TabOrder != second.TabOrder ? first.TabOrder < second.TabOrder : a < b;
  };
  std::optional<std::size_t> first;
  std::optional<std::size_t> last;
  for (std::size_t i = 0; i < count; ++i) {
    if (!at(i).CanFocus) {
      continue;
    }
    if (!first || before(i, *first)) {
      first = i;
    }
    if (!last || before(*last, i)) {
      last = i;
    }
  }
  const bool tab = cause == TFocusCause::TabForward || cause == TFocusCause::TabBackward;
  if (!tab || !focused || *focused >= count || !at(*focused).CanFocus) {
    return first;
  }
  const bool forward = cause == TFocusCause::TabForward;
  // The nearest control past the focused one in the direction of travel.
  std::optional<std::size_t> next;
  for (std::size_t i = 0; i < count; ++i) {
    if (!at(i).CanFocus || i == *focused) {
      continue;
    }
    const bool past = forward ? before(*focused, i) : before(i, *focused);
    const bool nearer = !next || (forward ? before(i, *next) : before(*next, i));
    if (past && nearer) {
      next = i;
    }
  }
  if (next) {
    return next;
  }
  return forward ? first : last;
}

}  // namespace forms::detail
