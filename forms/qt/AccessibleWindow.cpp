#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollBar>

#include <algorithm>
#include <utility>

#include "Backend.h"
#include "FormWindow.h"

namespace forms::qt {
namespace {

// What a screen reader is told of a form's window: a frame named by its
// caption, whose children are the controls in reading order and the bars
// that show, not the widgets that hold the controls for scrolling.
class AccessibleWindow final : public QAccessibleWidget {
 public:
  explicit AccessibleWindow(FormWindow* window)
      : QAccessibleWidget(window, QAccessible::Window), window_(*window) {}

  [[nodiscard]] int childCount() const override { return static_cast<int>(Children().size()); }

  // Past the ends: no widget, and so no interface.
  [[nodiscard]] QAccessibleInterface* child(int index) const override {
    return QAccessible::queryAccessibleInterface(Children().value(index));
  }

  [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr ? static_cast<int>(Children().indexOf(child->object())) : -1;
  }

 private:
  [[nodiscard]] QList<QWidget*> Children() const {
    QList<QWidget*> children = InReadingOrder(*window_.widget());
    for (QScrollBar* bar : {window_.horizontalScrollBar(), window_.verticalScrollBar()}) {
      if (bar->isVisible()) {
        children << bar;
      }
    }
    return children;
  }

  const FormWindow& window_;
};

}  // namespace

QList<QWidget*> InReadingOrder(const QWidget& client) {
  QList<QWidget*> controls = client.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  std::stable_sort(controls.begin(), controls.end(), [](const QWidget* a, const QWidget* b) {
    return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
  });
  return controls;
}

void InstallAccessibleWindow() { InstallAccessible<FormWindow, AccessibleWindow>(); }

}  // namespace forms::qt
