#include "Painted.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPixmap>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "Driver.h"
#include "Widgets.h"
#include "forms/Control.h"
#include "forms/Form.h"

namespace test_driver {
namespace {

QScrollArea* WindowShowing(const TControl& control) {
  if (QScrollArea* window = WindowOf(control.Parent())) {
    return window;
  }
  throw std::logic_error("the control's form has no window");
}

// WCAG 2's relative luminance and contrast ratio of two sRGB colours.
double Luminance(QRgb rgb) {
  const auto linear = [](int channel) {
    const double value = channel / 255.0;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

double Contrast(QRgb first, QRgb second) {
  const double a = Luminance(first);
  const double b = Luminance(second);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace

TPaintedText PaintedText(const TControl& label) {
  Settle();
  TForm& form = label.Parent();
  QScrollArea* window = WindowShowing(label);
  QWidget& viewport = *window->viewport();
  // The whole window as it paints itself, in device pixels.
  const QPixmap pixmap = window->grab();
  const QImage picture = pixmap.toImage();
  const qreal ratio = pixmap.devicePixelRatio();
  // Device pixels to one of the form's logical pixels, whatever part of
  // that Qt takes as its ratio.
  const double scale = DevicePixelsPerInch(form) / 96.0;

  // The caption as the label's font sets it at this density: its logical
  // pixel size scaled (advances grow with the size, but for hinting).
  TPaintedText text;
  QFont font(QString::fromStdString(label.Font().Name));
  font.setPixelSize(std::abs(label.Font().Height));
  font.setUnderline(label.Font().Style.Underline);
  const QString caption = QString::fromStdString(label.Caption());
  text.CaptionWidth = QFontMetricsF(font).horizontalAdvance(caption) * scale;
  text.EmSize = std::abs(label.Font().Height) * scale;

  // Where the label is designed to stand, scrolled, and the part of the
  // viewport that shows, in the window's device pixels.
  const QPoint viewOrigin = viewport.mapTo(window, QPoint(0, 0));
  const int viewLeft = qRound(viewOrigin.x() * ratio);
  const int viewTop = qRound(viewOrigin.y() * ratio);
  const int viewRight = qRound((viewOrigin.x() + viewport.width()) * ratio);
  const int viewBottom = qRound((viewOrigin.y() + viewport.height()) * ratio);
  const int left =
      viewLeft +
      static_cast<int>(std::lround((label.Left() - form.HorzScrollBar().Position()) * scale));
  const int top =
      viewTop +
      static_cast<int>(std::lround((label.Top() - form.VertScrollBar().Position()) * scale));
  const int rowsFrom = std::max(top, viewTop);
  const int rowsTo =
      std::min(top + static_cast<int>(std::lround(label.Height() * scale)), viewBottom);
  text.ShownFrom = std::max(left, viewLeft);
  text.ShownTo = std::min(left + static_cast<int>(std::floor(text.CaptionWidth)), viewRight);
  if (rowsTo <= rowsFrom) {
    text.ShownTo = text.ShownFrom;  // scrolled out of view
  }

  const QRgb surface = viewport.palette().color(QPalette::Window).rgb();
  const auto inked = [&](QRgb pixel) {
    return std::abs(qRed(pixel) - qRed(surface)) + std::abs(qGreen(pixel) - qGreen(surface)) +
               std::abs(qBlue(pixel) - qBlue(surface)) >
           96;
  };
  double contrast = 1;
  int gap = 0;
  for (int x = text.ShownFrom; x < text.ShownTo && x < picture.width(); ++x) {
    bool column = false;
    for (int y = rowsFrom; y < rowsTo && y < picture.height(); ++y) {
      const QRgb pixel = picture.pixel(x, y);
      if (inked(pixel)) {
        column = true;
        contrast = std::max(contrast, Contrast(pixel, surface));
      }
    }
    if (column) {
      if (text.FirstInk >= 0) {
        text.WidestGap = std::max(text.WidestGap, gap);
      } else {
        text.FirstInk = x;
      }
      text.LastInk = x;
      gap = 0;
    } else {
      ++gap;
    }
  }
  text.Contrast = contrast;
  return text;
}

std::string CheckPaintedCaption(const TControl& label) {
  const TPaintedText text = PaintedText(label);
  std::ostringstream problem;
  if (text.ShownTo <= text.ShownFrom) {
    return {};  // scrolled out of view: nothing to show
  }
  // A glyph's ink ends a little before its advance, and a space is about
  // a quarter of the font's size; a missing character leaves more.
  const double edge = text.EmSize * 0.3 + 1;
  if (text.FirstInk < 0) {
    problem << "no ink at all over " << text.ShownFrom << ".." << text.ShownTo;
  } else {
    if (text.FirstInk - text.ShownFrom > edge) {
      problem << "the ink starts at " << text.FirstInk << ", the caption at " << text.ShownFrom
              << "; ";
    }
    if (text.ShownTo - 1 - text.LastInk > edge) {
      problem << "the ink ends at " << text.LastInk << ", the caption's shown span at "
              << text.ShownTo << " (caption " << text.CaptionWidth << " device pixels wide); ";
    }
    if (text.WidestGap > text.EmSize * 0.6) {
      problem << "a gap of " << text.WidestGap << " columns without ink; ";
    }
    if (text.Contrast < 4.5) {
      problem << "its ink reads at a contrast of " << text.Contrast << ":1; ";
    }
  }
  const std::string said = problem.str();
  return said.empty() ? said : label.Name() + " (\"" + label.Caption() + "\"): " + said;
}

}  // namespace test_driver
