// What a screen reader is told about the window: Qt's accessibility
// interfaces of the real widgets behind the form's controls, and the events
// the window sends them, heard as Qt's accessibility bridge hears them.

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Driver.h"
#include "Unit1.h"
#include "Widgets.h"

namespace {

// Returns null when no widget stands behind the control, so callers assert on it first. Qt keeps
// the interface in its own cache: the caller must not delete it.
QAccessibleInterface* AccessibleAt(const TControl& control) {
  QWidget* widget = test_driver::WidgetOf(control);
  return widget != nullptr ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

QAccessibleInterface* AccessibleWindow(const TForm& form) {
  QScrollArea* window = test_driver::WindowOf(form);
  return window != nullptr ? QAccessible::queryAccessibleInterface(window) : nullptr;
}

// A widget's own geometry is relative to its parent, while accessible rectangles are in screen
// coordinates, so the corner is mapped before the two are compared.
QRect GlobalRect(const QWidget& widget) {
  return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

// QString converts to UTF-8 here, which lets the Cyrillic literals in this file be compared byte
// for byte.
std::string Utf8(const QString& text) { return text.toStdString(); }

TEST(Accessibility, EveryControlIsReadWithItsRoleAndCurrentText) {
  const auto form = std::make_unique<TForm1>(nullptr);
  form->Show();
  // Pressed once before reading, so that a name fixed when the form was created would differ from
  // the caption: lbl1 must read "1 способ:20", not "1 способ:".
  form->btn1->Click();
  test_driver::Settle();

  QAccessibleInterface* button = AccessibleAt(*form->btn1);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->role(), QAccessible::Button);
  EXPECT_EQ(button->text(QAccessible::Name).toStdString(), "Выполнить");
  EXPECT_TRUE(button->state().focusable);
  EXPECT_TRUE(button->state().focused) << "the shown form gives its button the keyboard focus";
  // A screen reader presses the button through this interface, without mouse or keyboard. The
  // pointer is asserted because the next check goes through it.
  ASSERT_NE(button->actionInterface(), nullptr);
  EXPECT_TRUE(
      button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

  for (const TLabel* label : {form->lbl1, form->lbl2, form->lbl3, form->lbl4}) {
    QAccessibleInterface* text = AccessibleAt(*label);
    ASSERT_NE(text, nullptr) << label->Name();
    EXPECT_EQ(text->role(), QAccessible::StaticText) << label->Name();
    EXPECT_EQ(text->text(QAccessible::Name).toStdString(), label->Caption()) << label->Name();
    EXPECT_TRUE(text->state().readOnly) << label->Name();
  }
}

// The window is a frame named by its caption; its children are the
// controls as the screen shows them, top to bottom, each of which names the
// window as its parent, with nothing unnamed between them.
TEST(Accessibility, TheWindowIsAFrameWhoseChildrenAreTheControlsInReadingOrder) {
  const auto form = std::make_unique<TForm1>(nullptr);
  form->Show();
  test_driver::Settle();

  QAccessibleInterface* window = AccessibleWindow(*form);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->role(), QAccessible::Window);
  EXPECT_EQ(Utf8(window->text(QAccessible::Name)), "Оптимизация");
  ASSERT_NE(window->parent(), nullptr);
  EXPECT_EQ(window->parent()->role(), QAccessible::Application);
  EXPECT_EQ(window->rect(), GlobalRect(*test_driver::WindowOf(*form)));

  // Ordered by Top: 16, 72, 112, 152, 192.
  const TControl* const readingOrder[] = {form->btn1, form->lbl1, form->lbl2, form->lbl3,
                                          form->lbl4};
  // Has to stop the test on a mismatch: the loop runs to childCount and would read past
  // readingOrder if the window had more children than that.
  ASSERT_EQ(window->childCount(), static_cast<int>(std::size(readingOrder)));
  for (int i = 0; i < window->childCount(); ++i) {
    const TControl& control = *readingOrder[i];
    SCOPED_TRACE(control.Name());
    QAccessibleInterface* child = window->child(i);
    ASSERT_NE(child, nullptr);
    // Parent, child and index are checked against each other, so a reader can go down, up and
    // sideways and land on the same objects.
    EXPECT_EQ(child->object(), test_driver::WidgetOf(control));
    EXPECT_EQ(child->parent(), window);
    EXPECT_EQ(window->indexOfChild(child), i);
    // Where the control stands in the window, in the window's pixels (the
    // form's own at the usual density).
    EXPECT_EQ(child->rect().topLeft() - window->rect().topLeft(),
              QPoint(control.Left(), control.Top()));
    // childAt takes screen coordinates, as rect returns them, so the centre can be passed on
    // unchanged.
    EXPECT_EQ(window->childAt(child->rect().center().x(), child->rect().center().y()), child);
  }
  // The description still creates the labels first.
  EXPECT_EQ(form->Controls().front(), form->lbl1);
}

// A reader walks a label's caption by character: each character's box
// follows the one before it along the line, and the point in it finds it.
TEST(Accessibility, ALabelsTextCanBeWalkedByCharacter) {
  const auto form = std::make_unique<TForm1>(nullptr);
  form->Show();
  form->btn1->Click();
  test_driver::Settle();

  for (const TLabel* label : {form->lbl1, form->lbl4}) {
    SCOPED_TRACE(label->Name());
    QAccessibleInterface* accessible = AccessibleAt(*label);
    ASSERT_NE(accessible, nullptr);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    // Offsets count QString's UTF-16 units, not the bytes of the std::string: "1 способ:20" has 11
    // characters but 17 bytes in UTF-8.
    const QString caption = QString::fromStdString(label->Caption());
    ASSERT_EQ(text->characterCount(), caption.size());
    EXPECT_EQ(text->text(0, text->characterCount()), caption);
    // The second argument of text is an end offset, that of mid a length: 2 to 4 is two
    // characters, "сп" in lbl1.
    EXPECT_EQ(text->text(2, 4), caption.mid(2, 2));
    // Start at -1, a value no found character gives, so offsets left unset fail the checks below.
    int startOffset = -1;
    int endOffset = -1;
    EXPECT_EQ(text->textAtOffset(2, QAccessible::CharBoundary, &startOffset, &endOffset),
              caption.mid(2, 1));
    EXPECT_EQ(startOffset, 2);
    EXPECT_EQ(endOffset, 3);
    EXPECT_EQ(text->selectionCount(), 0);

    const QRect line = accessible->rect();
    int previousRight = line.left();
    for (int offset = 0; offset < text->characterCount(); ++offset) {
      SCOPED_TRACE(offset);
      const QRect box = text->characterRect(offset);
      ASSERT_FALSE(box.isEmpty());
      EXPECT_TRUE(line.contains(box.center())) << "the box lies outside the label";
      // QRect::right is the last pixel inside the box, so a box of 10 pixels from 20 ends at 29
      // and its neighbour normally starts at 30. Starting at 28 still passes, which allows for
      // rounded glyph widths.
      EXPECT_GE(box.left(), previousRight - 1);
      EXPECT_EQ(box.top(), line.top());
      EXPECT_EQ(text->offsetAtPoint(box.center()), offset);
      previousRight = box.right();
    }
    // The offset just past the last character has no box, and a point one pixel left of the label
    // belongs to no character.
    EXPECT_TRUE(text->characterRect(text->characterCount()).isEmpty());
    EXPECT_EQ(text->offsetAtPoint(line.topLeft() - QPoint(1, 0)), -1);
  }
}

// What a screen reader is sent, heard as the accessibility bridge hears it
// once a reader has turned accessibility on.
struct Heard {
  QAccessible::Event Type;
  QObject* Object;
  QString Text;
  // The offset of a text change, or the politeness of an announcement; -1 for other events.
  int Position = -1;
};
// Global because Qt takes the update handler as a plain function pointer, which can carry no
// state. SetUp empties it, so one test's events don't count in the next.
std::vector<Heard> heard;

// Copies what the tests need, as the event lasts only for the call. Events of other types are kept
// too, without text, so the list preserves the order in which everything arrived. The type decides
// which event class the cast may use.
void Hear(QAccessibleEvent* event) {
  Heard entry{event->type(), event->object(), {}, -1};
  if (event->type() == QAccessible::TextInserted) {
    const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
    entry.Text = inserted->textInserted();
    entry.Position = inserted->changePosition();
  } else if (event->type() == QAccessible::TextUpdated) {
    const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
    // Removed and inserted text share one field with a bar between them, as in "2 способ:|другой".
    entry.Text = updated->textRemoved() + u'|' + updated->textInserted();
    entry.Position = updated->changePosition();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  } else if (event->type() == QAccessible::Announcement) {
    const auto* announcement = static_cast<QAccessibleAnnouncementEvent*>(event);
    entry.Text = announcement->message();
    entry.Position = static_cast<int>(announcement->politeness());
#endif
  }
  heard.push_back(entry);
}

class ScreenReaderListening : public testing::Test {
 protected:
  // The form is shown and settled before listening starts, and the list is cleared last, so the
  // tests hear what they cause themselves and not the opening of the window. Accessibility must be
  // active, because Qt drops the events otherwise.
  void SetUp() override {
    form_ = std::make_unique<TForm1>(nullptr);
    form_->Show();
    test_driver::Settle();
    QPlatformAccessibility* accessibility =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    ASSERT_NE(accessibility, nullptr);
    accessibility->setActive(true);
    QAccessible::installUpdateHandler(&Hear);
    heard.clear();
  }

  void TearDown() override {
    // The form goes first, while Hear still receives events, so those of its destruction don't
    // reach the platform's own bridge. Objects recorded in the list may be gone after this and
    // must not be dereferenced.
    form_.reset();
    QAccessible::installUpdateHandler(nullptr);
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
  }

  [[nodiscard]] static std::vector<Heard> HeardOf(const TControl& control,
                                                  QAccessible::Event type) {
    // Filters by type and by the control's widget, keeping the order of arrival. An empty result
    // means that no such event was heard.
    std::vector<Heard> found;
    std::copy_if(heard.begin(), heard.end(), std::back_inserter(found), [&](const Heard& entry) {
      return entry.Type == type && entry.Object == test_driver::WidgetOf(control);
    });
    return found;
  }

  std::unique_ptr<TForm1> form_;
};

TEST_F(ScreenReaderListening, APressTellsEachLabelsNewDigitsAndNewNameOnce) {
  const std::string before = form_->lbl3->Caption();
  ASSERT_TRUE(test_driver::PressKey(*form_, test_driver::TKey::Enter));
  struct Expected {
    const TLabel* Label;
    const char* Digits;
    int Position;
  };
  // Position is the caption's length before the press, where the new digits go: "1 способ:" has 9
  // characters, "Всего:" has 6.
  for (const Expected& expected :
       {Expected{form_->lbl1, "20", 9}, Expected{form_->lbl2, "20", 9},
        Expected{form_->lbl3, "30", 9}, Expected{form_->lbl4, "70", 6}}) {
    SCOPED_TRACE(expected.Label->Name());
    const std::vector<Heard> inserted = HeardOf(*expected.Label, QAccessible::TextInserted);
    // Exactly one event: a second would make a reader speak the digits twice, and with none the
    // accesses below would have nothing to read.
    ASSERT_EQ(inserted.size(), 1U);
    EXPECT_EQ(Utf8(inserted[0].Text), expected.Digits);
    EXPECT_EQ(inserted[0].Position, expected.Position);
    EXPECT_EQ(HeardOf(*expected.Label, QAccessible::NameChanged).size(), 1U);
  }
  EXPECT_EQ(before + "30", form_->lbl3->Caption());
}

TEST_F(ScreenReaderListening, ANewCaptionIsToldAsTheWholeTextReplaced) {
  form_->lbl2->SetCaption("другой");
  const std::vector<Heard> updated = HeardOf(*form_->lbl2, QAccessible::TextUpdated);
  ASSERT_EQ(updated.size(), 1U);
  // The old and the new caption are both told in full, from offset 0, unlike a press, which tells
  // just the appended digits.
  EXPECT_EQ(Utf8(updated[0].Text), "2 способ:|другой");
  EXPECT_EQ(updated[0].Position, 0);
  EXPECT_EQ(HeardOf(*form_->lbl2, QAccessible::NameChanged).size(), 1U);
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// The user who pressed the button hears the four results without leaving
// it: one polite announcement a press, reading the labels in order.
TEST_F(ScreenReaderListening, EachPressIsFollowedByOnePoliteAnnouncementOfTheLabels) {
  for (const char* expected : {"1 способ:20. 2 способ:20. 3 способ:30. Всего:70",
                               "1 способ:2020. 2 способ:2020. 3 способ:3030. Всего:7070"}) {
    // Cleared for each round, so that the count of one applies to this press alone. The form stays
    // the same, which is why the second text carries the digits of both presses.
    heard.clear();
    ASSERT_TRUE(test_driver::PressKey(*form_, test_driver::TKey::Space));
    // The announcement is looked up on the button, the control that has the focus, not on the
    // labels it reads out.
    const std::vector<Heard> announced = HeardOf(*form_->btn1, QAccessible::Announcement);
    ASSERT_EQ(announced.size(), 1U);
    EXPECT_EQ(Utf8(announced[0].Text), expected);
    EXPECT_EQ(announced[0].Position, static_cast<int>(QAccessible::AnnouncementPoliteness::Polite));
    // After the labels' own events.
    EXPECT_EQ(heard.back().Type, QAccessible::Announcement);
  }
}
#endif

}  // namespace
