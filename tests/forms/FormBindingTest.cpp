/*
 * Reads form descriptions into real forms and checks the result: controls bound to fields and
 * handlers, faulty text refused at the right line and column, limits accepted, and positions and
 * fonts scaled. Most tests take kTestFormDescription and replace one of its lines by number, so
 * the numbers in the tables hold only while that text keeps its line order. The scaling tests
 * first measure the height of a text line on this machine and store multiples of it in the form,
 * which makes the expected pixels independent of the installed fonts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <typeinfo>

#include "TestForm.h"
#include "forms/Button.h"
#include "forms/FormDescription.h"
#include "forms/Label.h"
#include "forms/Published.h"

namespace {

TEST(FormBinding, CreatesEachControlIntoItsFieldAndBindsItsHandler) {
  TTestForm form;
  form.Read(kTestFormDescription);
  ASSERT_NE(form.btn, nullptr);
  ASSERT_NE(form.lbl, nullptr);
  EXPECT_EQ(form.Name(), "TestForm");
  EXPECT_EQ(form.btn->Name(), "btn");
  EXPECT_EQ(form.Caption(), "Проверка");
  EXPECT_EQ(form.lbl->Caption(), "Метка");
  EXPECT_TRUE(form.lbl->Font().Style.Underline);
  EXPECT_FALSE(form.lbl->ParentFont());
  EXPECT_EQ(form.btn->Font(), form.Font())
      << "a control without a font of its own takes the form's";
  EXPECT_EQ(form.Controls().size(), 2U);
  // Pressing the button through Click shows that OnClick was bound to the form's own method, which
  // does the counting.
  form.btn->Click();
  EXPECT_EQ(form.clicks, 1);
}

struct BindingCase {
  const char* name;
  int line;  // of kTestFormDescription to replace, or 0 for `text`
  std::string replacement;
  // Lines and columns count from 1: in \"  Color = clPurple\" the value starts at column 11. An
  // unknown name is reported where the name starts, a bad value where the value starts.
  TSourcePosition position;
  // A part of the message that must occur in it, not the whole message.
  const char* problem;

  friend void PrintTo(const BindingCase& c, std::ostream* os) { *os << c.name; }
};

class BrokenBinding : public ::testing::TestWithParam<BindingCase> {};

TEST_P(BrokenBinding, IsRefusedWithItsLineAndColumn) {
  const BindingCase& c = GetParam();
  TTestForm form;
  try {
    // Only EFormDescriptionError is caught below. An exception of another type leaves the test
    // body, and GoogleTest counts that as a failure.
    form.Read(TestFormDescriptionWith(c.line, c.replacement));
    FAIL() << "accepted";
  } catch (const EFormDescriptionError& error) {
    EXPECT_EQ(error.Position(), c.position) << error.what();
    EXPECT_NE(error.Problem().find(c.problem), std::string::npos) << error.what();
  }
}

// A replacement may span several lines. ControlInsideAControl puts a whole object where the
// label's `end` stood and then closes the label again. ComponentWithoutAField puts a complete
// object before a second header, which takes over the rest of the button's block, so the text
// stays well formed and the missing field is the fault found. A fault inside a font style set is
// reported at the opening bracket, column 18, even when the repeated style stands further right.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenBinding,
    ::testing::Values(
        BindingCase{"OtherFormClass", 1, "object TestForm: TForm2", {1, 1}, "class 'TForm2'"},
        BindingCase{"UnknownClass", 11, "  object lbl: TEdit", {11, 3}, "unknown class 'TEdit'"},
        BindingCase{
            "UnknownField", 11, "  object lbl9: TLabel", {11, 3}, "no published field 'lbl9'"},
        BindingCase{
            "FieldOfOtherClass", 20, "  object btn: TLabel", {20, 3}, "does not hold a TLabel"},
        BindingCase{"DuplicateName",
                    20,
                    "  object lbl: TButton",
                    {20, 3},
                    "a second component named 'lbl'"},
        BindingCase{"NamedLikeTheForm",
                    11,
                    "  object TestForm: TLabel",
                    {11, 3},
                    "a second component named 'TestForm'"},
        BindingCase{"UnknownFormProperty",
                    9,
                    "  Colour = clRed",
                    {9, 3},
                    "unknown property 'Colour' of TTestForm"},
        BindingCase{"UnknownControlProperty",
                    12,
                    "    Position = 10",
                    {12, 5},
                    "unknown property 'Position' of TLabel"},
        BindingCase{"UnknownFontProperty",
                    15,
                    "    Font.Size = 16",
                    {15, 5},
                    "unknown property 'Font.Size'"},
        BindingCase{"ButtonHasNoAutoSize",
                    26,
                    "    AutoSize = False",
                    {26, 5},
                    "unknown property 'AutoSize'"},
        BindingCase{"UnknownColour", 9, "  Color = clPurple", {9, 11}, "unknown colour 'clPurple'"},
        BindingCase{"UnknownCharset",
                    15,
                    "    Font.Charset = KLINGON_CHARSET",
                    {15, 20},
                    "unknown character set"},
        BindingCase{
            "UnknownFontStyle", 17, "    Font.Style = [fsWavy]", {17, 18}, "unknown font style"},
        BindingCase{"FontStyleTwice",
                    17,
                    "    Font.Style = [fsUnderline, fsItalic, fsUnderline]",
                    {17, 18},
                    "'fsUnderline' is given twice"},
        BindingCase{"NotABoolean", 18, "    ParentFont = Yes", {18, 18}, "True or False"},
        BindingCase{"StringForANumber", 12, "    Left = \"10\"", {12, 12}, "expected a number"},
        BindingCase{"NegativeWidth", 23, "    Width = -1", {23, 13}, "-1 lies outside 0..32767"},
        BindingCase{"ZeroFormWidth", 4, "  Width = 0", {4, 11}, "0 lies outside 1..32767"},
        BindingCase{"ZeroTextHeight", 10, "  TextHeight = 0", {10, 16}, "outside 1..32767"},
        // Each limit's first refused value; AcceptedLimit holds the last
        // accepted one.
        BindingCase{"FontHeightBelowMinus1000",
                    15,
                    "    Font.Height = -1001",
                    {15, 19},
                    "between -1000 and 1000"},
        BindingCase{"FontHeightAbove1000",
                    15,
                    "    Font.Height = 1001",
                    {15, 19},
                    "between -1000 and 1000"},
        BindingCase{"FontHeightZero", 15, "    Font.Height = 0", {15, 19}, "is not 0"},
        BindingCase{"NegativeTabOrder", 26, "    TabOrder = -1", {26, 16}, "must not be negative"},
        BindingCase{"ColourAsANumber", 9, "  Color = 0", {9, 11}, "expected an identifier"},
        BindingCase{
            "LeftBelowTheRange", 21, "    Left = -32769", {21, 12}, "outside -32768..32767"},
        BindingCase{"LeftPastTheRange", 21, "    Left = 32768", {21, 12}, "outside -32768..32767"},
        BindingCase{"TopBelowTheRange", 22, "    Top = -32769", {22, 11}, "outside -32768..32767"},
        BindingCase{"FormTopPastTheRange", 3, "  Top = 32768", {3, 9}, "outside -32768..32767"},
        BindingCase{"WidthPastTheRange", 23, "    Width = 32768", {23, 13}, "outside 0..32767"},
        BindingCase{"HeightPastTheRange", 24, "    Height = 32768", {24, 14}, "outside 0..32767"},
        BindingCase{
            "TextHeightPastTheRange", 10, "  TextHeight = 32768", {10, 16}, "outside 1..32767"},
        BindingCase{
            "PixelsPerInchBelowTheScales", 9, "  PixelsPerInch = 47", {9, 19}, "outside 48..768"},
        BindingCase{
            "PixelsPerInchPastTheScales", 9, "  PixelsPerInch = 769", {9, 19}, "outside 48..768"},
        BindingCase{"UnknownHandler",
                    27,
                    "    OnClick = btnPress",
                    {27, 15},
                    "no published method 'btnPress'"},
        BindingCase{"UnknownEvent",
                    27,
                    "    OnDblClick = btnClick",
                    {27, 5},
                    "unknown event 'OnDblClick' of TButton"},
        BindingCase{
            "LabelHasNoClick", 14, "    OnClick = btnClick", {14, 5}, "unknown event 'OnClick'"},
        BindingCase{"ControlInsideAControl",
                    19,
                    "    object x: TLabel\n    end\n  end",
                    {19, 5},
                    "cannot hold other components"},
        BindingCase{"ComponentWithoutAField",
                    20,
                    "  object unused: TButton\n  end\n  object unused2: TButton",
                    {20, 3},
                    "no published field 'unused'"}),
    [](const ::testing::TestParamInfo<BindingCase>& param) {
      // The name becomes part of the test's name, so it must be unique in the table and free of
      // spaces and punctuation.
      return std::string(param.param.name);
    });

// Each limit's last accepted value (BrokenBinding holds the first refused).
struct LimitCase {
  const char* name;
  int line;
  std::string replacement;

  friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }
};

class AcceptedLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(AcceptedLimit, IsRead) {
  const LimitCase& c = GetParam();
  TTestForm form;
  // This checks acceptance alone; what the values turn into is left to the scaling tests.
  EXPECT_NO_THROW(form.Read(TestFormDescriptionWith(c.line, c.replacement)));
}

// The font heights -1 and 1 stand on either side of the refused 0. The lowest accepted
// PixelsPerInch, 48, is not listed here but is read by the density tests.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptedLimit,
    ::testing::Values(LimitCase{"FontHeightMinus1000", 15, "    Font.Height = -1000"},
                      LimitCase{"FontHeight1000", 15, "    Font.Height = 1000"},
                      LimitCase{"FontHeightMinus1", 15, "    Font.Height = -1"},
                      LimitCase{"FontHeight1", 15, "    Font.Height = 1"},
                      LimitCase{"TabOrderZero", 26, "    TabOrder = 0"},
                      LimitCase{"LeftAtTheRangesStart", 21, "    Left = -32768"},
                      LimitCase{"LeftAtTheRangesEnd", 21, "    Left = 32767"},
                      LimitCase{"TopAtTheRangesStart", 22, "    Top = -32768"},
                      LimitCase{"WidthAtTheRangesEnd", 23, "    Width = 32767"},
                      LimitCase{"HeightAtTheRangesEnd", 24, "    Height = 32767"},
                      LimitCase{"FormWidthOne", 4, "  Width = 1"},
                      LimitCase{"TextHeightOne", 10, "  TextHeight = 1"},
                      LimitCase{"PixelsPerInchAtTheGreatestScale", 9, "  PixelsPerInch = 768"}),
    [](const ::testing::TestParamInfo<LimitCase>& param) { return std::string(param.param.name); });

TEST(FormBinding, APublishedFieldWithoutAComponentIsRefused) {
  // The label's whole object removed: its field would stay empty.
  std::string text(kTestFormDescription);
  const std::size_t start = text.find("  object lbl");
  const std::size_t end = text.find("  object btn");
  // Both searches include the two leading spaces, so the cut runs from the start of the label's
  // first line to the start of the button's and leaves whole lines behind. It relies on the label
  // coming before the button.
  text.erase(start, end - start);
  TTestForm form;
  try {
    form.Read(text);
    FAIL() << "accepted";
  } catch (const EFormDescriptionError& error) {
    // Nothing in the text stands for the missing component, so the error points at the form's own
    // first line. The extra parentheses keep the comma in the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(error.Position(), (TSourcePosition{1, 1}));
    EXPECT_NE(error.Problem().find("'lbl'"), std::string::npos) << error.what();
  }
}

TEST(FormBinding, ATableIsReadByFormsOfItsOwnClassOnly) {
  const TPublished<TTestForm> published = TPublished<TTestForm>("TTestForm")
                                              .Field("btn", &TTestForm::btn)
                                              .Field("lbl", &TTestForm::lbl);
  // A plain TForm has no `btn` or `lbl` for the table's member pointers to refer to, so the
  // mismatch has to be noticed before a field is written. The description itself is valid; the
  // form's type is what is refused.
  TForm form(nullptr);
  EXPECT_THROW(form.ReadDescription(kTestFormDescription, "TTESTFORM", published), std::bad_cast);
}

// Scaling follows the height of a line of text in the form's font against
// the height stored with the form. The stored height is set to a multiple of
// the height this machine's fonts measure, so that the ratio, and with it
// every scaled number, is known whatever the fonts.
std::unique_ptr<TTestForm> ReadScaled(int textHeight, std::string_view buttonLeft = "    Left = 16",
                                      std::string_view buttonTop = "    Top = 16") {
  std::string text = TestFormDescriptionWith(10, "  TextHeight = " + std::to_string(textHeight));
  // 13 and 12 are the lengths of the two texts searched for. They match the button's lines, since
  // the label stands at 10 and 60. If the description stops containing them, find returns npos and
  // replace throws std::out_of_range.
  text.replace(text.find("    Left = 16"), 13, buttonLeft);
  text.replace(text.find("    Top = 16"), 12, buttonTop);
  auto form = std::make_unique<TTestForm>();
  form->Read(text);
  return form;
}

// The height of a line of text in the test form's font, as the form
// measures it: stored as 1000, a button at 1000 moves to it.
int MeasuredTextHeight() {
  // With 1000 as both the stored height and the position, the factor cancels out: a measured line
  // of 15 pixels moves the button to 1000 * 15 / 1000 = 15. The temporary form lives until the end
  // of this statement, long enough for Left to be read.
  const int height = ReadScaled(1000, "    Left = 1000")->btn->Left();
  // A height of 0 would later be stored as TextHeight, which the reader refuses.
  EXPECT_GT(height, 0);
  return height;
}

// kTestFormDescription with line `line` replaced, stored with the line
// height this machine's fonts measure: sizes as designed.
std::unique_ptr<TTestForm> ReadAtDesignedSizeWith(int line, std::string_view replacement) {
  std::string text = TestFormDescriptionWith(line, replacement);
  // Found by its text, not by number, because the replacement above may have added lines; 17 is
  // the length of that text. `line` must not be the TextHeight line itself, or the search finds
  // nothing and replace throws.
  text.replace(text.find("  TextHeight = 13"), 17,
               "  TextHeight = " + std::to_string(MeasuredTextHeight()));
  auto form = std::make_unique<TTestForm>();
  form->Read(text);
  return form;
}

TEST(FormReading, ALabelWithoutAutoSizeKeepsItsDesignedSize) {
  // The replacement keeps the label's Top and adds three properties after it. Storing the measured
  // height makes the ratio 1, so 7 and 9 must come out unchanged.
  const auto fixed = ReadAtDesignedSizeWith(
      13, "    Top = 60\n    AutoSize = False\n    Width = 7\n    Height = 9");
  EXPECT_EQ(fixed->lbl->Width(), 7);
  EXPECT_EQ(fixed->lbl->Height(), 9);
  fixed->lbl->SetCaption("a much longer caption than before");
  EXPECT_EQ(fixed->lbl->Width(), 7) << "nor does a new caption resize it";
  EXPECT_EQ(fixed->lbl->Height(), 9);

  // The same size without AutoSize = False: fitting the caption overrides the 7 and 9 given in the
  // text.
  const auto fitted = ReadAtDesignedSizeWith(13, "    Top = 60\n    Width = 7\n    Height = 9");
  EXPECT_GT(fitted->lbl->Width(), 7) << "by default a label fits its caption";
  EXPECT_GT(fitted->lbl->Height(), 9);
}

TEST(FormReading, ControlsOnTheFormsFontFollowItWhenItChangesLater) {
  TTestForm form;
  form.Read(kTestFormDescription);
  // A copy taken before the form's font changes, to compare with afterwards.
  const TFont labelsOwn = form.lbl->Font();
  TFont changed = form.Font();
  changed.Name = "Courier New";
  changed.Height = -17;
  form.SetFont(changed);
  EXPECT_EQ(form.btn->Font(), changed) << "the button has ParentFont on";
  EXPECT_EQ(form.lbl->Font(), labelsOwn) << "the label has a font of its own";
}

// Three buttons whose tab order is neither their order in the description
// nor its reverse.
class TThreeButtonForm : public TForm {
 public:
  TThreeButtonForm() : TForm(nullptr) {}

  TButton* first = nullptr;
  TButton* second = nullptr;
  TButton* third = nullptr;

  void Read(std::string_view text) {
    // Built at the first Read and shared by later forms of this class. That works because the
    // table holds pointers to members, not to the fields of one form.
    static const TPublished<TThreeButtonForm> published =
        TPublished<TThreeButtonForm>("TThreeButtonForm")
            .Field("first", &TThreeButtonForm::first)
            .Field("second", &TThreeButtonForm::second)
            .Field("third", &TThreeButtonForm::third);
    ReadDescription(text, "TTHREEBUTTONFORM", published);
  }
};

TEST(FormReading, TheActiveControlIsTheButtonFirstInTabOrder) {
  TThreeButtonForm form;
  // The tab orders are 2, 0, 1, so going by creation order would pick `first` and going by the
  // reverse would pick `third`; only the lowest tab order picks `second`.
  form.Read(
      "object Buttons: TThreeButtonForm\n"
      "  Width = 300\n"
      "  Height = 200\n"
      "  object first: TButton\n"
      "    Top = 0\n"
      "    TabOrder = 2\n"
      "  end\n"
      "  object second: TButton\n"
      "    Top = 50\n"
      "    TabOrder = 0\n"
      "  end\n"
      "  object third: TButton\n"
      "    Top = 100\n"
      "    TabOrder = 1\n"
      "  end\n"
      "end\n");
  EXPECT_EQ(form.ActiveControl(), form.second);
}

// The button at 17, 15, sized 137 x 41: its edges at 17 and 154 across, 15
// and 56 down. Edges, not sizes, are scaled, each rounded to the nearest
// pixel, halves away from zero, so that neighbours that touched still touch.
struct Bounds {
  int Left;
  int Top;
  int Width;
  int Height;
};

struct ScalingCase {
  const char* name;
  // The scale is the inverse of this number: 2 stores twice the measured height and so halves the
  // form.
  int storedPerMeasured;  // the stored line height, in measured ones
  // Halved, the left edge 8.5 becomes 9 and the right edge stays 77, which leaves a width of 68.
  // Scaling the width by itself would give 68.5, rounded to 69, and push the right edge to 78.
  Bounds button;
  int labelLeft;
  int labelTop;
  // Negative, as the designed -21 is, so rounding halves away from zero makes the text larger:
  // -10.5 becomes -11.
  int labelFontHeight;
};

class FormScalingTable : public ::testing::TestWithParam<ScalingCase> {};

TEST_P(FormScalingTable, ScalesEdgesAndOwnFontsByTheRatioOfLineHeights) {
  const ScalingCase& c = GetParam();
  // Multiplying the measured height cancels this machine's fonts out of the ratio, which lets the
  // checks below ask for exact pixels.
  const auto form =
      ReadScaled(MeasuredTextHeight() * c.storedPerMeasured, "    Left = 17", "    Top = 15");
  const TButton& button = *form->btn;
  EXPECT_EQ(button.Left(), c.button.Left);
  EXPECT_EQ(button.Top(), c.button.Top);
  EXPECT_EQ(button.Width(), c.button.Width);
  EXPECT_EQ(button.Height(), c.button.Height);
  EXPECT_EQ(form->lbl->Left(), c.labelLeft);
  EXPECT_EQ(form->lbl->Top(), c.labelTop);
  EXPECT_EQ(form->lbl->Font().Height, c.labelFontHeight) << "a control's own font scales too";
  EXPECT_EQ(button.Font(), form->Font()) << "a control on its form's font keeps following it";
  EXPECT_EQ(form->Width(), 300) << "the window's outer size is not scaled";
  EXPECT_EQ(form->Height(), 200);
}

// Quartered, the label's 10 becomes 2.5 and rounds to 3. The button's right edge goes from 38.5 to
// 39, and less the left edge at 4 that makes a width of 35.
INSTANTIATE_TEST_SUITE_P(Cases, FormScalingTable,
                         ::testing::Values(
                             // Edges 8.5, 77 across and 7.5, 28 down; the font's -10.5.
                             ScalingCase{"Halved", 2, {9, 8, 68, 20}, 5, 30, -11},
                             // Edges 4.25, 38.5 across and 3.75, 14 down; the font's -5.25.
                             ScalingCase{"Quartered", 4, {4, 4, 35, 10}, 3, 15, -5},
                             ScalingCase{"AtTheStoredHeight", 1, {17, 15, 137, 41}, 10, 60, -21}),
                         [](const ::testing::TestParamInfo<ScalingCase>& param) {
                           return std::string(param.param.name);
                         });

TEST(FormScaling, TheLabelFitsItsScaledFont) {
  const int measured = MeasuredTextHeight();
  // The ratios are 1 and 1/2. The label's size comes from measuring its caption in the scaled
  // font, so the two can be compared but not predicted.
  const auto designed = ReadScaled(measured);
  const auto halved = ReadScaled(measured * 2);
  EXPECT_LT(halved->lbl->Width(), designed->lbl->Width());
  EXPECT_LT(halved->lbl->Height(), designed->lbl->Height());
}

// The form's font is made for this screen's density first: the forms'
// screen is one of 96 logical pixels per inch.
struct DensityCase {
  const char* name;
  int pixelsPerInch;
  // The designed height times 96 over PixelsPerInch, rounded to a whole number.
  int fontHeight;
};

class FormDensityTable : public ::testing::TestWithParam<DensityCase> {};

TEST_P(FormDensityTable, TheFormsFontFollowsTheScreensDensity) {
  const DensityCase& c = GetParam();
  TTestForm form;
  form.Read(TestFormDescriptionWith(9, "  PixelsPerInch = " + std::to_string(c.pixelsPerInch)));
  EXPECT_EQ(form.Font().Height, c.fontHeight);
  EXPECT_EQ(form.btn->Font(), form.Font()) << "the button is on the form's font";
}

// The designed height is -11. At 48 it becomes -11 * 96 / 48 = -22, at 64 it is -16.5 and rounds
// to -17, and at 128 it is -8.25 and rounds to -8.
INSTANTIATE_TEST_SUITE_P(Cases, FormDensityTable,
                         ::testing::Values(DensityCase{"AtTheScreensDensity", 96, -11},
                                           DensityCase{"DesignedAtHalf", 48, -22},
                                           // -16.5 and -5.5: halves away from zero.
                                           DensityCase{"DesignedAtTwoThirds", 64, -17},
                                           DensityCase{"DesignedAtTwice", 192, -6},
                                           // -8.25
                                           DensityCase{"DesignedAtFourThirds", 128, -8}),
                         [](const ::testing::TestParamInfo<DensityCase>& param) {
                           return std::string(param.param.name);
                         });

// A form designed on a screen of half this one's density: its text stands
// twice as tall here, so the controls grow with it.
TEST(FormScaling, AFormDesignedAtAnotherDensityFollowsThisScreen) {
  const auto designed = std::make_unique<TTestForm>();
  designed->Read(kTestFormDescription);
  const auto halfDensity = std::make_unique<TTestForm>();
  halfDensity->Read(TestFormDescriptionWith(9, "  PixelsPerInch = 48"));
  // About twice the width is expected, but line heights do not grow exactly with the font's
  // height, so one and a half times is asked for.
  EXPECT_GT(halfDensity->btn->Width(), designed->btn->Width() * 3 / 2)
      << "the controls grow with the taller text";
  // The comparison is turned round because larger text has a lower number: for a height of -21 the
  // bound is -21 * 3 / 2 = -31 in integers, and the doubled -42 lies below it.
  EXPECT_LT(halfDensity->lbl->Font().Height, designed->lbl->Font().Height * 3 / 2)
      << "a control's own font grows too (heights are negative: character heights)";
  EXPECT_EQ(halfDensity->Width(), designed->Width()) << "the window's outer size is not scaled";
}

}  // namespace
