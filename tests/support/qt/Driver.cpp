/*
 * Acts the user against forms that Qt shows: a form is matched to its QScrollArea and a control to
 * the child widget at its index, input events go to those widgets, and text, geometry and pixels
 * are read back from them. The window is looked up anew on each call, so no widget pointer is kept
 * between calls. Positions given in the form's logical pixels pass through ScaleOf before Qt sees
 * them, while device results are worked out with Qt's pixel ratio. Functions that send input end
 * with Settle, so a test can check the effect at once.
 */
#include "Driver.h"
#include "Widgets.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/QTest>

#include "Backend.h"
#include "forms/Control.h"
#include "forms/Form.h"

namespace test_driver {
namespace {

// The form's logical pixels in Qt's, as the window maps them.
forms::detail::TToolkitScale ScaleOf(const QWidget& window) {
  // The scale belongs to the screen the window is on now, so it must be asked for again once the
  // window may have moved.
  return forms::qt::ScaleOn(window.screen());
}

}  // namespace

// Goes by the title alone and returns the first match, hidden windows included, so forms alive
// together need different captions.
QScrollArea* WindowOf(const TForm& form) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* area = qobject_cast<QScrollArea*>(widget);
    if (area != nullptr && area->windowTitle() == QString::fromStdString(form.Caption())) {
      return area;
    }
  }
  return nullptr;
}

// Pairs the two lists by position: the third control is widgets[2]. Only direct children are
// listed, since a widget nested inside a control would shift every index after it.
QWidget* WidgetOf(const TControl& control) {
  QScrollArea* window = WindowOf(control.Parent());
  if (window == nullptr) {
    return nullptr;
  }
  const auto& controls = control.Parent().Controls();
  const auto at = std::find(controls.begin(), controls.end(), &control);
  const QList<QWidget*> widgets =
      window->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  const auto index = static_cast<qsizetype>(at - controls.begin());
  // A control missing from the list gives at == end, and one whose widget does not exist yet an
  // index past the widgets; both end in nullptr.
  return at != controls.end() && index < widgets.size() ? widgets[index] : nullptr;
}

bool PressKey(TForm& form, TKey key) {
  QScrollArea* window = WindowOf(form);
  // The window's focusWidget() is the child that has the focus or would get it on activation, so
  // keys arrive even while the window is not the active one.
  if (window == nullptr || window->focusWidget() == nullptr) {
    return false;
  }
  if (key == TKey::KeypadEnter) {
    // The keypad's Enter comes with the keypad modifier.
    QTest::keyClick(window->focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
  } else {
    // Qt calls the main Enter key Key_Return and the keypad's Key_Enter.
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
  // Qt's maximum() is already the furthest value the bar can take, with the page left out, so it
  // serves as MaxPosition unchanged.
  return {true, bar->maximum(), bar->pageStep(), bar->value()};
}

void ClickWithMouse(TControl& control) {
  QWidget* target = WidgetOf(control);
  if (target == nullptr) {
    throw std::logic_error("the control has no widget");
  }
  // With no position given, QTest clicks the middle of the widget.
  QTest::mouseClick(target, Qt::LeftButton);
  Settle();
}

void ClickAt(TForm& form, int x, int y) {
  QScrollArea* window = WindowOf(form);
  if (window == nullptr) {
    throw std::logic_error("the form has no window");
  }
  const forms::detail::TToolkitScale scale = ScaleOf(*window);
  const QPoint point(scale.ToToolkit(x), scale.ToToolkit(y));
  // childAt takes the window's coordinates and returns the innermost child there, hence the
  // mapping from the viewport, where the point was given.
  QWidget* target = window->childAt(window->viewport()->mapTo(window, point));
  if (target == nullptr) {
    target = window;
  }
  // The event's position has to be in the target's own coordinates, whichever widget that turned
  // out to be.
  QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window->viewport(), point));
  Settle();
}

void TurnWheel(TForm& form, TWheelMotion motion, bool shift) {
  QScrollArea* window = WindowOf(form);
  if (window == nullptr) {
    throw std::logic_error("the form has no window");
  }
  // Qt's angles are positive away from the user and to the left.
  const QPoint angle = motion == TWheelMotion::Away       ? QPoint(0, 120)
                       : motion == TWheelMotion::Towards  ? QPoint(0, -120)
                       : motion == TWheelMotion::TiltLeft ? QPoint(120, 0)
                                                          : QPoint(-120, 0);
  QWidget* viewport = window->viewport();
  const QPointF corner(1, 1);
  // The pixel delta stays empty, so only the angle tells how far to scroll: 120 eighths of a
  // degree, the 15 degrees of a usual notch.
  QWheelEvent turn(corner, viewport->mapToGlobal(corner), QPoint(), angle, Qt::NoButton,
                   shift ? Qt::ShiftModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
  // sendEvent delivers before it returns and takes no ownership, so the event can live on the
  // stack.
  QApplication::sendEvent(viewport, &turn);
  Settle();
}

void MinimiseAndRestore(TForm& form) {
  QScrollArea* window = WindowOf(form);
  window->showMinimized();
  // Handled before the restore, so that the form meets the minimised state by itself.
  Settle();
  window->showNormal();
  window->activateWindow();
  Settle();
}

void DropFocus(TForm& form) {
  QScrollArea* window = WindowOf(form);
  if (QWidget* focused = window->focusWidget()) {
    // This leaves the window without a focus widget, the state in which PressKey returns false.
    focused->clearFocus();
  }
  Settle();
}

TRectangle AvailableScreenArea(TForm& form) {
  const QWidget* window = WindowOf(form);
  const QRect area = window->screen()->availableGeometry();
  const forms::detail::TRect logical = ScaleOf(*window).ToLogical(
      forms::detail::TRect{area.x(), area.y(), area.width(), area.height()});
  return {logical.Left, logical.Top, logical.Width, logical.Height};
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

int DevicePixelsPerInch(TForm& form) {
  // Qt's logical density is what its device pixel ratio leaves of the
  // screen's.
  const QWidget* window = WindowOf(form);
  // For example, 96 logical dots at a ratio of 1.5 make 144.
  return qRound(window->screen()->logicalDotsPerInchY() * window->devicePixelRatioF());
}

TRectangle DeviceOuterBounds(TForm& form) {
  QScrollArea* window = WindowOf(form);
  Settle();
  // The window's own pixels as Qt paints them; the offscreen platform
  // draws no frame.
  const QSize painted = window->grab().size();
  // The grab holds the window without its frame, so the frame's share is added: a frame 10 wider
  // than the window adds 15 device pixels at a ratio of 1.5.
  const QRect frame = window->frameGeometry();
  const qreal ratio = window->devicePixelRatioF();
  return {qRound(frame.x() * ratio), qRound(frame.y() * ratio),
          painted.width() + qRound((frame.width() - window->width()) * ratio),
          painted.height() + qRound((frame.height() - window->height()) * ratio)};
}

TRectangle DeviceBounds(const TControl& control) {
  QScrollArea* window = WindowOf(control.Parent());
  const QWidget* widget = WidgetOf(control);
  if (widget == nullptr) {
    throw std::logic_error("the control has no widget");
  }
  const QSize painted = const_cast<QWidget*>(widget)->grab().size();
  // Measured from the viewport, so scrolling counts: a control 40 above its top edge gives -60 at
  // a ratio of 1.5.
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
  // A modal box runs an event loop inside `action`, and the timer fires there. Should a second box
  // follow, it is dismissed too and its message replaces the first.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      message = box->text().toStdString();
      if (seen) {
        // Called before accept(), because the action goes on as soon as the box closes and may not
        // return.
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
  const QWidget* widget = WidgetOf(control);
  QAccessibleInterface* accessible =
      widget != nullptr ? QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget))
                        : nullptr;
  if (accessible == nullptr) {
    throw std::logic_error("no widget a screen reader knows at the control's place");
  }
  // The interface belongs to Qt's accessibility cache and must not be deleted here.
  return accessible->text(QAccessible::Name).toStdString();
}

int InkedPixels(TForm& form, int left, int top, int width, int height) {
  QScrollArea* window = WindowOf(form);
  if (window == nullptr) {
    throw std::logic_error("the form has no window");
  }
  Settle();
  const forms::detail::TRect area =
      ScaleOf(*window).ToToolkit(forms::detail::TRect{left, top, width, height});
  // The image is in device pixels, so the count grows with the density: a 10 by 10 area at a ratio
  // of 2 is 400 pixels.
  const QImage image =
      window->viewport()->grab(QRect(area.Left, area.Top, area.Width, area.Height)).toImage();
  const QRgb background = window->viewport()->palette().color(QPalette::Window).rgb();
  int inked = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // The comparison is exact, so the blended edge pixels of smoothed text count as ink.
      inked += image.pixel(x, y) != background ? 1 : 0;
    }
  }
  return inked;
}

void Settle() {
  // Handling one event can post others, as a resize leads to a repaint, so one round may not be
  // enough. No round waits for timers that are not due yet.
  for (int i = 0; i < 3; ++i) {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
  }
}

}  // namespace test_driver
