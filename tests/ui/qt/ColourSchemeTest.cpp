// The window's text under the system's colour schemes: the controls' own
// black stays while it reads well and gives way to the scheme's text
// colour where it does not.

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QScrollArea>
#include <QStyle>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "Contrast.h"
#include "Driver.h"
#include "Unit1.h"
#include "Widgets.h"
#include "forms/Application.h"

namespace {

TColor ToTColor(QRgb rgb) { return qRed(rgb) | qGreen(rgb) << 8 | qBlue(rgb) << 16; }

QPalette Scheme(QColor window, QColor text, QColor button, QColor buttonText) {
  QPalette palette = QApplication::style()->standardPalette();
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Button, button);
  palette.setColor(QPalette::ButtonText, buttonText);
  return palette;
}

// The widget standing at the control's place, drawn as the user sees it.
QImage Picture(const TControl& control) {
  QScrollArea* area = test_driver::WindowOf(control.Parent());
  QWidget* widget = test_driver::WidgetOf(control);
  if (area == nullptr || widget == nullptr) {
    return {};
  }
  return area->viewport()
      ->grab(QRect(widget->mapTo(area->viewport(), QPoint()), widget->size()))
      .toImage();
}

// The contrast of the picture's darkest and lightest pixels: text against
// the surface it is drawn on.
double TextContrast(const QImage& picture) {
  QRgb darkest = qRgb(255, 255, 255);
  QRgb lightest = qRgb(0, 0, 0);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb pixel = picture.pixel(x, y);
      if (qGray(pixel) < qGray(darkest)) {
        darkest = pixel;
      }
      if (qGray(pixel) > qGray(lightest)) {
        lightest = pixel;
      }
    }
  }
  return forms::detail::ContrastRatio(ToTColor(darkest), ToTColor(lightest));
}

struct SchemeCase {
  const char* what;
  QColor window, text, button, buttonText;
  bool fixedColourKept;
};

TEST(ColourSchemes, TextReadsWellOnLightDarkAndHighContrastSchemes) {
  const SchemeCase cases[] = {
      {"light", QColor(0xEF, 0xEF, 0xEF), Qt::black, QColor(0xEF, 0xEF, 0xEF), Qt::black, true},
      {"dark", QColor(0x35, 0x35, 0x35), QColor(0xEE, 0xEE, 0xEE), QColor(0x3C, 0x3C, 0x3C),
       QColor(0xEE, 0xEE, 0xEE), false},
      {"high contrast", Qt::black, Qt::white, Qt::black, Qt::yellow, false},
      // The form is painted in the button face: its labels take the button
      // text, not the window text meant for the light windows.
      {"dark buttons, light windows", QColor(0xF0, 0xF0, 0xF0), Qt::black, QColor(0x30, 0x30, 0x30),
       QColor(0xF0, 0xF0, 0xF0), false},
  };
  Application->Initialize();  // the toolkit, before its palette is set
  for (const SchemeCase& c : cases) {
    // The scheme is the system's before the window opens, as on a desktop.
    QApplication::setPalette(Scheme(c.window, c.text, c.button, c.buttonText));
    const auto form = std::make_unique<TForm1>(nullptr);
    form->Show();
    test_driver::Settle();
    for (const TControl* control :
         {static_cast<const TControl*>(form->lbl1), static_cast<const TControl*>(form->lbl4),
          static_cast<const TControl*>(form->btn1)}) {
      const QImage picture = Picture(*control);
      ASSERT_FALSE(picture.isNull()) << c.what << ": " << control->Name();
      EXPECT_GE(TextContrast(picture), forms::detail::kReadableContrast)
          << c.what << ": " << control->Name();
      // Black text keeps its black where it reads well.
      bool black = false;
      for (int y = 0; y < picture.height() && !black; ++y) {
        for (int x = 0; x < picture.width() && !black; ++x) {
          black = picture.pixel(x, y) == qRgb(0, 0, 0);
        }
      }
      if (c.fixedColourKept) {
        EXPECT_TRUE(black) << c.what << ": " << control->Name();
      }
    }
  }
  QApplication::setPalette(QApplication::style()->standardPalette());
}

// The colour a picture shows most: the surface its text is drawn on.
QRgb Surface(const QImage& picture) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      ++counts[picture.pixel(x, y) | 0xFF000000U];
    }
  }
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// The text as painted on its surface: the pixel that stands out from the
// surface most, inside the control's edges (a button's outline is no text).
struct TPaintedText {
  QRgb surface;
  QRgb ink;
  double contrast;
};

TPaintedText PaintedText(const TControl& control) {
  const QImage whole = Picture(control);
  const QImage picture = whole.copy(whole.rect().adjusted(4, 4, -4, -4));
  TPaintedText text{Surface(picture), 0, 1.0};
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const double contrast =
          forms::detail::ContrastRatio(ToTColor(picture.pixel(x, y)), ToTColor(text.surface));
      if (contrast > text.contrast) {
        text.ink = picture.pixel(x, y) | 0xFF000000U;
        text.contrast = contrast;
      }
    }
  }
  return text;
}

// The pixels of the form's client area, outside its controls, that do not
// show `colour`: the background right of the button and below the labels,
// and the one between and beside the controls alike.
int PixelsNotOfColour(const TForm& form, QRgb colour) {
  QScrollArea* area = test_driver::WindowOf(form);
  if (area == nullptr) {
    ADD_FAILURE() << "no window shows for " << form.Name();
    return -1;
  }
  QImage picture = area->viewport()->grab().toImage();
  for (const TControl* control : form.Controls()) {
    if (QWidget* widget = test_driver::WidgetOf(*control)) {
      const QRect place(widget->mapTo(area->viewport(), QPoint()), widget->size());
      const QRect device(place.topLeft() * picture.devicePixelRatio(),
                         place.size() * picture.devicePixelRatio());
      for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x) {
          if (picture.valid(x, y)) {
            picture.setPixel(x, y, colour);
          }
        }
      }
    }
  }
  int others = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      others += (picture.pixel(x, y) | 0xFF000000U) != (colour | 0xFF000000U) ? 1 : 0;
    }
  }
  return others;
}

class SchemeChange : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Application->Initialize(); }

  void TearDown() override {
    QApplication::setStyle("Fusion");
    QApplication::setPalette(QApplication::style()->standardPalette());
  }

  // The scheme changes while the window is open, as when the user picks
  // another one in the desktop's settings.
  static void Switch(const QPalette& scheme) {
    QApplication::setPalette(scheme);
    test_driver::Settle();
  }

  // The theme changes as qt6ct changes it: the application's palette, then
  // a theme change told to each widget, windows first, each of which comes
  // out of it with the new palette as its own.
  static void SwitchTheme(const QPalette& scheme) {
    QApplication::setPalette(scheme);
    QWidgetList widgets = QApplication::allWidgets();
    std::stable_partition(widgets.begin(), widgets.end(),
                          [](const QWidget* widget) { return widget->isWindow(); });
    for (QWidget* widget : widgets) {
      QEvent change(QEvent::ThemeChange);
      QApplication::sendEvent(widget, &change);
      widget->setPalette(scheme);
    }
    test_driver::Settle();
  }
};

const QColor kMidGrey(0x70, 0x70, 0x70);

// A mid-grey scheme: white reads on the grey window (4.95:1, black 4.24),
// but Fusion paints the button's face lighter than the scheme's grey, and
// there black reads (about 6:1) where white would not (about 3.4).
TEST_F(SchemeChange, TheButtonsTextIsJudgedOnTheFaceTheStylePaints) {
  QApplication::setStyle("Fusion");
  Switch(Scheme(kMidGrey, Qt::white, kMidGrey, Qt::white));
  const auto form = std::make_unique<TForm1>(nullptr);
  form->Show();
  test_driver::Settle();

  const TPaintedText button = PaintedText(*form->btn1);
  EXPECT_GT(qGray(button.surface), qGray(kMidGrey.rgb())) << "Fusion lightens the face";
  EXPECT_EQ(button.ink, qRgb(0, 0, 0)) << "the caption's own black reads on that face";
  EXPECT_GE(button.contrast, forms::detail::kReadableContrast);
  const TPaintedText label = PaintedText(*form->lbl1);
  EXPECT_EQ(label.surface, kMidGrey.rgb());
  EXPECT_EQ(label.ink, qRgb(255, 255, 255)) << "black reads at only 4.24:1 on the window";

  // A style that paints the face in the scheme's own grey: there white
  // reads and black does not.
  QApplication::setStyle("Windows");
  test_driver::Settle();
  const TPaintedText flat = PaintedText(*form->btn1);
  EXPECT_EQ(flat.surface, kMidGrey.rgb());
  EXPECT_EQ(flat.ink, qRgb(255, 255, 255));
  EXPECT_GE(flat.contrast, forms::detail::kReadableContrast);
}

// The form's colour is the system's button face: a scheme picked while the
// window is open repaints it, and the text follows the rule on it again,
// back and forth.
TEST_F(SchemeChange, TheBackgroundAndTextFollowASchemeChangedWhileTheWindowIsOpen) {
  const QPalette light =
      Scheme(QColor(0xEF, 0xEF, 0xEF), Qt::black, QColor(0xEF, 0xEF, 0xEF), Qt::black);
  const QPalette dark = Scheme(QColor(0x35, 0x35, 0x35), QColor(0xEE, 0xEE, 0xEE),
                               QColor(0x3C, 0x3C, 0x3C), QColor(0xEE, 0xEE, 0xEE));
  // Black reads on it: the controls keep their own black, not the navy.
  const QPalette navy = Scheme(QColor(0xEF, 0xEF, 0xEF), QColor(0x00, 0x00, 0x80),
                               QColor(0xEF, 0xEF, 0xEF), QColor(0x00, 0x00, 0x80));
  Switch(light);
  const auto form = std::make_unique<TForm1>(nullptr);
  form->Show();
  test_driver::Settle();
  form->btn1->Click();
  test_driver::Settle();

  struct Step {
    const char* what;
    const QPalette& scheme;
    bool black;
    void (*change)(const QPalette&);
  };
  for (const auto& [what, scheme, black, change] :
       {Step{"dark", dark, false, Switch}, Step{"light again", light, true, Switch},
        Step{"dark again", dark, false, Switch},
        Step{"navy on light, a theme", navy, true, SwitchTheme},
        Step{"dark theme", dark, false, SwitchTheme}}) {
    change(scheme);
    EXPECT_EQ(PixelsNotOfColour(*form, scheme.color(QPalette::Button).rgb()), 0) << what;
    for (const TControl* control :
         {static_cast<const TControl*>(form->lbl1), static_cast<const TControl*>(form->lbl4),
          static_cast<const TControl*>(form->btn1)}) {
      const TPaintedText text = PaintedText(*control);
      EXPECT_GE(text.contrast, forms::detail::kReadableContrast) << what << ": " << control->Name();
      EXPECT_EQ(text.ink == qRgb(0, 0, 0), black) << what << ": " << control->Name();
    }
    // The whole caption still shows: the digits of the press included.
    EXPECT_EQ(test_driver::DisplayedText(*form->lbl1), "1 способ:20") << what;
  }
}

}  // namespace
