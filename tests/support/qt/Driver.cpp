#include "Driver.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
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
  const Qt::Key qtKey = key == TKey::Enter    ? Qt::Key_Return
                        : key == TKey::Space  ? Qt::Key_Space
                        : key == TKey::Tab    ? Qt::Key_Tab
                        : key == TKey::Escape ? Qt::Key_Escape
                                              : Qt::Key_A;
  QTest::keyClick(window->focusWidget(), qtKey);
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
