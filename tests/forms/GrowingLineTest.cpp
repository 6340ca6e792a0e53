#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "GrowingLine.h"

namespace {

using Line = forms::detail::GrowingLine<char16_t>;
using Extent = Line::Repaint::Extent;

// Every character is 10 pixels wide; counts what it was asked to measure.
struct Measurer {
  std::size_t characters = 0;
  bool fail = false;

  double operator()(std::u16string_view piece) {
    if (fail) {
      throw std::bad_alloc();
    }
    characters += piece.size();
    return 10.0 * static_cast<double>(piece.size());
  }
};

// A line "0123" that was measured once, with its measurer's count cleared.
class MeasuredLine : public testing::Test {
 protected:
  void SetUp() override {
    line.Replace(u"0123");
    (void)line.MeasureChanges(std::ref(measure));
    measure.characters = 0;
  }

  Line line;
  Measurer measure;
};

// What happens to the line before the measure under test.
enum class Step { Replace, Append, AppendNothing, Forget, None };

struct Case {
  const char* name;
  Step step;
  Extent what;
  int from;
  int to;
  // Characters measured by the measure under test; an append is measured
  // with the character before it, and that character alone.
  std::size_t measured;
};

// The measured line, then one step, then a measure.
class GrowingLineStep : public MeasuredLine, public testing::WithParamInterface<Case> {};

TEST_P(GrowingLineStep, RepaintsWhatTheStepChanged) {
  const Case& c = GetParam();

  switch (c.step) {
    case Step::Replace:
      line.Replace(u"ab");
      break;
    case Step::Append:
      line.Append(u"45");
      break;
    case Step::AppendNothing:
      line.Append(u"");
      break;
    case Step::Forget:
      line.Forget();
      break;
    case Step::None:
      break;
  }
  const Line::Repaint repaint = line.MeasureChanges(std::ref(measure));
  EXPECT_EQ(repaint.What, c.what);
  if (c.what == Extent::Span) {
    EXPECT_EQ(repaint.From, c.from);
    EXPECT_EQ(repaint.To, c.to);
  }
  EXPECT_EQ(measure.characters, c.measured);
  EXPECT_DOUBLE_EQ(line.Width(), 10.0 * static_cast<double>(line.Line().size()));
}

INSTANTIATE_TEST_SUITE_P(Steps, GrowingLineStep,
                         testing::Values(
                             // Only the new digits are measured; the last one before them is
                             // painted again too, for the pair they may make.
                             Case{"Appended", Step::Append, Extent::Span, 38, 61, 3 + 1},
                             Case{"NothingAppended", Step::AppendNothing, Extent::Nothing, 0, 0, 0},
                             Case{"NothingChanged", Step::None, Extent::Nothing, 0, 0, 0},
                             Case{"Replaced", Step::Replace, Extent::Whole, 0, 0, 2},
                             // A new font or density: all of it is measured and painted again.
                             Case{"FontOrDensityChanged", Step::Forget, Extent::Whole, 0, 0, 4}),
                         [](const testing::TestParamInfo<Case>& param) {
                           return param.param.name;
                         });

TEST(GrowingLine, ANewLineIsMeasuredAndPaintedWhole) {
  Line line;
  Measurer measure;
  EXPECT_EQ(line.MeasureChanges(std::ref(measure)).What, Extent::Whole) << "even when empty";
  line.Replace(u"");
  EXPECT_EQ(line.MeasureChanges(std::ref(measure)).What, Extent::Whole)
      << "an emptied line paints away what it showed";
  EXPECT_EQ(line.MeasureChanges(std::ref(measure)).What, Extent::Nothing);
}

TEST_F(MeasuredLine, AMeasureThatFailedIsMadeAgainNextTime) {
  line.Append(u"45");
  measure.fail = true;
  EXPECT_THROW((void)line.MeasureChanges(std::ref(measure)), std::bad_alloc);
  EXPECT_DOUBLE_EQ(line.Width(), 40) << "the runs are as they were";

  measure.fail = false;
  const Line::Repaint repaint = line.MeasureChanges(std::ref(measure));
  EXPECT_EQ(repaint.What, Extent::Span);
  EXPECT_EQ(measure.characters, 3U + 1U) << "the new digits, and the one before them";
  EXPECT_DOUBLE_EQ(line.Width(), 60);

  // Likewise after a new font: the whole line, until a measure succeeds.
  line.Forget();
  measure.fail = true;
  EXPECT_THROW((void)line.MeasureChanges(std::ref(measure)), std::bad_alloc);
  measure.fail = false;
  EXPECT_EQ(line.MeasureChanges(std::ref(measure)).What, Extent::Whole);
}

TEST_F(MeasuredLine, ShorteningTakesBackARefusedAppend) {
  line.Append(u"45");
  line.Shorten(4);
  EXPECT_EQ(line.Line(), u"0123");
  EXPECT_EQ(line.MeasureChanges(std::ref(measure)).What, Extent::Nothing);

  // Shortened below what was measured: that part is measured again.
  line.Shorten(2);
  line.Append(u"xy");
  measure.characters = 0;
  (void)line.MeasureChanges(std::ref(measure));
  EXPECT_EQ(measure.characters, 3U + 1U) << "\"1xy\" and \"1\", not the whole line";
  EXPECT_DOUBLE_EQ(line.Width(), 40);
}

// Painting hands over the pieces that show, where they start; after a new
// font the old runs still place them, so the line never shows blank.
TEST(GrowingLine, PaintsThePiecesThatShowEvenBeforeTheNextMeasure) {
  Line line;
  Measurer measure;
  std::u16string text(600, u'7');
  line.Replace(text);
  (void)line.MeasureChanges(std::ref(measure));
  line.Forget();

  std::vector<std::pair<std::size_t, double>> drawn;
  line.ForEachShowing(2600, 2700, [&](std::u16string_view piece, double x) {
    EXPECT_EQ(piece,
              std::u16string_view(text).substr(static_cast<std::size_t>(x / 10), piece.size()));
    drawn.emplace_back(piece.size(), x);
  });
  const std::vector<std::pair<std::size_t, double>> expected{{256, 2560}};
  EXPECT_EQ(drawn, expected);
}

}  // namespace

// Press after press the line grows by a few characters: it is given room
// an eighth at a time, so that it seldom moves and never holds much more
// than it needs.
TEST(GrowingLine, GrowsByAnEighthAtATime) {
  Line line;
  int moves = 0;
  for (int press = 0; press < 10000; ++press) {
    const char16_t* before = line.Line().data();
    line.Append(u"20");
    moves += line.Line().data() != before ? 1 : 0;
    const std::size_t size = line.Line().size();
    ASSERT_LE(line.Line().capacity(), std::max<std::size_t>(size + size / 8 + 2, 32))
        << "after press " << press;
  }
  // From a few characters to 20,000 at an eighth a time: about 80 moves.
  EXPECT_LT(moves, 100);
}
