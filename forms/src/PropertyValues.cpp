/*
 * Turns values from a form description into colours, fonts and bounded integers, and throws
 * EPropertyValueError for a name or number outside its tables and limits. Colours and character
 * sets share one lookup, Named, over small constant tables. Each setter in kFontParts converts and
 * checks its value before it assigns, so a value refused there leaves the font as it was. MulDiv
 * stands apart as plain integer arithmetic.
 */
#include "PropertyValues.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

namespace forms::detail {

namespace {

template <class Value, std::size_t Count>
using TNames = std::array<std::pair<std::string_view, Value>, Count>;

constexpr TNames<TColor, 3> kColors{{
    {"clBlack", clBlack},
    {"clWindowText", clWindowText},
    {"clBtnFace", clBtnFace},
}};

constexpr TNames<TFontCharset, 2> kCharsets{{
    {"DEFAULT_CHARSET", DEFAULT_CHARSET},
    {"RUSSIAN_CHARSET", RUSSIAN_CHARSET},
}};

// What the identifier `value` names in `names`; `what` is the kind of name.
template <class Value, std::size_t Count>
Value Named(const TNames<Value, Count>& names, const TPropertyValue& value, const char* what) {
  const std::string& name = value.AsIdentifier();
  // The match is exact, case included: "clblack" does not find clBlack.
  for (const auto& [known, named] : names) {
    if (known == name) {
      return named;
    }
  }
  throw EPropertyValueError("unknown " + std::string(what) + " '" + name + "'");
}

TFontStyles FontStylesFromValue(const TPropertyValue& value) {
  TFontStyles styles;
  for (const std::string& element : value.AsSet()) {
    bool* flag = element == "fsItalic"      ? &styles.Italic
                 : element == "fsUnderline" ? &styles.Underline
                                            : nullptr;
    if (flag == nullptr) {
      throw EPropertyValueError("unknown font style '" + element + "'");
    }
    // The flag itself records that the style was seen, so fsItalic listed twice fails on its
    // second pass.
    if (*flag) {
      throw EPropertyValueError("font style '" + element + "' is given twice");
    }
    *flag = true;
  }
  return styles;
}

}  // namespace

TColor ColorFromValue(const TPropertyValue& value) { return Named(kColors, value, "colour"); }

// Constant-initialised, so the table is ready even for code that runs during static
// initialisation.
constinit const std::array<TFontPart, 5> kFontParts{{
    {"Name",
     [](TFont& font, const TPropertyValue& value) {
       if (value.AsString().empty()) {
         throw EPropertyValueError("a font needs a name");
       }
       font.Name = value.AsString();
     }},
    {"Height",
     [](TFont& font, const TPropertyValue& value) {
       const std::int32_t height = value.AsInteger();
       if (height == 0 || height < -1000 || height > 1000) {
         throw EPropertyValueError("a font height lies between -1000 and 1000 and is not 0");
       }
       font.Height = height;
     }},
    {"Charset",
     [](TFont& font, const TPropertyValue& value) {
       font.Charset = Named(kCharsets, value, "character set");
     }},
    {"Color", [](TFont& font, const TPropertyValue& value) { font.Color = ColorFromValue(value); }},
    {"Style",
     [](TFont& font, const TPropertyValue& value) { font.Style = FontStylesFromValue(value); }},
}};

int IntegerInRange(const TPropertyValue& value, int least, int greatest) {
  const std::int32_t number = value.AsInteger();
  if (number < least || number > greatest) {
    throw EPropertyValueError(std::to_string(number) + " lies outside " + std::to_string(least) +
                              ".." + std::to_string(greatest));
  }
  return number;
}

int MulDiv(int a, int b, int c) {
  const std::int64_t product = std::int64_t{a} * b;
  // Widened before abs, since the lowest int has no positive counterpart in 32 bits. c must not be
  // 0.
  const std::int64_t divisor = std::abs(std::int64_t{c});
  // Half the divisor is added before the truncating division, and the sign returns afterwards: 5 *
  // 1 / 2 gives (5 + 1) / 2 = 3, and -5 * 1 / 2 gives -3.
  const std::int64_t magnitude = (std::abs(product) + divisor / 2) / divisor;
  return static_cast<int>((product < 0) != (c < 0) ? -magnitude : magnitude);
}

}  // namespace forms::detail
