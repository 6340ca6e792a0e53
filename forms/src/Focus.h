#pragma once

// Where the keyboard focus goes: a rule of the form, the same on every back
// end. A back end reports what happened to its window; the form asks this
// rule which control takes the focus and gives it to that one.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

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
// `controls` in the order the description created them; nothing when none
// can take it. `focused` is the one that holds the focus now, if any.
//
// Whatever the window went through, the focus goes to the active control:
// of the controls that can take the focus, the one first in tab order, the
// first created among equals. Tab moves it to the next control in tab order
// and from the last back to the first; Shift+Tab the other way.
[[nodiscard]] inline std::optional<std::size_t> FocusTarget(std::span<const TFocusable> controls,
                                                            TFocusCause cause,
                                                            std::optional<std::size_t> focused) {
  // The controls that can take the focus, in tab order, then creation order.
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].CanFocus) {
      order.push_back(i);
    }
  }
  std::ranges::stable_sort(order, {}, [&](std::size_t i) { return controls[i].TabOrder; });
  if (order.empty()) {
    return std::nullopt;
  }
  const auto place = std::ranges::find(order, focused);
  const bool tab = cause == TFocusCause::TabForward || cause == TFocusCause::TabBackward;
  if (!tab || place == order.end()) {
    return order.front();
  }
  const std::size_t step = cause == TFocusCause::TabForward ? 1 : order.size() - 1;
  return order[(static_cast<std::size_t>(place - order.begin()) + step) % order.size()];
}

}  // namespace forms::detail
