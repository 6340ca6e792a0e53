/*
 * Checks the arithmetic between logical pixels, 96 to the inch, and the toolkit's pixels. A scale
 * is built from a screen density and Qt's device pixel ratio; the factor left over then multiplies
 * lengths on their way to the toolkit and divides them on the way back. Tables drive the factor,
 * single coordinates and control rectangles, while plain tests cover windows, measured widths and
 * fonts. Expected values are written out by hand, so rounding and limits are pinned to exact
 * integers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>

#include "CaseName.h"
#include "ToolkitScale.h"

namespace forms::detail {

// Has to stand in the namespace of TRect: googletest finds PrintTo by argument-dependent lookup,
// and would otherwise print the raw bytes of a failing value.
[[maybe_unused]] static void PrintTo(const TRect& r, std::ostream* out) {
  *out << r.Left << ',' << r.Top << ' ' << r.Width << 'x' << r.Height;
}
[[maybe_unused]] static void PrintTo(const TSize& s, std::ostream* out) {
  *out << s.Width << 'x' << s.Height;
}

}  // namespace forms::detail

namespace {

using forms::detail::TRect;
using forms::detail::TSize;
using forms::detail::TToolkitScale;

struct FactorCase {
  const char* what;
  double screenPixelsPerInch;
  double devicePixelRatio;
  // Density / 96 / ratio, for example 144 / 96 / 2 = 0.75.
  double factor;

  friend void PrintTo(const FactorCase& c, std::ostream* os) { *os << c.what; }
};

// Qt's logical density times its device pixel ratio is the screen's.
const FactorCase kFactorCases[] = {
    {"96 dpi: nothing to scale", 96, 1, 1},
    {"144 dpi, Qt's usual settings: Qt's ratio covers it all", 144, 1.5, 1},
    {"120 dpi, Qt's usual settings", 120, 1.25, 1},
    {"144 dpi, Qt's scaling off: all of it is the layer's", 144, 1, 1.5},
    {"144 dpi, Qt's ratio rounded down to 1", 144, 1, 1.5},
    {"144 dpi, Qt's ratio rounded up to 2: the layer shrinks", 144, 2, 0.75},
    {"168 dpi, rounded up to 2", 168, 2, 0.875},
    {"72 dpi, below Qt's least ratio", 72, 1, 0.75},
    {"96 dpi with QT_SCALE_FACTOR=2: the user's factor, Qt's", 192, 2, 1},
    {"no density known: as at 96", 0, 1.5, 1 / 1.5},
    {"no ratio known: as 1", 144, 0, 1.5},
    {"a negative ratio: as 1", 144, -2, 1.5},
    {"not a number: as 96 and 1", std::nan(""), std::nan(""), 1},
    {"an infinite density: as 96", std::numeric_limits<double>::infinity(), 1, 1},
};

class ToolkitScaleFactor : public ::testing::TestWithParam<FactorCase> {};

TEST_P(ToolkitScaleFactor, IsWhatTheToolkitsRatioLeavesOfTheDensityOver96) {
  const FactorCase& c = GetParam();
  EXPECT_DOUBLE_EQ(TToolkitScale(c.screenPixelsPerInch, c.devicePixelRatio).Factor(), c.factor);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolkitScaleFactor, ::testing::ValuesIn(kFactorCases),
                         test_support::ByWhat());

// Compares exactly, without the few last bits EXPECT_DOUBLE_EQ forgives. A ceiling magnifies the
// least error: 84 divided by a factor a hair under 1 lies just past 84 and could come out as 85.
TEST(ToolkitScale, WithTheUsualSettingsIsTheIdentityToTheLastBit) {
  // 96 * 1.25 * 1.1 / (96 * 1.375) is not 1 in binary fractions.
  const TToolkitScale scale(96 * 1.25 * 1.1, 1.375);
  EXPECT_EQ(scale, TToolkitScale());
  EXPECT_EQ(scale.ToToolkit(INT_MAX - 1), INT_MAX - 1);
  EXPECT_EQ(scale.ToLogicalCeiling(84.0), 84);
}

struct MappingCase {
  const char* what;
  double factor;
  int logical;
  int toolkit;
  // Read back from `toolkit`, not from `logical`, so it may differ from where it began: below 1
  // several logical pixels share one of the toolkit's. At 0.75, 2 gives 1.5, held as 2, and 2 /
  // 0.75 = 2.67 reads 3.
  int back;

  friend void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.what; }
};

const MappingCase kMappingCases[] = {
    {"186 at 1.5", 1.5, 186, 279, 186},
    {"271 at 1.5", 1.5, 271, 407, 271},  // 406.5, half away from zero
    {"-3 at 1.5: halves away from zero below 0 too", 1.5, -3, -5, -3},
    {"186 at 0.75", 0.75, 186, 140, 187},  // 139.5 up; 140 reads 186.67
    {"1 at 0.75", 0.75, 1, 1, 1},
    {"2 at 0.75", 0.75, 2, 2, 3},
    {"137 at 1.25", 1.25, 137, 171, 137},
    {"the largest int at 2: held at the end of the range", 2, INT_MAX, INT_MAX, INT_MAX / 2 + 1},
    {"the lowest coordinate at 2", 2, -INT_MAX, -INT_MAX, -(INT_MAX / 2 + 1)},
};

class ToolkitScaleMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(ToolkitScaleMapping, RoundsToTheNearestPixelBothWays) {
  const MappingCase& c = GetParam();
  // With a ratio of 1, a density of 96 times the factor yields that very factor.
  const TToolkitScale scale(96 * c.factor, 1);
  EXPECT_EQ(scale.ToToolkit(c.logical), c.toolkit);
  EXPECT_EQ(scale.ToLogical(c.toolkit), c.back);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolkitScaleMapping, ::testing::ValuesIn(kMappingCases),
                         test_support::ByWhat());

struct ControlRectCase {
  const char* what;
  double pixelsPerInch;
  TRect logical;
  TRect toolkit;

  friend void PrintTo(const ControlRectCase& c, std::ostream* os) { *os << c.what; }
};

// In the last case the edges 17 and 102 land on 21.25 and 127.5, so 21 and 128, 107 across; 85 x
// 1.25 = 106.25 by itself would make 106.
const ControlRectCase kControlRectCases[] = {
    // Its right edge 101 lands on 151.5 and its bottom edge 95 on 142.5,
    // both rounded up.
    {"lbl1 at 1.5", 144, {16, 72, 85, 23}, {24, 108, 128, 35}},
    // Edges 17 and 102 land on 25.5 and 153: 26 and 153, 127 across, where
    // the size by itself, 127.5, would make 128; likewise down.
    {"odd near edges at 1.5: sizes from the edges", 144, {17, 73, 85, 23}, {26, 110, 127, 34}},
    {"the neighbour to its right starts where it ends", 144, {102, 73, 10, 23}, {153, 110, 15, 34}},
    {"odd near edges at 1.25", 120, {17, 73, 85, 23}, {21, 91, 107, 29}},
};

class ToolkitScaleControlRect : public ::testing::TestWithParam<ControlRectCase> {};

// A control's edges are mapped, so that neighbours that touch still touch.
TEST_P(ToolkitScaleControlRect, MapsTheEdgesNotTheSizes) {
  const ControlRectCase& c = GetParam();
  EXPECT_EQ(TToolkitScale(c.pixelsPerInch, 1).ToToolkit(c.logical), c.toolkit);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolkitScaleControlRect, ::testing::ValuesIn(kControlRectCases),
                         test_support::ByWhat());

// A window has no neighbours to touch, so corner and size are rounded apart and its size does not
// depend on where it stands. Down, the edges 171 and 442 would land on 257 and 663, 406 high; 271
// x 1.5 = 406.5 gives 407.
TEST(ToolkitScale, MapsAWindowsCornerAndSizeSoThatTheSizeStays) {
  const TToolkitScale scale(144, 1);
  // At 1.5 the edges of 1061 + 186 would give 280 across; the size gives 279.
  EXPECT_EQ(scale.ToToolkitWindow(TRect{1061, 171, 186, 271}), (TRect{1592, 257, 279, 407}));
  // The way back takes the size by itself too: 407 / 1.5 = 271.33 reads 271, where the edges 257
  // and 664 would give 443 - 171 = 272.
  EXPECT_EQ(scale.ToLogical(TRect{1592, 257, 279, 407}), (TRect{1061, 171, 186, 271}));
  EXPECT_EQ(scale.ToLogical(TSize{279, 14}), (TSize{186, 9}));
}

// Rounding to the nearest would cut text off: 85.2 would become 85, too narrow for what was
// measured.
TEST(ToolkitScale, MeasuresAWidthAsTheWholeLogicalWidthThatHoldsIt) {
  const TToolkitScale scale(144, 1);
  EXPECT_EQ(scale.ToLogicalCeiling(127.2), 85);   // 84.8
  EXPECT_EQ(scale.ToLogicalCeiling(127.5), 85);   // exactly 85
  EXPECT_EQ(scale.ToLogicalCeiling(127.51), 86);  // a little past
  EXPECT_EQ(scale.ToLogicalCeiling(0.0), 0);
  EXPECT_EQ(scale.ToLogicalCeiling(-3.0), 0);                  // nothing is no width
  EXPECT_EQ(TToolkitScale(72, 1).ToLogicalCeiling(63.9), 86);  // 85.2
  // Must be limited before the conversion, since a double outside int's range has no defined int
  // value.
  EXPECT_EQ(scale.ToLogicalCeiling(1e300), INT_MAX);
}

// The sign survives scaling, as negative and positive heights mean different measures of a font.
TEST(ToolkitScale, ScalesAFontsPixelSizeAndKeepsAVisibleFontVisible) {
  EXPECT_EQ(TToolkitScale(144, 1).FontToToolkit(-21), -32);  // -31.5
  EXPECT_EQ(TToolkitScale(144, 1).FontToToolkit(13), 20);    // 19.5
  EXPECT_EQ(TToolkitScale(144, 2).FontToToolkit(-21), -16);  // -15.75
  // Plain rounding would give 0, which stands for the default size, so a nonzero size stops at 1
  // pixel with its sign kept.
  EXPECT_EQ(TToolkitScale(24, 1).FontToToolkit(-1), -1);     // -0.25
  EXPECT_EQ(TToolkitScale(24, 1).FontToToolkit(1), 1);
  EXPECT_EQ(TToolkitScale(144, 1).FontToToolkit(0), 0);  // the default size stays so
}

}  // namespace
