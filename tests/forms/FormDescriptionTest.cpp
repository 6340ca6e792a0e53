/*
 * Feeds small form texts to ParseFormDescription and checks either the tree it returns or the
 * EFormDescriptionError it throws. The accepting tests walk from the root object through its
 * properties and children, reading values with the accessor for their kind and comparing some
 * source positions. The parser's refusals are caught, and their position and usually a part of
 * their message are compared; those of one shape are rows of a table run by BrokenDescription.
 * Lines and columns count from 1, and columns count characters.
 */
#include "forms/FormDescription.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

TEST(ParseFormDescription, ReadsObjectsPropertiesAndEveryKindOfValue) {
  const TObjectDescription root = ParseFormDescription(
      "object Form1: TForm1\n"
      "  Left = 1061\n"
      "  Font.Height = -11\n"
      "  Caption = \"Оптимизация \\1\"\n"
      "  Color = clBtnFace\n"
      "  Font.Style = [fsUnderline, fsOther]\n"
      "  Empty = []\n"
      "  object btn1: TButton\n"
      "    OnClick = btn1Click\n"
      "  end\n"
      "end\n",
      "TEST");
  EXPECT_EQ(root.Name, "Form1");
  EXPECT_EQ(root.ClassName, "TForm1");
  // An ASSERT, because the lines below index into the vector and must not run on a wrong count.
  // OnClick belongs to btn1, so it is not among the six.
  ASSERT_EQ(root.Properties.size(), 6U);
  EXPECT_EQ(root.Properties[0].Name, "Left");
  EXPECT_EQ(root.Properties[0].Value.AsInteger(), 1061);
  EXPECT_EQ(root.Properties[1].Name, "Font.Height");
  EXPECT_EQ(root.Properties[1].Value.AsInteger(), -11);
  EXPECT_EQ(root.Properties[2].Value.AsString(), "Оптимизация \\1") << "no escapes";
  EXPECT_EQ(root.Properties[3].Value.AsIdentifier(), "clBtnFace");
  EXPECT_EQ(root.Properties[4].Value.AsSet(), (std::vector<std::string>{"fsUnderline", "fsOther"}));
  EXPECT_TRUE(root.Properties[5].Value.AsSet().empty());
  ASSERT_EQ(root.Children.size(), 1U);
  EXPECT_EQ(root.Children[0].Name, "btn1");
  EXPECT_EQ(root.Children[0].Position, (TSourcePosition{8, 3}));
  EXPECT_EQ(root.Children[0].Properties[0].Value.Position, (TSourcePosition{9, 15}));
}

TEST(ParseFormDescription, ColumnsCountCharactersNotBytes) {
  // The Cyrillic caption takes 22 bytes but 11 columns.
  try {
    (void)ParseFormDescription("object F: T\n  Caption = \"Оптимизация\" ?\nend\n", "TEST");
    FAIL() << "no error";
  } catch (const EFormDescriptionError& error) {
    // The opening quote is at column 13, the eleven letters fill 14 to 24, the closing quote is at
    // 25, so '?' is at 27. Counting bytes would give 38.
    EXPECT_EQ(error.Position(), (TSourcePosition{2, 27}));
  }
}

TEST(ParseFormDescription, ReadsEveryLengthOfUtf8Sequence) {
  // One character each of one, two, three and four bytes, then U+10FFFF, the last code point there
  // is, which must still pass. The sequence just above it, F4 90 80 80, is refused in the table
  // below.
  const std::string caption = "a\xD0\x91\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF";
  const TObjectDescription root =
      ParseFormDescription("object F: T\n  Caption = \"" + caption + "\"\nend", "TEST");
  EXPECT_EQ(root.Properties[0].Value.AsString(), caption);
}

TEST(PropertyValue, RefusesAValueOfAnotherKind) {
  const TObjectDescription root =
      ParseFormDescription("object F: T\n  A = 1\n  B = Maybe\nend", "TEST");
  EXPECT_THROW((void)root.Properties[0].Value.AsString(), EPropertyValueError);
  // The parser takes Maybe as a value without complaint; the refusal comes only when it is asked
  // for as a Boolean.
  EXPECT_THROW((void)root.Properties[1].Value.AsBoolean(), EPropertyValueError);
  EXPECT_THROW((void)root.Properties[1].Value.AsSet(), EPropertyValueError);
}

struct BrokenCase {
  const char* name;
  std::string text;
  TSourcePosition position;
  const char* problem;  // a part of the message

  // googletest finds this through the argument's type and prints the case's name in failures, not
  // the raw bytes of the struct.
  friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

class BrokenDescription : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenDescription, IsRefusedWithItsLineAndColumn) {
  const BrokenCase& c = GetParam();
  try {
    (void)ParseFormDescription(c.text, "TFORM1");
    FAIL() << "accepted: " << c.text;
  } catch (const EFormDescriptionError& error) {
    EXPECT_EQ(error.Position(), c.position) << error.what();
    EXPECT_NE(error.Problem().find(c.problem), std::string::npos) << error.what();
    const std::string where = "TFORM1, line " + std::to_string(c.position.Line) + ", column " +
                              std::to_string(c.position.Column) + ": ";
    EXPECT_EQ(std::string(error.what()).rfind(where, 0), 0U) << error.what();
  }
}

// The positions show where an error points. An unclosed string is reported at its opening quote, a
// missing 'end' at the object left open, and bad UTF-8 at the first byte of the sequence. A
// missing value or ']' is reported at the token found in its place, even on the next line: "Left
// =" followed by "end" gives {3, 1}. In "12px" it is the 'p', column 12. 2147483648 is one more
// than a signed 32-bit number holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenDescription,
    ::testing::Values(
        BrokenCase{"Empty", "", {1, 1}, "expected 'object'"},
        BrokenCase{"NoEnd", "object F: T\n  A = 1\n", {1, 1}, "has no 'end'"},
        BrokenCase{"NoColon", "object F T\nend", {1, 10}, "':'"},
        BrokenCase{"DottedClassName", "object F: T.X\nend", {1, 11}, "must not contain '.'"},
        BrokenCase{"AByteOrderMark", "\xEF\xBB\xBFobject F: T\nend", {1, 1}, "unexpected"},
        BrokenCase{"Comment", "object F: T // the form\nend", {1, 13}, "'/'"},
        BrokenCase{"PlusSign", "object F: T\n  Left = +1\nend", {2, 10}, "'+'"},
        BrokenCase{"NoEquals", "object F: T\n  Left 1\nend", {2, 8}, "'='"},
        BrokenCase{"NoValue", "object F: T\n  Left =\nend", {3, 1}, "expected a value"},
        BrokenCase{"UnclosedString", "object F: T\n  Caption = \"abc\nend", {2, 13}, "not closed"},
        BrokenCase{"ControlCharacterInString",
                   "object F: T\n  Caption = \"a\tb\"\nend",
                   {2, 15},
                   "control characters"},
        BrokenCase{"InvalidUtf8", "object F: T\n  Caption = \"\xD0\"\nend", {2, 14}, "UTF-8"},
        BrokenCase{"OverlongUtf8", "object F: T\n  Caption = \"\xC0\xAF\"\nend", {2, 14}, "UTF-8"},
        BrokenCase{"OverlongUtf8OfThreeBytes",
                   "object F: T\n  Caption = \"\xE0\x80\xAF\"\nend",
                   {2, 14},
                   "UTF-8"},
        BrokenCase{
            "Utf8Surrogate", "object F: T\n  Caption = \"\xED\xA0\x80\"\nend", {2, 14}, "UTF-8"},
        BrokenCase{"Utf8PastTheLastCodePoint",
                   "object F: T\n  Caption = \"\xF4\x90\x80\x80\"\nend",
                   {2, 14},
                   "UTF-8"},
        BrokenCase{
            "Utf8CutShort", "object F: T\n  Caption = \"\xF0\x9F\x98\"\nend", {2, 14}, "UTF-8"},
        BrokenCase{"NumberTooLarge", "object F: T\n  Left = 2147483648\nend", {2, 10}, "32 bits"},
        BrokenCase{"LoneSign", "object F: T\n  Left = -\nend", {2, 10}, "sign"},
        BrokenCase{"NumberRunsIntoLetters", "object F: T\n  Left = 12px\nend", {2, 12}, "letters"},
        BrokenCase{"UnclosedSet", "object F: T\n  Font.Style = [fsBold\nend", {3, 1}, "']'"},
        BrokenCase{"SetOfNumbers", "object F: T\n  Font.Style = [1]\nend", {2, 17}, "set element"},
        BrokenCase{"StrayCharacter", "object F: T\n  Left = 1 ;\nend", {2, 12}, "';'"},
        BrokenCase{
            "TextAfterTheForm", "object F: T\nend\nobject G: T\nend", {3, 1}, "end of the text"},
        BrokenCase{
            "KeywordAsValue", "object F: T\n  Left = end\nend", {2, 10}, "expected a value"}),
    [](const ::testing::TestParamInfo<BrokenCase>& param) {
      // googletest builds the test's name from this, so a row's name must be unique and made of
      // letters, digits or underscores.
      return std::string(param.param.name);
    });

// A form holds controls, and a control nothing: however deep the nesting,
// the first object inside a control is refused.
TEST(ParseFormDescription, RefusesAnObjectInsideAControl) {
  std::string text;
  for (int i = 0; i < 100; ++i) {
    text += "object O" + std::to_string(i) + ": T\n";
  }
  // Each object gets its 'end', so the nesting is the only reason to refuse the text.
  for (int i = 0; i < 100; ++i) {
    text += "end\n";
  }
  try {
    (void)ParseFormDescription(text, "TEST");
    FAIL() << "no error";
  } catch (const EFormDescriptionError& error) {
    EXPECT_EQ(error.Position(), (TSourcePosition{3, 1}));
    EXPECT_NE(error.Problem().find("cannot hold other components"), std::string::npos)
        << error.what();
  }
}

}  // namespace
