#include <QApplication>
#include <QFontMetricsF>
#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Backend.h"
#include "Contrast.h"

namespace forms::qt {

forms::detail::TToolkitScale ScaleOn(const QScreen* screen) {
  if (screen == nullptr) {
    return {};
  }
  // Qt's logical density is the screen's over the device pixel ratio.
  const qreal ratio = screen->devicePixelRatio();
  return {screen->logicalDotsPerInchY() * ratio, ratio};
}

QFont ToQFont(const TFont& font, const forms::detail::TToolkitScale& scale) {
  QFont result(ToQString(font.Name));
  const int height = scale.FontToToolkit(font.Height);
  if (height < 0) {
    // A negative height is the character height without internal leading:
    // what Qt calls the pixel size.
    result.setPixelSize(-height);
  } else {
    // A positive height is the whole cell; pick the pixel size whose line
    // height comes closest to it.
    result.setPixelSize(height);
    const qreal cell = QFontMetricsF(result).height();
    if (cell > 0) {
      // In floating point: the square of a scaled-up height passes the int
      // range, and so may the quotient.
      const double size = static_cast<double>(height) * height / cell;
      constexpr double kLargest = std::numeric_limits<int>::max();
      result.setPixelSize(static_cast<int>(std::lround(std::clamp(size, 1.0, kLargest))));
    }
  }
  result.setItalic(font.Style.Italic);
  result.setUnderline(font.Style.Underline);
  // Character sets select code pages on Windows; Qt's text is Unicode.
  return result;
}

QColor ToQColor(TColor color) {
  if (IsSystemColor(color)) {
    const QPalette palette = QApplication::palette();
    switch (SystemColorIndex(color)) {
      case SystemColorIndex(clBtnFace):
        return palette.color(QPalette::Button);
      case SystemColorIndex(clBtnText):
        return palette.color(QPalette::ButtonText);
      case SystemColorIndex(clWindow):
        return palette.color(QPalette::Base);
      case SystemColorIndex(clWindowText):
        return palette.color(QPalette::WindowText);
      default:
        return palette.color(QPalette::Window);
    }
  }
  return {RedOf(color), GreenOf(color), BlueOf(color)};
}

QColor ReadableColor(QColor fixed, QColor surface, QColor systemText) {
  const auto rgb = [](QColor color) {
    return color.red() | color.green() << 8 | color.blue() << 16;
  };
  return forms::detail::ReadableTextColor(rgb(fixed), rgb(surface), rgb(systemText)) == rgb(fixed)
             ? fixed
             : systemText;
}

int LineHeight(const QFont& font) { return qRound(QFontMetricsF(font).height()); }

}  // namespace forms::qt
