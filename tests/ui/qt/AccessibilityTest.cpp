// What a screen reader is told about the window: Qt's accessibility
// interfaces of the real widgets behind the form's controls.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <memory>

#include "Driver.h"
#include "Unit1.h"
#include "Widgets.h"

namespace {

QAccessibleInterface* AccessibleAt(const TControl& control) {
  QWidget* widget = test_driver::WidgetOf(control);
  return widget != nullptr ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

TEST(Accessibility, EveryControlIsReadWithItsRoleAndCurrentText) {
  const auto form = std::make_unique<TForm1>(nullptr);
  form->Show();
  form->btn1->Click();
  test_driver::Settle();

  QAccessibleInterface* button = AccessibleAt(*form->btn1);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->role(), QAccessible::Button);
  EXPECT_EQ(button->text(QAccessible::Name).toStdString(), "Выполнить");
  EXPECT_TRUE(button->state().focusable);
  EXPECT_TRUE(button->state().focused) << "the shown form gives its button the keyboard focus";

  for (const TLabel* label : {form->lbl1, form->lbl2, form->lbl3, form->lbl4}) {
    QAccessibleInterface* text = AccessibleAt(*label);
    ASSERT_NE(text, nullptr) << label->Name();
    EXPECT_EQ(text->role(), QAccessible::StaticText) << label->Name();
    EXPECT_EQ(text->text(QAccessible::Name).toStdString(), label->Caption()) << label->Name();
  }
}

}  // namespace
