/*
 * Checks ContrastRatio and ReadableTextColor against tables of colours, and SystemTextColorOn
 * against a short list of surfaces. The two tables feed parameterized tests, one row to a test,
 * and a row's `what` text is shown when it fails. The choice cases build on the ratio: a fixed
 * text colour is kept or given up by its contrast with the surface it stands on.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "CaseName.h"
#include "Contrast.h"

namespace {

using forms::detail::ContrastRatio;
using forms::detail::ReadableTextColor;

// Red goes into the lowest byte, so #7C7290, written Rgb(0x7C, 0x72, 0x90), becomes 0x90727C. Each
// part must lie in 0..255, or it spills into the next one.
constexpr TColor Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

struct RatioCase {
  const char* what;
  TColor first;
  TColor second;
  double expected;

  // GoogleTest finds this through the argument's type and prints the words in place of the
  // struct's raw bytes.
  friend void PrintTo(const RatioCase& c, std::ostream* os) { *os << c.what; }
};

// Figures from the WCAG 2 formula, worked by hand.
const RatioCase kRatios[] = {
    {"black on white", clBlack, clWhite, 21.0},
    {"white on black: order does not matter", clWhite, clBlack, 21.0},
    {"a colour on itself", Rgb(0x80, 0x80, 0x80), Rgb(0x80, 0x80, 0x80), 1.0},
    {"black on the light button face", clBlack, Rgb(0xEF, 0xEF, 0xEF), 18.26},
    {"black on a dark window", clBlack, Rgb(0x35, 0x35, 0x35), 1.71},
    {"mid grey on white", Rgb(0x76, 0x76, 0x76), clWhite, 4.54},
    {"pure red on white", Rgb(0xFF, 0, 0), clWhite, 4.0},
    {"pure blue on black", Rgb(0, 0, 0xFF), clBlack, 2.44},
};

class Contrast : public ::testing::TestWithParam<RatioCase> {};

TEST_P(Contrast, FollowsTheFormula) {
  const RatioCase& c = GetParam();
  // The expected figures have two decimals, so the tolerance has to cover their rounding.
  EXPECT_NEAR(ContrastRatio(c.first, c.second), c.expected, 0.01) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Ratios, Contrast, ::testing::ValuesIn(kRatios), test_support::ByWhat());

struct ChoiceCase {
  const char* what;
  TColor fixed;
  TColor surface;
  TColor systemText;
  TColor expected;

  friend void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.what; }
};

// Where neither colour reaches 4.5 the better one wins: on #606060 black gives about 3.34, #909090
// about 1.97 and #D0D0D0 about 4.08, so black beats the first and loses to the second.
const ChoiceCase kChoices[] = {
    {"black on the light scheme's face: kept", clBlack, Rgb(0xF0, 0xF0, 0xF0), clBlack, clBlack},
    {"black on a dark theme's window: the system's text", clBlack, Rgb(0x35, 0x35, 0x35),
     Rgb(0xFF, 0xFF, 0xFF), Rgb(0xFF, 0xFF, 0xFF)},
    {"black on high-contrast black: the system's text", clBlack, clBlack, Rgb(0xFF, 0xFF, 0x00),
     Rgb(0xFF, 0xFF, 0x00)},
    // Of all colours on white, the one nearest above the limit and the one
    // nearest below it.
    {"just at 4.5 (#7C7290 on white, 4.5000006): kept", Rgb(0x7C, 0x72, 0x90), clWhite, clBlack,
     Rgb(0x7C, 0x72, 0x90)},
    {"just below 4.5 (#9A6C5A on white, 4.4999999): the system's text", Rgb(0x9A, 0x6C, 0x5A),
     clWhite, clBlack, clBlack},
    {"white text on a dark surface: kept", clWhite, Rgb(0x20, 0x20, 0x20), clBlack, clWhite},
    {"mid-grey scheme's window (#707070): black 4.24, white 4.95, white", clBlack,
     Rgb(0x70, 0x70, 0x70), clWhite, clWhite},
    {"the face Fusion paints for it (#8a8a8a): black 6.08, kept", clBlack, Rgb(0x8A, 0x8A, 0x8A),
     clWhite, clBlack},
    {"neither reads well, the system's text worse: kept", clBlack, Rgb(0x60, 0x60, 0x60),
     Rgb(0x90, 0x90, 0x90), clBlack},
    {"neither reads well, the system's text better: the system's", clBlack, Rgb(0x60, 0x60, 0x60),
     Rgb(0xD0, 0xD0, 0xD0), Rgb(0xD0, 0xD0, 0xD0)},
};

class ReadableText : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ReadableText, KeepsTheFixedColourOnlyWhileItIsReadable) {
  const ChoiceCase& c = GetParam();
  EXPECT_EQ(ReadableTextColor(c.fixed, c.surface, c.systemText), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Choices, ReadableText, ::testing::ValuesIn(kChoices),
                         test_support::ByWhat());

TEST(SystemTextColour, IsTheOneMeantForTheSurface) {
  // Of the surfaces listed, clBtnFace alone expects clBtnText; the rest, text colours among them,
  // expect clWindowText.
  const struct {
    TColor surface;
    TColor text;
  } cases[] = {
      {clBtnFace, clBtnText},    {clWindow, clWindowText}, {clWindowText, clWindowText},
      {clBtnText, clWindowText}, {clWhite, clWindowText},  {clBlack, clWindowText},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(forms::detail::SystemTextColorOn(c.surface), c.text) << std::hex << c.surface;
  }
}

}  // namespace
