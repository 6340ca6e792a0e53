// The form's window in Qt's pixels where they are not logical ones: Qt's
// scaling off on a dense screen (the layer scales by 1.25 or 1.5), or Qt's
// ratio rounded past the density (the layer shrinks by 0.75). What Qt is
// handed and what it shows must be the form's logical numbers at the
// screen's scale: the scroll bars' ranges, steps and positions, the fonts,
// the controls' edges, a label's width, and what a label repaints as it
// grows. The registrations name each screen by its density
// ("Screen144dpi"); with two screens every check is made again after a move
// to the other, as when the user drags the window to another monitor.

#include <QAbstractSlider>
#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Driver.h"
#include "EventDelivery.h"
#include "TestForm.h"
#include "Widgets.h"

namespace {

using test_driver::WidgetOf;
using test_driver::WindowOf;

int ScreenDensity(const QScreen& screen) {
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("(\\d+)dpi$")).match(screen.name());
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Qt's pixels to a logical one: what Qt's own ratio leaves of the density
// over 96.
double FactorOn(const QScreen& screen) {
  return ScreenDensity(screen) / 96.0 / screen.devicePixelRatio();
}

int ToQt(double logical, double factor) { return static_cast<int>(std::lround(logical * factor)); }

// A control's rectangle in Qt's pixels: its edges mapped.
QRect EdgesToQt(const TControl& control, double factor) {
  const int left = ToQt(control.Left(), factor);
  const int top = ToQt(control.Top(), factor);
  return {left, top, ToQt(control.Left() + control.Width(), factor) - left,
          ToQt(control.Top() + control.Height(), factor) - top};
}

// Runs `check` with the window on each of the run's screens in turn, the
// one it opened on first.
template <class Check>
void OnEveryScreen(QScrollArea& window, const Check& check) {
  std::vector<QScreen*> screens{window.screen()};
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen != screens.front()) {
      screens.push_back(screen);
    }
  }
  for (QScreen* screen : screens) {
    if (screen != window.screen()) {
      window.windowHandle()->setScreen(screen);
      window.move(screen->geometry().topLeft() + QPoint(40, 40));
      test_driver::Settle();
      ASSERT_EQ(window.screen(), screen);
    }
    SCOPED_TRACE("on " + screen->name().toStdString() + " at Qt's ratio " +
                 std::to_string(screen->devicePixelRatio()));
    check(FactorOn(*screen));
  }
}

class ScaledWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Read(kTestFormDescription);
    form.Show();
    test_driver::Settle();
    window = WindowOf(form);
    ASSERT_NE(window, nullptr);
    ASSERT_GT(ScreenDensity(*window->screen()), 0)
        << "the run's screens are not named by their density";
  }

  void SetCaption(const std::string& caption) {
    forms::detail::DispatchEvent(&form, [&] { form.lbl->SetCaption(caption); });
    test_driver::Settle();
  }

  TTestForm form;
  QScrollArea* window = nullptr;
};

// With no bar to show, the client still holds the controls as far as they
// reach, at the scale of the screen the window is on: a move to a denser
// one would otherwise cut the controls off at the old size.
TEST(ScaledWindowScrolling, TheClientHoldsTheControlsWithNoBarShown) {
  TTestForm form;
  form.Read(TestFormDescriptionWith(17, "    AutoSize = False"));
  form.Show();
  test_driver::Settle();
  QScrollArea* const window = WindowOf(form);
  ASSERT_NE(window, nullptr);
  OnEveryScreen(*window, [&](double factor) {
    EXPECT_FALSE(form.HorzScrollBar().IsScrollBarVisible());
    EXPECT_FALSE(form.VertScrollBar().IsScrollBarVisible());
    // The button's far edges, 153 and 57; the label's top, 60.
    EXPECT_EQ(window->widget()->size(), QSize(ToQt(153, factor), ToQt(60, factor)));
  });
}

TEST(ScaledWindowScrolling, ScrollBarsShowTheFormsScrollingInQtsPixels) {
  // A label of its designed size (none), which a move to another screen
  // leaves as it is; the window smaller than the 153 x 60 the controls
  // cover: both bars show.
  TTestForm form;
  form.Read(TestFormDescriptionWith(17, "    AutoSize = False"));
  form.SetBounds(form.Left(), form.Top(), 60, 60);
  form.Show();
  test_driver::Settle();
  QScrollArea* const window = WindowOf(form);
  ASSERT_NE(window, nullptr);
  OnEveryScreen(*window, [&](double factor) {
    for (const bool horizontal : {true, false}) {
      SCOPED_TRACE(horizontal ? "horizontally" : "vertically");
      TControlScrollBar& logical = horizontal ? form.HorzScrollBar() : form.VertScrollBar();
      QScrollBar* bar = horizontal ? window->horizontalScrollBar() : window->verticalScrollBar();
      ASSERT_TRUE(logical.IsScrollBarVisible());
      ASSERT_TRUE(bar->isVisible());
      const QSize client = window->widget()->size();
      EXPECT_EQ(horizontal ? client.width() : client.height(), ToQt(logical.Range(), factor))
          << "the area the controls cover";
      EXPECT_EQ(bar->singleStep(), ToQt(8, factor));

      logical.SetPosition(0);
      test_driver::Settle();
      bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      test_driver::Settle();
      EXPECT_EQ(logical.Position(), 8) << "a click on the bar's arrow scrolls a line";
      for (const int position : {5, 13}) {
        logical.SetPosition(position);
        test_driver::Settle();
        EXPECT_EQ(bar->value(), ToQt(position, factor)) << "the form scrolled to " << position;
      }
      for (const int value : {7, 11}) {
        bar->setValue(value);
        test_driver::Settle();
        EXPECT_EQ(logical.Position(), ToQt(value, 1 / factor)) << "the bar dragged to " << value;
        EXPECT_EQ(bar->value(), value) << "the bar moved from where it was dragged";
      }

      // A touchpad's part of a notch, towards the user (or right): a third
      // of a notch's lines.
      logical.SetPosition(0);
      test_driver::Settle();
      const QPoint part = horizontal ? QPoint(-40, 0) : QPoint(0, -40);
      QWheelEvent turn(QPointF(1, 1), window->viewport()->mapToGlobal(QPointF(1, 1)), QPoint(),
                       part, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(window->viewport(), &turn);
      test_driver::Settle();
      EXPECT_EQ(logical.Position(), 8 * QApplication::wheelScrollLines() / 3)
          << "a third of a notch";

      logical.SetPosition(logical.Range());
      test_driver::Settle();
      EXPECT_EQ(bar->value(), bar->maximum()) << "the form is at its end, the bar is not";
      const int end = logical.Position();
      bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      test_driver::Settle();
      EXPECT_EQ(logical.Position(), end) << "an arrow scrolled past the end";
      bar->setValue(bar->minimum());
      test_driver::Settle();
      bar->setValue(bar->maximum());
      test_driver::Settle();
      EXPECT_EQ(logical.Position(), end) << "the bar dragged to its end, the form is not";
      EXPECT_EQ(bar->value(), bar->maximum()) << "the bar moved back from its end";
      logical.SetPosition(0);
      test_driver::Settle();
      EXPECT_EQ(bar->value(), bar->minimum());
    }
  });
}

TEST_F(ScaledWindow, FontsAndControlsAreTheFormsAtTheScreensScale) {
  // Odd near edges, which tell mapped edges from mapped sizes.
  form.btn->SetBounds(17, 17, 85, 23);
  OnEveryScreen(*window, [&](double factor) {
    const QWidget* label = WidgetOf(*form.lbl);
    const QWidget* button = WidgetOf(*form.btn);
    // Font heights of -21 and -11 logical pixels; halves round away from 0.
    EXPECT_EQ(label->font().pixelSize(), ToQt(21, factor)) << "the label's own font";
    EXPECT_EQ(button->font().pixelSize(), ToQt(11, factor)) << "the form's font on its button";
    EXPECT_EQ(button->geometry(), EdgesToQt(*form.btn, factor));
    EXPECT_EQ(label->geometry(), EdgesToQt(*form.lbl, factor));
    // One line of the label's font, to the nearest pixel, in Qt's pixels
    // and then in logical ones.
    const double line = QFontMetricsF(label->font()).height();
    EXPECT_EQ(form.lbl->Height(), ToQt(std::round(line), 1 / factor));
  });
}

// A positive height is the whole line's: the font takes the pixel size
// whose line comes nearest to it at the screen's scale.
TEST(ScaledWindowFont, APositiveHeightIsTheNearestLine) {
  for (const int height : {24, 31, 37}) {
    TTestForm form;
    form.Read(TestFormDescriptionWith(15, "    Font.Height = " + std::to_string(height)));
    form.Show();
    test_driver::Settle();
    QScrollArea* const window = WindowOf(form);
    ASSERT_NE(window, nullptr);
    OnEveryScreen(*window, [&](double factor) {
      const int line = ToQt(height, factor);
      QFont font = WidgetOf(*form.lbl)->font();
      const auto miss = [&](int pixelSize) {
        font.setPixelSize(pixelSize);
        return std::abs(QFontMetricsF(font).height() - line);
      };
      const int chosen = font.pixelSize();
      EXPECT_LE(miss(chosen), miss(chosen - 1)) << height << " at " << chosen;
      EXPECT_LE(miss(chosen), miss(chosen + 1)) << height << " at " << chosen;
    });
  }
}

TEST_F(ScaledWindow, ALabelIsTheWholeLogicalWidthThatHoldsItsText) {
  OnEveryScreen(*window, [&](double factor) {
    int roundedUp = 0;
    for (const char* caption :
         {"Метка", "1 способ:20", "2 способ:20", "Всего:70", "ii", "W", "Проверка", "0123456789"}) {
      SetCaption(caption);
      const double width =
          QFontMetricsF(WidgetOf(*form.lbl)->font()).horizontalAdvance(QString::fromUtf8(caption)) /
          factor;
      EXPECT_GE(form.lbl->Width(), width - 1e-6) << caption;
      EXPECT_LT(form.lbl->Width() - 1, width) << caption;
      const double fraction = width - std::floor(width);
      roundedUp += fraction > 0.02 && fraction < 0.48 ? 1 : 0;
    }
    EXPECT_GT(roundedUp, 0) << "no caption tells rounding up from rounding to the nearest";
  });
}

// The window as last painted into its backing store.
QImage OnScreen(QScrollArea& window, const QRect& inViewport) {
  const QPoint at = window.viewport()->mapTo(&window, inViewport.topLeft());
  return window.windowHandle()
      ->screen()
      ->grabWindow(window.winId(), at.x(), at.y(), inViewport.width(), inViewport.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// The same, once the whole window is painted afresh.
QImage Fresh(QScrollArea& window, const QRect& inViewport) {
  window.viewport()->repaint();
  return OnScreen(window, inViewport);
}

// Where two pictures differ, in words; empty where they do not.
std::string Difference(const QImage& shown, const QImage& fresh) {
  if (shown.isNull() || fresh.isNull()) {
    return "no picture: the rectangle is not on the screen";
  }
  if (shown.size() != fresh.size()) {
    return "sizes " + std::to_string(shown.width()) + "x" + std::to_string(shown.height()) +
           " and " + std::to_string(fresh.width()) + "x" + std::to_string(fresh.height());
  }
  for (int x = 0; x < shown.width(); ++x) {
    for (int y = 0; y < shown.height(); ++y) {
      if (shown.pixel(x, y) != fresh.pixel(x, y)) {
        return "column " + std::to_string(x) + " of " + std::to_string(shown.width()) + ", row " +
               std::to_string(y);
      }
    }
  }
  return "";
}

// A label that grows repaints only what its growth changed: after every
// append what shows is what a paint of the whole window would show. A
// label of a fixed width does not grow: only the repainted span shows the
// new text, and an italic letter reaches past its advance, a kerned one
// back over the letter before it.
struct GrowingCase {
  const char* what;
  int line;  // of the test form's description, replaced by `replacement`
  const char* replacement;
};

const GrowingCase kGrowingCases[] = {
    {"auto-sized", 18, "    ParentFont = False"},
    {"of a fixed width, in italics", 18,
     "    ParentFont = False\n    AutoSize = False\n    Width = 600\n    Height = 40\n"
     "    Font.Style = [fsItalic]"},
};

TEST(ScaledWindowRepaint, AGrowingLabelShowsWhatAFreshPaintShows) {
  for (const GrowingCase& c : kGrowingCases) {
    SCOPED_TRACE(c.what);
    TTestForm form;
    form.Read(TestFormDescriptionWith(c.line, c.replacement));
    form.SetBounds(form.Left(), form.Top(), 700, 200);
    form.Show();
    test_driver::Settle();
    QScrollArea* const window = WindowOf(form);
    ASSERT_NE(window, nullptr);
    OnEveryScreen(*window, [&](double) {
      form.lbl->SetCaption("Метка");
      for (const char* appended : {"1", "f", "A", "V", "W", "f", "7", "T", "o", "y", ".", "f"}) {
        forms::detail::DispatchEvent(&form,
                                     [&] { form.lbl->SetCaption(form.lbl->Caption() + appended); });
        test_driver::Settle();
        const QWidget* label = WidgetOf(*form.lbl);
        const QRect shown =
            QRect(label->mapTo(window->viewport(), QPoint()), label->size().grownBy({0, 0, 2, 0}))
                .intersected(window->viewport()->rect());
        const QImage painted = OnScreen(*window, shown);
        ASSERT_EQ(Difference(painted, Fresh(*window, shown)), "")
            << "after \"" << form.lbl->Caption() << "\"";
      }
    });
  }
}

// A label paints from runs of 256 characters. Repainted in part, as when
// something that covered it goes away, it paints every run whose ink
// reaches into the part: the italic f that ends the first run reaches past
// its advance into the second's.
TEST(ScaledWindowRepaint, APartRepaintedPaintsTheInkOfEveryRunReachingIntoIt) {
  TTestForm form;
  form.Read(TestFormDescriptionWith(
      17, "    Font.Style = [fsItalic]\n    AutoSize = False\n    Width = 3500\n    Height = 40"));
  form.SetBounds(0, 0, 1000, 200);
  form.Show();
  test_driver::Settle();
  QScrollArea* const window = WindowOf(form);
  ASSERT_NE(window, nullptr);
  const std::string caption = std::string(255, '1') + "f" + std::string(44, '1');
  forms::detail::DispatchEvent(&form, [&] { form.lbl->SetCaption(caption); });
  test_driver::Settle();
  OnEveryScreen(*window, [&](double) {
    QWidget* const label = WidgetOf(*form.lbl);
    const QFontMetricsF metrics(label->font());
    const double second = metrics.horizontalAdvance(QString::fromStdString(caption.substr(0, 256)));
    ASSERT_LT(metrics.rightBearing(u'f'), 0) << "the italic f does not reach past its advance";
    // Scrolled so that the second run's start is in view.
    form.HorzScrollBar().SetPosition(
        form.lbl->Left() + static_cast<int>(second / (label->width() / double(form.lbl->Width()))) -
        100);
    test_driver::Settle();
    for (int from = static_cast<int>(std::ceil(second)); from < second + 3; ++from) {
      label->repaint(QRect(from, 0, 8, label->height()));
      const QRect shown(label->mapTo(window->viewport(), QPoint(from, 0)),
                        QSize(8, label->height()));
      const QImage painted = OnScreen(*window, shown);
      ASSERT_EQ(Difference(painted, Fresh(*window, shown)), "")
          << "repainted from column " << from << ", the second run starting at " << second;
    }
  });
}

// A screen of 1367 x 769 device pixels at Qt's ratio of 1.25 or 1.5: Qt's
// own numbers of it are rounded (1094 x 615, 911 x 513), and only what
// surely lies on it may hold the window. The test form, 300 x 200 and
// designed far past the screen's corner, opens at its far edges.
struct FractionalCase {
  double ratio;
  bool pastTheFarCorner;  // else before the near one
  test_driver::TRectangle device;
};

const FractionalCase kFractionalCases[] = {
    // Qt's 0 is surely the screen's first device pixel at either ratio.
    {1.25, false, {0, 0, 375, 250}},
    {1.5, false, {0, 0, 450, 300}},
    // 1094 at 1.25 is 1367 or 1368 device pixels: surely 1367, the screen's
    // width. 991 + 375 = 1366, as 794 would land on 993. Down, 615 is
    // surely 769, and 415 lands on 519, 519 + 250 = 769.
    {1.25, true, {991, 519, 375, 250}},
    // 911 at 1.5 is 1366 or 1367: surely 1366. 610 lands on 915,
    // 915 + 450 = 1365, as 611 would land on 917. Down, 513 is surely 769
    // (or 770); 312 lands on 468, 468 + 300 = 768, as 313 would on 470.
    {1.5, true, {915, 468, 450, 300}},
};

TEST(FractionalRatio, TheWindowOpensWithinWhatSurelyIsTheScreen) {
  for (const bool pastTheFarCorner : {true, false}) {
    SCOPED_TRACE(pastTheFarCorner ? "past the far corner" : "before the near corner");
    TTestForm form;
    form.Read(kTestFormDescription);
    const int designed = pastTheFarCorner ? 3000 : -3000;
    form.SetBounds(designed, designed, 300, 200);
    form.Show();
    test_driver::Settle();
    const qreal ratio = WindowOf(form)->screen()->devicePixelRatio();
    const FractionalCase* expected = nullptr;
    for (const FractionalCase& c : kFractionalCases) {
      expected = c.ratio == ratio && c.pastTheFarCorner == pastTheFarCorner ? &c : expected;
    }
    ASSERT_NE(expected, nullptr) << "no device numbers worked out at Qt's ratio " << ratio;
    const test_driver::TRectangle outer = test_driver::DeviceOuterBounds(form);
    EXPECT_EQ(outer.Left, expected->device.Left);
    EXPECT_EQ(outer.Top, expected->device.Top);
    EXPECT_EQ(outer.Width, expected->device.Width);
    EXPECT_EQ(outer.Height, expected->device.Height);
  }
}

}  // namespace
