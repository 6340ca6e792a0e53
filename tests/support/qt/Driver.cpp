#include "Driver.h"

#include <QApplication>
#include <QMessageBox>
#include <QScrollArea>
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
  QTest::keyClick(window->focusWidget(), key == TKey::Enter ? Qt::Key_Return : Qt::Key_Space);
  Settle();
  return true;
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

std::string DismissErrorBoxDuring(const std::function<void()>& action) {
  std::string message;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      message = box->text().toStdString();
      box->accept();
    }
  });
  poll.start();
  action();
  poll.stop();
  return message;
}

void Settle() {
  for (int i = 0; i < 3; ++i) {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
  }
}

}  // namespace test_driver
