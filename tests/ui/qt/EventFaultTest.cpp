// Runs out of memory on purpose in events other than the click, as Qt
// delivers them to the window: a paint, and a screen reader's query for a
// label's name. The failure is reported, the captions stay as they were,
// and the window goes on painting and answering.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QEvent>
#include <QScrollArea>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "Captions.h"
#include "Driver.h"
#include "InjectedFailure.h"
#include "Unit1.h"
#include "Widgets.h"

namespace {

using injection::InjectedFailure;

QWidget* WidgetOf(const TControl& control) {
  if (QWidget* widget = test_driver::WidgetOf(control)) {
    return widget;
  }
  throw std::logic_error("the control has no widget");
}

// Runs a function when its object receives a paint event, before the
// object itself sees it.
class OnPaint final : public QObject {
 public:
  explicit OnPaint(const std::function<void()>& action) : action_(action) {}

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      action_();
    }
    return false;
  }

 private:
  const std::function<void()>& action_;
};

// Has Qt repaint `control`; `asPaintBegins` runs inside the delivery of the
// paint event, before the control paints.
void Repaint(const TControl& control, const std::function<void()>& asPaintBegins) {
  QWidget* widget = WidgetOf(control);
  test_driver::Settle();
  OnPaint filter(asPaintBegins);
  widget->installEventFilter(&filter);
  widget->update();
  test_driver::Settle();
  widget->removeEventFilter(&filter);
}

// Asks for the control's accessible name as Qt's accessibility bridge does
// for a screen reader: from the loop, as it reads the query from its
// connection, which a queued call stands for here. `asQueryBegins` runs
// inside that delivery. Returns the name, or nothing when the query did not
// complete.
std::string QueryName(const TControl& control, const std::function<void()>& asQueryBegins) {
  QWidget* widget = WidgetOf(control);
  std::string name;
  QMetaObject::invokeMethod(
      widget,
      [&] {
        asQueryBegins();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        name = accessible != nullptr ? accessible->text(QAccessible::Name).toStdString() : "";
      },
      Qt::QueuedConnection);
  test_driver::Settle();
  return name;
}

struct EventCase {
  const char* name;
  // Delivers the event; `fail` runs as its delivery begins and arms the
  // failure of the next allocation.
  std::function<void(TForm1&, const std::function<void()>& fail)> deliver;

  friend void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }
};

class OutOfMemoryInAnEvent : public ::testing::TestWithParam<EventCase> {};

TEST_P(OutOfMemoryInAnEvent, IsReportedKeepsTheCaptionsAndTheProgramGoesOn) {
  const auto form = std::make_unique<TForm1>(nullptr);
  form->Show();
  test_driver::ClickWithMouse(*form->btn1);
  const Captions onePress = Captions::AfterPresses(1);
  ASSERT_TRUE(Captions::Of(*form) == onePress);

  std::unique_ptr<InjectedFailure> failure;
  const std::string reported = test_driver::DismissErrorBoxDuring([&] {
    GetParam().deliver(*form, [&] { failure = std::make_unique<InjectedFailure>(0, 0); });
  });
  ASSERT_TRUE(failure) << "the event was not delivered";
  const bool failed = injection::injected;
  failure.reset();
  ASSERT_TRUE(failed) << "nothing was allocated in the event";
  EXPECT_EQ(reported, "Out of memory.");

  EXPECT_TRUE(Captions::Of(*form) == onePress);
  for (const TLabel* label : {form->lbl1, form->lbl2, form->lbl3, form->lbl4}) {
    EXPECT_EQ(test_driver::DisplayedText(*label), label->Caption()) << label->Name();
    EXPECT_EQ(QueryName(*label, [] {}), label->Caption()) << label->Name();
  }
  // The window still paints its labels and answers a press.
  EXPECT_GT(test_driver::InkedPixels(*form, form->lbl1->Left(), form->lbl1->Top(),
                                     form->lbl1->Width(), form->lbl1->Height()),
            0);
  test_driver::ClickWithMouse(*form->btn1);
  EXPECT_TRUE(Captions::Of(*form) == Captions::AfterPresses(2));
}

INSTANTIATE_TEST_SUITE_P(
    Events, OutOfMemoryInAnEvent,
    ::testing::Values(EventCase{"Paint",
                                [](TForm1& form, const std::function<void()>& fail) {
                                  Repaint(*form.lbl1, fail);
                                }},
                      EventCase{"AccessibleNameQuery",
                                [](TForm1& form, const std::function<void()>& fail) {
                                  QueryName(*form.lbl2, fail);
                                }}),
    [](const ::testing::TestParamInfo<EventCase>& event) { return event.param.name; });

}  // namespace
