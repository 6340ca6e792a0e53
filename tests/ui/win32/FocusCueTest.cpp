// The keyboard's focus as on a native window: the button does not draw it
// while the window is used with the mouse, and draws it, as a dialog's
// controls do, once Tab, an arrow key or Alt was pressed.

#include <gtest/gtest.h>

#include "MainWindowFixture.h"

namespace win32_test {
namespace {

// The pixels of the button's face, as the screen shows it, along the
// bands where a focus rectangle runs: a few pixels inside its edge, clear
// of the caption, that differ from the face's own colour.
int FocusCuePixels(HWND button) {
  const Picture shown = ShownPicture(button);
  const std::uint32_t face = shown.Pixels[static_cast<std::size_t>(shown.Width) * 6 + 6];
  int count = 0;
  for (int y = 2; y < shown.Height - 2; ++y) {
    for (int x = 2; x < shown.Width - 2; ++x) {
      const bool band = y < 6 || y >= shown.Height - 6 || x < 6 || x >= shown.Width - 6;
      count += band && shown.Pixels[static_cast<std::size_t>(y * shown.Width + x)] != face ? 1 : 0;
    }
  }
  return count;
}

struct Key {
  const char* Name;
  UINT Message;
  WORD VirtualKey;
};

class FocusCue : public MainWindowTest, public testing::WithParamInterface<Key> {};

TEST_P(FocusCue, IsDrawnOnlyOnceTheKeyboardIsUsed) {
  ASSERT_EQ(GetFocus(), Button());
  const int atStart = FocusCuePixels(Button());
  ClickMouse(Button());
  EXPECT_EQ(FocusCuePixels(Button()), atStart) << "the focus changed the picture after a click";

  // As the keyboard sends it: Alt comes as a system key.
  const UINT scanCode = MapVirtualKeyW(GetParam().VirtualKey, MAPVK_VK_TO_VSC);
  const auto down = static_cast<LPARAM>(1U | (scanCode << 16) |
                                        (GetParam().Message == WM_SYSKEYDOWN ? 1U << 29 : 0U));
  PostMessageW(Button(), GetParam().Message, GetParam().VirtualKey, down);
  PostMessageW(Button(), GetParam().Message + 1, GetParam().VirtualKey,
               down | static_cast<LPARAM>((1U << 30) | (1U << 31)));
  Pump();
  ASSERT_EQ(GetFocus(), Button());
  // A dotted rectangle round the caption, 137 x 41 pixels less its inset:
  // a dot every other pixel along at least its long sides.
  EXPECT_GE(FocusCuePixels(Button()), atStart + 120)
      << "no focus rectangle after " << GetParam().Name;
  ClickMouse(Button());
  EXPECT_GE(FocusCuePixels(Button()), atStart + 120) << "the focus rectangle went after a click";
}

INSTANTIATE_TEST_SUITE_P(Keys, FocusCue,
                         testing::Values(Key{"Tab", WM_KEYDOWN, VK_TAB},
                                         Key{"Down", WM_KEYDOWN, VK_DOWN},
                                         Key{"Alt", WM_SYSKEYDOWN, VK_MENU}),
                         [](const testing::TestParamInfo<Key>& key) { return key.param.Name; });

}  // namespace
}  // namespace win32_test
