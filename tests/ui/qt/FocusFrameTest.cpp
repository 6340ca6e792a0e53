// The keyboard's focus as the user sees it on the screen: not drawn while
// the window is used with the mouse, drawn once the keyboard moves it, as
// on Qt's own windows.

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

#include <gtest/gtest.h>

#include <memory>

#include "Driver.h"
#include "Unit1.h"
#include "Widgets.h"

namespace {

// The pixels of the window as its screen shows them (what was painted, not
// what the window would paint now) in the style's focus colours: the
// palette's highlight and its shades, blue where the rest is grey and black.
int FocusColouredPixels(const TForm& form) {
  QScrollArea* window = test_driver::WindowOf(form);
  test_driver::Settle();
  const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
  int count = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      const QRgb pixel = shown.pixel(x, y);
      count += qBlue(pixel) - qRed(pixel) > 48 ? 1 : 0;
    }
  }
  return count;
}

TEST(KeyboardFocus, IsDrawnOnlyOnceTheKeyboardHasMovedIt) {
  const auto form = std::make_unique<TForm1>(nullptr);
  ASSERT_EQ(QApplication::style()->name(), "fusion");
  form->Show();
  test_driver::Settle();
  ASSERT_TRUE(form->btn1->Focused());
  EXPECT_EQ(FocusColouredPixels(*form), 0) << "the focus is drawn before the keyboard was used";
  test_driver::ClickWithMouse(*form->btn1);
  EXPECT_EQ(FocusColouredPixels(*form), 0) << "the focus is drawn after a click";

  ASSERT_TRUE(test_driver::PressKey(*form, test_driver::TKey::Tab));
  ASSERT_TRUE(form->btn1->Focused());
  // A frame round the button, 137 x 41 pixels: at least one line of it.
  EXPECT_GE(FocusColouredPixels(*form), 2 * (137 + 41) - 16) << "no focus frame after Tab";
  // It stays through a press.
  ASSERT_TRUE(test_driver::PressKey(*form, test_driver::TKey::Space));
  EXPECT_GE(FocusColouredPixels(*form), 2 * (137 + 41) - 16) << "no focus frame after a press";
}

}  // namespace
