#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The text format in which a form describes itself:
//
//   object Form1: TForm1
//     Caption = "Оптимизация"
//     Font.Style = [fsUnderline]
//     object btn1: TButton
//       OnClick = btn1Click
//     end
//   end
//
// The form holds its controls, and a control no objects. Values are whole
// numbers, double-quoted UTF-8 strings (holding no '"'), identifiers and
// sets of identifiers in brackets.

struct TSourcePosition {
  int Line = 1;
  int Column = 1;

  friend bool operator==(const TSourcePosition&, const TSourcePosition&) = default;
};

struct TPropertyValue {
  enum class TKind { Integer, String, Identifier, Set };

  TKind Kind = TKind::Integer;
  std::int32_t Integer = 0;
  std::string Text;  // the string's contents, or the identifier
  std::vector<std::string> Elements;
  TSourcePosition Position;

  // Each throws EPropertyValueError when the value is of another kind.
  [[nodiscard]] std::int32_t AsInteger() const;
  [[nodiscard]] const std::string& AsString() const;
  [[nodiscard]] const std::string& AsIdentifier() const;
  [[nodiscard]] bool AsBoolean() const;  // the identifiers True and False
  [[nodiscard]] const std::vector<std::string>& AsSet() const;
};

struct TPropertyAssignment {
  std::string Name;  // possibly dotted: Font.Name
  TPropertyValue Value;
  TSourcePosition Position;
};

struct TObjectDescription {
  std::string Name;
  std::string ClassName;
  TSourcePosition Position;
  std::vector<TPropertyAssignment> Properties;
  std::vector<TObjectDescription> Children;
};

// A value that does not suit its property; the reader adds the value's position.
class EPropertyValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Anything wrong with a form description, with its line and column.
class EFormDescriptionError : public std::runtime_error {
 public:
  EFormDescriptionError(std::string_view source, TSourcePosition position,
                        std::string_view problem);

  [[nodiscard]] TSourcePosition Position() const { return position_; }
  [[nodiscard]] const std::string& Problem() const { return problem_; }

 private:
  TSourcePosition position_;
  std::string problem_;
};

// Exactly one top-level object; `source` names the text in errors (its resource).
[[nodiscard]] TObjectDescription ParseFormDescription(std::string_view text,
                                                      std::string_view source);
