// The window's text under the system's colour schemes: the controls' own
// black stays while it reads well and gives way to the scheme's text
// colour where it does not.

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QScrollArea>
#include <QStyle>

#include <gtest/gtest.h>

#include <memory>

#include "Contrast.h"
#include "Driver.h"
#include "Unit1.h"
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
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* area = qobject_cast<QScrollArea*>(top);
    if (area != nullptr && area->isVisible()) {
      QWidget* widget = area->widget()->childAt(control.Left() + 1, control.Top() + 1);
      if (widget != nullptr) {
        return area->viewport()
            ->grab(QRect(widget->mapTo(area->viewport(), QPoint()), widget->size()))
            .toImage();
      }
    }
  }
  return {};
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

}  // namespace
