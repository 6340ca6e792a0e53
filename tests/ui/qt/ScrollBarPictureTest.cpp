// The window's horizontal scroll bar as it stands on the screen while the
// labels grow press by press: always the picture its state draws, though a
// press that leaves that picture as it was does not repaint it.

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

#include "Captions.h"
#include "Driver.h"
#include "Unit1.h"
#include "Widgets.h"

namespace {

// Counts the paints a widget is sent.
class PaintCounter final : public QObject {
 public:
  explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  int Paints = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    Paints += event->type() == QEvent::Paint ? 1 : 0;
    return false;
  }
};

class HorizontalBar : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm1>(nullptr);
    form->Show();
    test_driver::Settle();
    area = test_driver::WindowOf(*form);
    ASSERT_NE(area, nullptr);
    bar = area->horizontalScrollBar();
  }

  void PressUntilTheBarShows() {
    for (int presses = 0; presses < 50 && !bar->isVisible(); ++presses) {
      form->btn1->Click();
      test_driver::Settle();
    }
    ASSERT_TRUE(bar->isVisible()) << "no scroll bar after 50 presses";
  }

  // The bar as the window shows it: what was last painted into the
  // window's backing store there.
  [[nodiscard]] QImage OnScreen() const {
    const QPoint at = bar->mapTo(area, QPoint());
    return area->windowHandle()
        ->screen()
        ->grabWindow(area->winId(), at.x(), at.y(), bar->width(), bar->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }

  // The bar as its state draws it now.
  [[nodiscard]] QImage Drawn() const {
    return bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  std::unique_ptr<TForm1> form;
  QScrollArea* area = nullptr;
  QScrollBar* bar = nullptr;
};

TEST_F(HorizontalBar, ShowsWhatItsStateDrawsAfterEveryPress) {
  PressUntilTheBarShows();
  // The slider shortens with the first presses after the bar shows, then
  // stays at its shortest; scrolled to the end, it then moves.
  for (int press = 1; press <= 40; ++press) {
    if (press == 30) {
      bar->setValue(bar->maximum());
      test_driver::Settle();
    }
    form->btn1->Click();
    test_driver::Settle();
    ASSERT_EQ(OnScreen(), Drawn()) << "press " << press << " after the bar showed";
  }
}

TEST_F(HorizontalBar, APressThatLeavesItsPictureAsItWasDoesNotRepaintIt) {
  // Long captions: the slider is at its shortest and at the start.
  Captions::AfterPresses(2000).SetOn(*form);
  test_driver::Settle();
  ASSERT_TRUE(bar->isVisible());
  const QImage before = OnScreen();
  const PaintCounter counter(*bar);
  const int maximum = bar->maximum();

  form->btn1->Click();
  test_driver::Settle();

  ASSERT_GT(bar->maximum(), maximum) << "the press did not widen the area";
  EXPECT_EQ(counter.Paints, 0);
  EXPECT_EQ(OnScreen(), before);
  EXPECT_EQ(OnScreen(), Drawn());
}

}  // namespace
