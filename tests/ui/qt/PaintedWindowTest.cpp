// The main window as it is painted, after each change of state a user
// meets: every label shows its whole caption, as far as it is in view, at
// the window's density and in a readable colour. Geometry can be right
// while a label paints nothing; these look at the pixels.

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Driver.h"
#include "Painted.h"
#include "Unit1.h"
#include "Widgets.h"

namespace {

using test_driver::WindowOf;

class PaintedWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm1>(nullptr);
    form_->Show();
    test_driver::Settle();
  }

  void TearDown() override {
    form_.reset();
    QApplication::setPalette(QApplication::style()->standardPalette());
  }

  void Press(int times) {
    for (int i = 0; i < times; ++i) {
      test_driver::ClickWithMouse(*form_->btn1);
    }
  }

  // Every label, checked as painted.
  void ExpectEveryCaptionShown(const std::string& after) {
    for (const TControl* label : {form_->lbl1, form_->lbl2, form_->lbl3, form_->lbl4}) {
      EXPECT_EQ(test_driver::CheckPaintedCaption(*label), "") << "after " << after;
    }
  }

  std::unique_ptr<TForm1> form_;
};

TEST_F(PaintedWindow, ShowsEveryCaptionAtOpenAndAfterEachPress) {
  ExpectEveryCaptionShown("opening");
  Press(1);
  ExpectEveryCaptionShown("one press");
  Press(2);
  ExpectEveryCaptionShown("three presses");
}

TEST_F(PaintedWindow, ShowsEveryCaptionAfterMinimisingAndRestoring) {
  Press(1);
  test_driver::MinimiseAndRestore(*form_);
  ExpectEveryCaptionShown("minimising and restoring");
}

TEST_F(PaintedWindow, ShowsTheCaptionsInViewAfterScrolling) {
  // Twelve presses carry the labels well past the client area's right edge.
  Press(12);
  ASSERT_TRUE(form_->HorzScrollBar().IsScrollBarVisible());
  const int range = form_->HorzScrollBar().Range();
  for (const int position : {range / 3, range}) {
    form_->HorzScrollBar().SetPosition(position);
    ExpectEveryCaptionShown("scrolling to " + std::to_string(form_->HorzScrollBar().Position()));
  }
  form_->HorzScrollBar().SetPosition(0);
  ExpectEveryCaptionShown("scrolling back to the start");
}

TEST_F(PaintedWindow, ShowsEveryCaptionReadablyAfterAColourSchemeChange) {
  Press(1);
  for (const auto& [window, text] : {std::pair{QColor(0x20, 0x20, 0x20), QColor(Qt::white)},
                                     std::pair{QColor(0x70, 0x70, 0x70), QColor(Qt::white)},
                                     std::pair{QColor(0xf0, 0xf0, 0xf0), QColor(Qt::black)}}) {
    QPalette palette = QApplication::style()->standardPalette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button}) {
      palette.setColor(role, window);
    }
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText}) {
      palette.setColor(role, text);
    }
    QApplication::setPalette(palette);
    ExpectEveryCaptionShown("a scheme of " + window.name().toStdString());
  }
}

// Run with two screens of different densities (the CTest registration
// gives them): the window goes from the one it opened on to the other, as
// when the user drags it to another monitor.
TEST_F(PaintedWindow, ShowsEveryCaptionAfterAMoveToAScreenOfAnotherDensity) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_GE(screens.size(), 2) << "the run's platform gives one screen";
  QScrollArea* window = WindowOf(*form_);
  ASSERT_NE(window, nullptr);
  Press(1);
  const int before = test_driver::DevicePixelsPerInch(*form_);
  const int clientWidth = form_->ClientWidth();
  const int clientHeight = form_->ClientHeight();

  QScreen* const opened = window->screen();
  QScreen* const other = screens[0] == opened ? screens[1] : screens[0];
  for (QScreen* target : {other, opened}) {
    const int labelWidth = form_->lbl1->Width();
    window->windowHandle()->setScreen(target);
    window->move(target->geometry().topLeft() + QPoint(40, 40));
    test_driver::Settle();
    ASSERT_EQ(window->screen(), target);
    const int now = test_driver::DevicePixelsPerInch(*form_);
    ExpectEveryCaptionShown("a move to a screen of " + std::to_string(now) + " dpi");
    // The form keeps its logical size (the window manager's frame is the
    // device's), and its labels their measure within what hinting at
    // another size moves it.
    EXPECT_NEAR(form_->ClientWidth(), clientWidth, 1);
    EXPECT_NEAR(form_->ClientHeight(), clientHeight, 1);
    EXPECT_NEAR(form_->lbl1->Width(), labelWidth, 2);
    const test_driver::TRectangle device = test_driver::DeviceBounds(*form_->lbl1);
    EXPECT_NEAR(device.Left, 16 * now / 96, 1);
    EXPECT_NEAR(device.Top, 72 * now / 96, 1);
    if (target == other) {
      EXPECT_NE(now, before) << "the screens' densities do not differ";
    }
    Press(1);
    ExpectEveryCaptionShown("a press on a screen of " + std::to_string(now) + " dpi");
  }
}

}  // namespace
