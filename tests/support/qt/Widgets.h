#pragma once

// The Qt widgets behind a form and its controls, for the Qt window tests
// that look at what Qt itself shows or answers.

class QScrollArea;
class QWidget;
class TControl;
class TForm;

namespace test_driver {

// The form's window (found by its title), or nullptr while it has none.
QScrollArea* WindowOf(const TForm& form);

// The widget of a control (the client widget's children are the form's
// controls, in the order the form made them), or nullptr.
QWidget* WidgetOf(const TControl& control);

}  // namespace test_driver
