// The Qt back end reports the wheel as Qt gives it: the way the user turned
// it and whether Shift was held. Which bar moves and which way is the core's
// (the Wheel table of ScrollModelTest); here a turn must reach it unchanged.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QWheelEvent>

#include <string>

#include "TestForm.h"
#include "forms/Form.h"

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

void Settle() {
  for (int i = 0; i < 3; ++i) {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
  }
}

// Qt's angles: positive away from the user, and to the left for a tilt.
struct TurnCase {
  const char* name;
  QPoint angleDelta;
  Qt::KeyboardModifiers modifiers;
  bool fromTheEnd;  // the bars stand at their ends before the turn
  int vertical;     // -1: scrolled up, 0: stayed, 1: scrolled down
  int horizontal;   // -1: scrolled left, 0: stayed, 1: scrolled right
};

class WheelTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(WheelTurn, ScrollsTheWayItWasTurned) {
  const TurnCase& c = GetParam();
  TTestForm form;
  form.Read(kTestFormDescription);
  // Smaller than the area its controls cover: both bars show.
  form.SetBounds(form.Left(), form.Top(), 60, 60);
  form.Show();
  Settle();
  ASSERT_TRUE(form.VertScrollBar().IsScrollBarVisible());
  ASSERT_TRUE(form.HorzScrollBar().IsScrollBarVisible());
  if (c.fromTheEnd) {
    form.VertScrollBar().SetPosition(form.VertScrollBar().Range());
    form.HorzScrollBar().SetPosition(form.HorzScrollBar().Range());
    Settle();
  }
  const int vertical = form.VertScrollBar().Position();
  const int horizontal = form.HorzScrollBar().Position();

  QScrollArea* window = WindowOf(form);
  ASSERT_NE(window, nullptr);
  // Where the mouse stands over the window's client area, as Qt delivers it.
  QWidget* viewport = window->viewport();
  const QPointF corner(1, 1);
  QWheelEvent turn(corner, viewport->mapToGlobal(corner), QPoint(), c.angleDelta, Qt::NoButton,
                   c.modifiers, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &turn);
  Settle();

  const auto way = [](int before, int after) {
    return after > before ? 1 : after < before ? -1 : 0;
  };
  EXPECT_EQ(way(vertical, form.VertScrollBar().Position()), c.vertical) << "vertically";
  EXPECT_EQ(way(horizontal, form.HorzScrollBar().Position()), c.horizontal) << "horizontally";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WheelTurn,
    ::testing::Values(
        TurnCase{"TowardsTheUserScrollsDown", {0, -120}, Qt::NoModifier, false, 1, 0},
        TurnCase{"AwayFromTheUserScrollsUp", {0, 120}, Qt::NoModifier, true, -1, 0},
        TurnCase{"ShiftTowardsTheUserScrollsRight", {0, -120}, Qt::ShiftModifier, false, 0, 1},
        TurnCase{"ShiftAwayScrollsLeft", {0, 120}, Qt::ShiftModifier, true, 0, -1},
        TurnCase{"TiltedRightScrollsRight", {-120, 0}, Qt::NoModifier, false, 0, 1},
        TurnCase{"TiltedLeftScrollsLeft", {120, 0}, Qt::NoModifier, true, 0, -1}),
    [](const ::testing::TestParamInfo<TurnCase>& param) { return std::string(param.param.name); });

}  // namespace
