#pragma once

// Where the keyboard focus goes, on every back end. Whatever the window went
// through (it opened, was activated or restored, took the focus, or the user
// pressed Tab or Shift+Tab), the back end tells the form, and the focus goes
// to the focusable control first in tab order, the first created among
// equals. Tab moves it to no other: the form has only one that can take it.

#include <cstddef>
#include <optional>
#include <span>

namespace forms::detail {

// What the rule knows of a control.
struct TFocusable {
  bool CanFocus = false;
  int TabOrder = 0;
};

// The index of the active control among `controls`, in the order the
// description created them; nothing when none can take the focus.
[[nodiscard]] inline std::optional<std::size_t> FocusTarget(std::span<const TFocusable> controls) {
  std::optional<std::size_t> first;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].CanFocus && (!first || controls[i].TabOrder < controls[*first].TabOrder)) {
      first = i;
    }
  }
  return first;
}

}  // namespace forms::detail
