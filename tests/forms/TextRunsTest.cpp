#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "TextRuns.h"

namespace {

using Runs = forms::detail::TextRuns<char16_t>;
using View = std::u16string_view;

// Every character is 10 pixels wide, and the pair "AV" kerns by 3.
struct Measurer {
  std::vector<std::u16string> measured;
  long failAfter = -1;  // measures left before one fails; -1: none fails

  double operator()(View piece) {
    if (failAfter == 0) {
      throw std::bad_alloc();
    }
    if (failAfter > 0) {
      --failAfter;
    }
    measured.emplace_back(piece);
    double width = 10.0 * static_cast<double>(piece.size());
    for (std::size_t i = 1; i < piece.size(); ++i) {
      if (piece[i - 1] == u'A' && piece[i] == u'V') {
        width -= 3;
      }
    }
    return width;
  }
};

std::u16string Digits(std::size_t count) {
  std::u16string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += static_cast<char16_t>(u'0' + i % 10);
  }
  return text;
}

std::size_t MeasuredCharacters(const Measurer& measurer) {
  std::size_t total = 0;
  for (const auto& piece : measurer.measured) {
    total += piece.size();
  }
  return total;
}

TEST(TextRuns, RunsCoverTheTextAndAddUpToItsWidth) {
  const std::u16string text = Digits(600);
  Runs runs;
  Measurer measure;
  runs.Update(text, 0, std::ref(measure));
  ASSERT_EQ(runs.Runs().size(), 3U);
  std::size_t next = 0;
  for (const auto& run : runs.Runs()) {
    EXPECT_EQ(run.Start, next);
    EXPECT_LE(run.Length, Runs::kRunLength);
    next = run.Start + run.Length;
  }
  EXPECT_EQ(next, text.size());
  EXPECT_DOUBLE_EQ(runs.Width(), 6000);
}

TEST(TextRuns, AnAppendMeasuresOnlyWhatItAddsAndWhatItFollows) {
  std::u16string text = u"1 способ:";
  Runs runs;
  Measurer measure;
  runs.Update(text, 0, std::ref(measure));
  for (int press = 0; press < 500; ++press) {
    const std::size_t before = text.size();
    text += u"20";
    measure.measured.clear();
    runs.Update(text, before, std::ref(measure));
    // The new digits, with the character before them and that character
    // alone: a few characters, however long the text.
    EXPECT_LE(MeasuredCharacters(measure), 5U) << "press " << press;
  }
  EXPECT_DOUBLE_EQ(runs.Width(), 10.0 * static_cast<double>(text.size()));
}

TEST(TextRuns, AnAppendKeepsThePairingWithTheCharacterBefore) {
  Runs runs;
  Measurer measure;
  runs.Update(u"xA", 0, std::ref(measure));
  runs.Update(u"xAV", 2, std::ref(measure));
  EXPECT_DOUBLE_EQ(runs.Width(), 27) << "A and V kern as they would in one piece";
}

TEST(TextRuns, AChangeBeforeTheEndMeasuresAgainFromTheRunItFallsIn) {
  const std::u16string text = Digits(600);
  Runs runs;
  Measurer measure;
  runs.Update(text, 0, std::ref(measure));
  std::u16string changed = text;
  changed[300] = u'A';
  changed[301] = u'V';
  measure.measured.clear();
  runs.Update(changed, 300, std::ref(measure));
  EXPECT_EQ(MeasuredCharacters(measure), 600U - 256U) << "the first run stays as it was";
  EXPECT_DOUBLE_EQ(runs.Width(), 5997);
}

TEST(TextRuns, ARunBoundaryNeverSplitsASurrogatePairOrACombiningMark) {
  // Emoji (two UTF-16 units each) and letters with a combining acute, so
  // that every place a run could end is tried.
  std::u16string text;
  while (text.size() < 2000) {
    text += u"\U0001F600";
    text += u"e\u0301";
  }
  Runs runs;
  Measurer measure;
  runs.Update(text, 0, std::ref(measure));
  for (const auto& run : runs.Runs()) {
    if (run.Start > 0) {
      const auto first = static_cast<unsigned>(text[run.Start]);
      EXPECT_FALSE(first >= 0xDC00 && first <= 0xDFFF) << "a run starts on a low surrogate";
      EXPECT_NE(first, 0x0301U) << "a run starts on a combining mark";
    }
  }
  // The same for appends, which lengthen the last run.
  Runs grown;
  std::u16string growing;
  for (int i = 0; i < 400; ++i) {
    const std::size_t before = growing.size();
    growing += i % 2 == 0 ? u"\U0001F600" : u"e\u0301";
    grown.Update(growing, before, std::ref(measure));
  }
  for (const auto& run : grown.Runs()) {
    const auto last = static_cast<unsigned>(growing[run.Start + run.Length - 1]);
    EXPECT_FALSE(last >= 0xD800 && last <= 0xDBFF) << "a run ends on a high surrogate";
  }
}

TEST(TextRuns, AFailedMeasureLeavesWhatIsPaintedAsItWas) {
  std::u16string text = Digits(300);
  Runs runs;
  Measurer measure;
  runs.Update(text, 0, std::ref(measure));
  const auto before = runs.Runs();
  const double width = runs.Width();

  // The short last run would grow and a new run follow; the second
  // measure fails.
  const std::size_t unchanged = text.size();
  text += Digits(500);
  measure.failAfter = 1;
  EXPECT_THROW(runs.Update(text, unchanged, std::ref(measure)), std::bad_alloc);
  ASSERT_EQ(runs.Runs().size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(runs.Runs()[i].Start, before[i].Start);
    EXPECT_EQ(runs.Runs()[i].Length, before[i].Length);
    EXPECT_DOUBLE_EQ(runs.Runs()[i].Width, before[i].Width);
  }
  EXPECT_DOUBLE_EQ(runs.Width(), width);

  // Every character painted before is painted still, and the next measure
  // catches up.
  std::size_t painted = 0;
  runs.ForEachShowing(0, 1e9, text.size(), [&](const Runs::Run& run) { painted += run.Length; });
  EXPECT_EQ(painted, 300U);
  measure.failAfter = -1;
  runs.Update(text, unchanged, std::ref(measure));
  EXPECT_DOUBLE_EQ(runs.Width(), 8000);
}

TEST(TextRuns, PaintingStaysWithinATextShorterThanItsRuns) {
  Runs runs;
  Measurer measure;
  runs.Update(Digits(600), 0, std::ref(measure));
  // The text was replaced by a shorter one whose measure has not run.
  std::vector<Runs::Run> drawn;
  runs.ForEachShowing(0, 1e9, 300, [&](const Runs::Run& run) { drawn.push_back(run); });
  ASSERT_EQ(drawn.size(), 2U);
  EXPECT_EQ(drawn.back().Start + drawn.back().Length, 300U);
}

// Runs of 256 digits, 2560 pixels each, painted for the area [left, right]:
// a run that reaches into it by as little as its edge is painted.
struct ShowingCase {
  const char* name;
  double left;
  double right;
  std::vector<std::size_t> starts;
};

class TextRunsShowing : public ::testing::TestWithParam<ShowingCase> {};

TEST_P(TextRunsShowing, OnlyTheRunsThatShowArePainted) {
  const ShowingCase& c = GetParam();
  Runs runs;
  Measurer measure;
  runs.Update(Digits(2000), 0, std::ref(measure));
  std::vector<std::size_t> starts;
  runs.ForEachShowing(c.left, c.right, 2000,
                      [&](const Runs::Run& run) { starts.push_back(run.Start); });
  EXPECT_EQ(starts, c.starts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextRunsShowing,
    ::testing::Values(ShowingCase{"AcrossTwoRuns", 5000, 5170, {256, 512}},
                      ShowingCase{"ARunStartingAtTheRightEdge", 0, 2560, {0, 256}},
                      ShowingCase{"ARunStartingJustPastTheRightEdge", 0, 2559.5, {0}},
                      ShowingCase{"ARunEndingAtTheLeftEdge", 2560, 2600, {0, 256}},
                      ShowingCase{"ARunEndingJustBeforeTheLeftEdge", 2560.5, 2600, {256}},
                      ShowingCase{"PastTheLastRun", 20001, 30000, {}}),
    [](const ::testing::TestParamInfo<ShowingCase>& param) {
      return std::string(param.param.name);
    });

// Where a run of 256 characters may end: 255 letters, then the characters
// from position 255 on, the one at 256 being tried. A run never ends before
// a character that belongs with the one before it: a whole text's run ends
// a character earlier, and an append that reaches it takes the two into the
// last run instead. Each range of such characters is tried at its first and
// last member and just outside it.
struct RunEndCase {
  const char* name;
  std::u16string from255;
  bool belongsWithPrevious;
};

class TextRunsRunEnd : public ::testing::TestWithParam<RunEndCase> {};

TEST_P(TextRunsRunEnd, ARunNeverEndsBeforeACharacterThatBelongsWithThePrevious) {
  const RunEndCase& c = GetParam();
  const std::u16string letters(255, u'a');
  const std::u16string text = letters + c.from255 + u"zz";
  Runs runs;
  Measurer measure;
  runs.Update(text, 0, std::ref(measure));
  ASSERT_EQ(runs.Runs().size(), 2U);
  EXPECT_EQ(runs.Runs()[1].Start, c.belongsWithPrevious ? 255U : 256U) << "measured whole";

  Runs grown;
  grown.Update(letters, 0, std::ref(measure));
  grown.Update(letters + c.from255, letters.size(), std::ref(measure));
  grown.Update(text, text.size() - 2, std::ref(measure));
  ASSERT_EQ(grown.Runs().size(), 2U);
  EXPECT_EQ(grown.Runs()[1].Start, c.belongsWithPrevious ? 257U : 256U) << "appended";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextRunsRunEnd,
    ::testing::Values(
        // Surrogate pairs: U+1F400 is D83D DC00, U+1F600 D83D DE00, U+1F7FF D83D DFFF.
        RunEndCase{"LowSurrogateDC00", u"\U0001F400", true},
        RunEndCase{"LowSurrogateDE00", u"\U0001F600", true},
        RunEndCase{"LowSurrogateDFFF", u"\U0001F7FF", true},
        RunEndCase{"JustBelowTheLowSurrogates", u"e\U0010FC00", false},
        RunEndCase{"JustAboveTheLowSurrogates", u"e\uE000", false},
        RunEndCase{"BeforeCombiningDiacriticals", u"e\u02FF", false},
        RunEndCase{"CombiningDiacriticalsFirst", u"e\u0300", true},
        RunEndCase{"CombiningDiacriticalsLast", u"e\u036F", true},
        RunEndCase{"AfterCombiningDiacriticals", u"e\u0370", false},
        RunEndCase{"BeforeDiacriticalsExtended", u"e\u1AAF", false},
        RunEndCase{"DiacriticalsExtendedFirst", u"e\u1AB0", true},
        RunEndCase{"DiacriticalsExtendedLast", u"e\u1AFF", true},
        RunEndCase{"AfterDiacriticalsExtended", u"e\u1B00", false},
        RunEndCase{"BeforeDiacriticalsSupplement", u"e\u1DBF", false},
        RunEndCase{"DiacriticalsSupplementFirst", u"e\u1DC0", true},
        RunEndCase{"DiacriticalsSupplementLast", u"e\u1DFF", true},
        RunEndCase{"AfterDiacriticalsSupplement", u"e\u1E00", false},
        RunEndCase{"BeforeMarksForSymbols", u"e\u20CF", false},
        RunEndCase{"MarksForSymbolsFirst", u"e\u20D0", true},
        RunEndCase{"MarksForSymbolsLast", u"e\u20FF", true},
        RunEndCase{"AfterMarksForSymbols", u"e\u2100", false},
        RunEndCase{"BeforeHalfMarks", u"e\uFE1F", false},
        RunEndCase{"HalfMarksFirst", u"e\uFE20", true},
        RunEndCase{"HalfMarksLast", u"e\uFE2F", true},
        RunEndCase{"AfterHalfMarks", u"e\uFE30", false}),
    [](const ::testing::TestParamInfo<RunEndCase>& param) {
      return std::string(param.param.name);
    });

// What a measure from one width to another asks to repaint: the new text,
// from two pixels before it (the last character before it may be drawn
// further on for the one it pairs with), to a pixel past its end; or as far
// on either side as the font's ink reaches, where that is further.
struct ChangedSpanCase {
  const char* name;
  double before;
  double after;
  int from;
  int to;
  double inkReach = 0;
};

class ChangedSpanTable : public ::testing::TestWithParam<ChangedSpanCase> {};

TEST_P(ChangedSpanTable, CoversTheChangeAndTheCharacterBeforeIt) {
  const ChangedSpanCase& c = GetParam();
  const forms::detail::ChangedSpan span(c.before, c.after, c.inkReach);
  EXPECT_EQ(span.From, c.from);
  EXPECT_EQ(span.To, c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedSpanTable,
    ::testing::Values(ChangedSpanCase{"Grown", 100, 120, 98, 121},
                      ChangedSpanCase{"Shrunk", 120, 100, 98, 121},
                      ChangedSpanCase{"Unchanged", 50, 50, 48, 51},
                      ChangedSpanCase{"FromEmpty", 0, 40, 0, 41},
                      ChangedSpanCase{"NeverLeftOfTheText", 1.5, 40, 0, 41},
                      ChangedSpanCase{"WidenedToWholePixels", 100.5, 120.25, 98, 122},
                      ChangedSpanCase{"AsFarAsTheInkReaches", 100, 120, 88, 132, 11.4},
                      ChangedSpanCase{"AShortReachLeavesTheLeast", 100, 120, 98, 121, 0.5}),
    [](const ::testing::TestParamInfo<ChangedSpanCase>& param) {
      return std::string(param.param.name);
    });

}  // namespace
