#pragma once

// What a key does to a focused control: one rule on every back end, which tells the key.

namespace forms::detail {

enum class TKey {
  // Either Enter key: the main one or the keypad's.
  Enter,
  Other,
};

struct TKeyStroke {
  TKey Key = TKey::Other;
  // Shift, Ctrl, Alt or another modifier was held.
  bool Modified = false;
};

// True when `stroke` presses the focused button as a click does: Enter with
// no modifier held. (Space presses it too, through the toolkit's own button,
// which shows it pressed while the key is down.)
[[nodiscard]] constexpr bool PressesFocusedButton(const TKeyStroke& stroke) {
  return stroke.Key == TKey::Enter && !stroke.Modified;
}

}  // namespace forms::detail
