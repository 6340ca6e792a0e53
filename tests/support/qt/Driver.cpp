#include "Driver.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include "forms/Control.h"
#include "forms/Form.h"

namespace test_driver {
namespace {

QScrollArea* WindowOf(const TForm& form) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* area = qobject_cast<QScrollArea*>(widget);
    if (area != nullptr && area->windowTitle() == QString::fromStdString(form.Caption())) {
      return area;
    }
  }
  return nullptr;
}

}  // namespace

bool PressKey(TForm& form, TKey key) {
  QScrollArea* window = WindowOf(form);
  if (window == nullptr || window->focusWidget() == nullptr) {
    return false;
  }
  if (key == TKey::KeypadEnter) {
    // The keypad's Enter comes with the keypad modifier.
    QTest::keyClick(window->focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
  } else {
    const Qt::Key qtKey = key == TKey::Enter    ? Qt::Key_Return
                          : key == TKey::Space  ? Qt::Key_Space
                          : key == TKey::Tab    ? Qt::Key_Tab
                          : key == TKey::Escape ? Qt::Key_Escape
                                                : Qt::Key_A;
    QTest::keyClick(window->focusWidget(), qtKey);
  }
  Settle();
  return true;
}

TNativeScrollBar NativeScrollBar(TForm& form, TAxis axis) {
  QScrollArea* window = WindowOf(form);
  if (window == nullptr) {
    throw std::logic_error("the form has no window");
  }
  Settle();
  const QScrollBar* bar =
      axis == TAxis::Horizontal ? window->horizontalScrollBar() : window->verticalScrollBar();
  // A bar that does not show still keeps a range of its own; it scrolls
  // nothing.
  if (!bar->isVisible()) {
    return {false, 0, 0, 0};
  }
  return {true, bar->maximum(), bar->pageStep(), bar->value()};
}

void ClickWithMouse(TControl& control) {
  QScrollArea* window = WindowOf(control.Parent());
  QWidget* target = window != nullptr
                        ? window->widget()->childAt(control.Left() + control.Width() / 2,
                                                    control.Top() + control.Height() / 2)
                        : nullptr;
  if (target == nullptr) {
    throw std::logic_error("no widget under the control's middle");
  }
  QTest::mouseClick(target, Qt::LeftButton);
  Settle();
}

void ClickAt(TForm& form, int x, int y) {
  QScrollArea* window = WindowOf(form);
  if (window == nullptr) {
    throw std::logic_error("the form has no window");
  }
  const QPoint point(x, y);
  QWidget* target = window->childAt(window->viewport()->mapTo(window, point));
  if (target == nullptr) {
    target = window;
  }
  QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window->viewport(), point));
  Settle();
}

void MinimiseAndRestore(TForm& form) {
  QScrollArea* window = WindowOf(form);
  window->showMinimized();
  Settle();
  window->showNormal();
  window->activateWindow();
  Settle();
}

void DropFocus(TForm& form) {
  QScrollArea* window = WindowOf(form);
  if (QWidget* focused = window->focusWidget()) {
    focused->clearFocus();
  }
  Settle();
}

TRectangle AvailableScreenArea(TForm& form) {
  const QRect area = WindowOf(form)->screen()->availableGeometry();
  return {area.x(), area.y(), area.width(), area.height()};
}

TRectangle DeviceAvailableScreenArea(TForm& form) {
  // Qt keeps a screen's top-left corner at its device position; the rest
  // is scaled by its ratio.
  const QScreen* screen = WindowOf(form)->screen();
  const QRect area = screen->availableGeometry();
  const QPoint corner = screen->geometry().topLeft();
  const qreal ratio = screen->devicePixelRatio();
  const auto device = [ratio](int logical) { return qRound(logical * ratio); };
  return {device(corner.x()) + device(area.x() - corner.x()),
          device(corner.y()) + device(area.y() - corner.y()), device(area.width()),
          device(area.height())};
}

int DevicePixelsPerInch(TForm& form) { return qRound(96 * WindowOf(form)->devicePixelRatioF()); }

TRectangle DeviceOuterBounds(TForm& form) {
  QScrollArea* window = WindowOf(form);
  Settle();
  // The window's own pixels as Qt paints them; the offscreen platform
  // draws no frame.
  const QSize painted = window->grab().size();
  const QRect frame = window->frameGeometry();
  const qreal ratio = window->devicePixelRatioF();
  return {qRound(frame.x() * ratio), qRound(frame.y() * ratio),
          painted.width() + qRound((frame.width() - window->width()) * ratio),
          painted.height() + qRound((frame.height() - window->height()) * ratio)};
}

TRectangle DeviceBounds(const TControl& control) {
  QScrollArea* window = WindowOf(control.Parent());
  const QWidget* widget = window != nullptr
                              ? window->widget()->childAt(control.Left() + 1, control.Top() + 1)
                              : nullptr;
  if (widget == nullptr) {
    throw std::logic_error("no widget at the control's place");
  }
  const QSize painted = const_cast<QWidget*>(widget)->grab().size();
  const QPoint origin = widget->mapTo(window->viewport(), QPoint(0, 0));
  const qreal ratio = widget->devicePixelRatioF();
  return {qRound(origin.x() * ratio), qRound(origin.y() * ratio), painted.width(),
          painted.height()};
}

std::string DismissErrorBoxDuring(const std::function<void()>& action,
                                  const std::function<void(const std::string&)>& seen) {
  std::string message;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      message = box->text().toStdString();
      if (seen) {
        seen(message);
      }
      box->accept();
    }
  });
  poll.start();
  action();
  poll.stop();
  return message;
}

std::string DisplayedText(const TControl& control) {
  QScrollArea* window = WindowOf(control.Parent());
  const QWidget* widget = window != nullptr
                              ? window->widget()->childAt(control.Left() + 1, control.Top() + 1)
                              : nullptr;
  QAccessibleInterface* accessible =
      widget != nullptr ? QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget))
                        : nullptr;
  if (accessible == nullptr) {
    throw std::logic_error("no widget a screen reader knows at the control's place");
  }
  return accessible->text(QAccessible::Name).toStdString();
}

int InkedPixels(TForm& form, int left, int top, int width, int height) {
  QScrollArea* window = WindowOf(form);
  if (window == nullptr) {
    throw std::logic_error("the form has no window");
  }
  Settle();
  const QImage image = window->viewport()->grab(QRect(left, top, width, height)).toImage();
  const QRgb background = window->viewport()->palette().color(QPalette::Window).rgb();
  int inked = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      inked += image.pixel(x, y) != background ? 1 : 0;
    }
  }
  return inked;
}

void Settle() {
  for (int i = 0; i < 3; ++i) {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
  }
}

}  // namespace test_driver
