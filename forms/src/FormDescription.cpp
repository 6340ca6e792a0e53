/*
 * Turns the text of a form description into a tree of objects with their properties, or stops at
 * the first fault with its source, line and column. The lexer cuts the text into tokens on demand;
 * the parser holds one token ahead and descends from the form to its controls. Values keep the
 * kind they were written in. Whether that kind suits a property is checked only when an As...
 * method reads the value, and such an error is thrown with a message but no position.
 */
#include "forms/FormDescription.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <utility>

namespace {

// The words 'object' and 'end' have no kind of their own: they arrive as identifiers and the
// parser tells them apart by their text.
enum class TokenKind { End, Identifier, Integer, String, Colon, Equals, Comma, OpenSet, CloseSet };

struct Token {
  TokenKind Kind = TokenKind::End;
  // The identifier, the string's contents, the signed digits or punctuation.
  std::string Text;
  TSourcePosition Position;
};

constexpr std::pair<char, TokenKind> kPunctuation[] = {{':', TokenKind::Colon},
                                                       {'=', TokenKind::Equals},
                                                       {',', TokenKind::Comma},
                                                       {'[', TokenKind::OpenSet},
                                                       {']', TokenKind::CloseSet}};

// Words a token for an error message, such as "expected ':' after the component name, found '='".
// A string's contents are left out.
std::string Describe(const Token& token) {
  switch (token.Kind) {
    case TokenKind::End:
      return "the end of the text";
    case TokenKind::Integer:
      return "the number " + token.Text;
    case TokenKind::String:
      return "a string";
    default:
      return "'" + token.Text + "'";
  }
}

// Only ASCII letters count, whatever the locale. A byte from 0x80 up therefore starts no token,
// and outside a string it is an error.
bool IsIdentifierStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentifierPart(char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the well-formed UTF-8 sequence at text[0], or 0; the second
// byte's range refuses overlong forms, surrogates and values past U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text) {
  // The text must not be empty, as its first byte is read unchecked.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    return 1;
  }
  // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 would start overlong forms, and a lead
  // above 0xF4 lies past the last code point.
  if (lead < 0xC2 || lead > 0xF4) {
    return 0;
  }
  const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (text.size() < length) {
    return 0;
  }
  // E2 82 AC has the plain range 0x80 to 0xBF and passes with length 3. ED A0 80, a surrogate,
  // fails because 0xA0 is above 0x9F.
  const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  if (byte(1) < low || byte(1) > high) {
    return 0;
  }
  for (std::size_t i = 2; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) {
      return 0;
    }
  }
  return length;
}

// Keeps views of the text and the source name, so both must outlive it; tokens own copies of their
// text.
class Lexer {
 public:
  Lexer(std::string_view text, std::string_view source) : text_(text), source_(source) {}

  [[noreturn]] void Fail(TSourcePosition position, std::string_view problem) const {
    throw EFormDescriptionError(source_, position, problem);
  }

  Token Next() {
    SkipBlanks();
    Token token;
    token.Position = position_;
    // The token is still of kind End here, and further calls at the end give End again.
    if (offset_ >= text_.size()) {
      return token;
    }
    const char c = Peek();
    if (IsIdentifierStart(c)) {
      // A dot is taken only when a letter or underscore follows. In "Font." the dot stays behind
      // and fails as the next token.
      token.Kind = TokenKind::Identifier;
      // Dotted names (Font.Name) are one token.
      while (IsIdentifierPart(Peek()) || (Peek() == '.' && IsIdentifierStart(Peek(1)))) {
        Take(token);
      }
    } else if (IsDigit(c) || c == '-') {
      // The sign stays in the text, so that the parser converts "-12" as a whole.
      token.Kind = TokenKind::Integer;
      Take(token);
      if (c == '-' && !IsDigit(Peek())) {
        Fail(token.Position, "a sign must be followed by digits");
      }
      while (IsDigit(Peek())) {
        Take(token);
      }
      // "12px" is refused at the 'p', not read as a number followed by a name.
      if (IsIdentifierPart(Peek())) {
        Fail(position_, "a number must not run into letters");
      }
    } else if (c == '"') {
      token.Kind = TokenKind::String;
      ReadString(token);
    } else {
      ReadPunctuation(token);
    }
    return token;
  }

 private:
  // The character `ahead` of the current one, or NUL past the text's end.
  [[nodiscard]] char Peek(std::size_t ahead = 0) const {
    // NUL is no letter, digit or dot, so the loops in Next stop at the end of the text without a
    // check of their own.
    return offset_ + ahead < text_.size() ? text_[offset_ + ahead] : '\0';
  }

  // Steps over one character, however many bytes it has: a two-byte letter moves the offset by 2
  // and the column by 1. Line breaks are counted in SkipBlanks alone, since no token spans lines.
  void Advance(std::size_t bytes) {
    offset_ += bytes;
    position_.Column += 1;  // columns count characters, not bytes
  }

  void Take(Token& token) {
    token.Text += Peek();
    Advance(1);
  }

  void SkipBlanks() {
    while (offset_ < text_.size()) {
      const char c = Peek();
      if (c == '\n') {
        // Not through Advance, which would count the line break as a column. In "\r\n" the '\r'
        // adds a column that this resets.
        ++offset_;
        ++position_.Line;
        position_.Column = 1;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        Advance(1);
      } else {
        return;
      }
    }
  }

  void ReadPunctuation(Token& token) {
    const char c = Peek();
    // The character is consumed before it is known to be valid, so the errors below use the
    // token's position, which still points at it.
    Advance(1);
    for (const auto& [character, kind] : kPunctuation) {
      if (c == character) {
        token.Kind = kind;
        token.Text = c;
        return;
      }
    }
    // Only printable ASCII is quoted; a single byte of a longer UTF-8 sequence would make the
    // message itself invalid.
    if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F) {
      Fail(token.Position, std::string("unexpected character '") + c + "'");
    }
    Fail(token.Position, "unexpected character");
  }

  // There are no escapes: a backslash is an ordinary character and the next quote ends the string.
  // A string left open is reported at its opening quote.
  void ReadString(Token& token) {
    Advance(1);  // the opening quote
    while (true) {
      // Tested before Peek, whose NUL at the end would otherwise be reported as a control
      // character.
      if (offset_ >= text_.size()) {
        Fail(token.Position, "the string is not closed");
      }
      const char c = Peek();
      if (c == '"') {
        Advance(1);
        return;
      }
      if (c == '\n' || c == '\r') {
        Fail(token.Position, "the string is not closed on its line");
      }
      // This refuses tabs too.
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
        Fail(position_, "a string must not hold control characters");
      }
      const std::size_t length = Utf8SequenceLength(text_.substr(offset_));
      if (length == 0) {
        Fail(position_, "the text is not valid UTF-8");
      }
      token.Text.append(text_.substr(offset_, length));
      Advance(length);
    }
  }

  std::string_view text_;
  std::string_view source_;
  std::size_t offset_ = 0;
  TSourcePosition position_;
};

class Parser {
 public:
  // The first token is read here, so that current_ is valid in every parsing method; a fault in it
  // already throws from the constructor.
  Parser(std::string_view text, std::string_view source) : lexer_(text, source) { Read(); }

  TObjectDescription ParseDocument() {
    TObjectDescription root = ParseObject(false);
    if (current_.Kind != TokenKind::End) {
      lexer_.Fail(current_.Position, "expected the end of the text after the form's 'end', found " +
                                         Describe(current_));
    }
    return root;
  }

 private:
  void Read() { current_ = lexer_.Next(); }

  bool AtKeyword(std::string_view keyword) const {
    return current_.Kind == TokenKind::Identifier && current_.Text == keyword;
  }

  // Checks the current token, hands it over and reads the next one. The token is moved out first
  // because Read overwrites current_.
  Token Expect(TokenKind kind, std::string_view what) {
    if (current_.Kind != kind) {
      lexer_.Fail(current_.Position,
                  std::string("expected ") + std::string(what) + ", found " + Describe(current_));
    }
    Token token = std::move(current_);
    Read();
    return token;
  }

  Token ExpectPlainIdentifier(std::string_view what) {
    // Expect would accept a dotted name, as the lexer makes it one identifier; only property names
    // may have dots.
    if (current_.Kind == TokenKind::Identifier && current_.Text.find('.') != std::string::npos) {
      lexer_.Fail(current_.Position, std::string(what) + " must not contain '.'");
    }
    return Expect(TokenKind::Identifier, what);
  }

  // Reads from 'object' through the matching 'end'. A control may not hold another object, so the
  // recursion goes one level below the form and no deeper.
  TObjectDescription ParseObject(bool isControl) {
    if (!AtKeyword("object")) {
      lexer_.Fail(current_.Position, "expected 'object', found " + Describe(current_));
    }
    TObjectDescription object;
    object.Position = current_.Position;
    Read();
    object.Name = ExpectPlainIdentifier("a component name").Text;
    Expect(TokenKind::Colon, "':' after the component name");
    object.ClassName = ExpectPlainIdentifier("a class name").Text;
    // Both keywords are identifiers, so they are tested before the property branch, which would
    // take them as names. Properties and children may be mixed in the text, but each list keeps
    // only its own order.
    while (!AtKeyword("end")) {
      if (AtKeyword("object") && isControl) {
        lexer_.Fail(current_.Position, "a " + object.ClassName + " cannot hold other components");
      } else if (AtKeyword("object")) {
        object.Children.push_back(ParseObject(true));
      } else if (current_.Kind == TokenKind::Identifier) {
        object.Properties.push_back(ParseProperty());
      } else if (current_.Kind == TokenKind::End) {
        // Reported where the object begins, since the end of the text would not show which one was
        // left open.
        lexer_.Fail(object.Position, "object '" + object.Name + "' has no 'end'");
      } else {
        lexer_.Fail(current_.Position,
                    "expected a property, 'object' or 'end', found " + Describe(current_));
      }
    }
    Read();  // end
    return object;
  }

  // A name assigned twice is not refused here: both assignments are kept, in the order of the
  // text.
  TPropertyAssignment ParseProperty() {
    TPropertyAssignment property;
    property.Position = current_.Position;
    property.Name = Expect(TokenKind::Identifier, "a property name").Text;
    Expect(TokenKind::Equals, "'=' after the property name");
    property.Value = ParseValue();
    return property;
  }

  TPropertyValue ParseValue() {
    TPropertyValue value;
    value.Position = current_.Position;
    if (current_.Kind == TokenKind::OpenSet) {
      value.Kind = TPropertyValue::TKind::Set;
      Read();
      // "[]" is an empty set. After a comma an element must follow, so "[a,]" is an error at the
      // bracket.
      if (current_.Kind != TokenKind::CloseSet) {
        value.Elements.push_back(ExpectPlainIdentifier("a set element").Text);
        while (current_.Kind == TokenKind::Comma) {
          Read();
          value.Elements.push_back(ExpectPlainIdentifier("a set element").Text);
        }
      }
      Expect(TokenKind::CloseSet, "']' or ',' in the set");
      return value;
    }
    if (current_.Kind == TokenKind::Integer) {
      value.Kind = TPropertyValue::TKind::Integer;
      // A reference into current_, so it must not be used after the Read below.
      const std::string& digits = current_.Text;
      const auto [end, error] =
          std::from_chars(digits.data(), digits.data() + digits.size(), value.Integer);
      // 2147483648 is out of range, while -2147483648 still fits.
      if (error != std::errc() || end != digits.data() + digits.size()) {
        lexer_.Fail(value.Position, "the number " + digits + " does not fit in 32 bits");
      }
    } else if (current_.Kind == TokenKind::String) {
      value.Kind = TPropertyValue::TKind::String;
      // The text can be moved out because Read replaces the token before anything looks at it
      // again.
      value.Text = std::move(current_.Text);
    } else if (current_.Kind == TokenKind::Identifier && !AtKeyword("object") &&
               !AtKeyword("end")) {
      value.Kind = TPropertyValue::TKind::Identifier;
      value.Text = std::move(current_.Text);
    } else {
      lexer_.Fail(current_.Position, "expected a value, found " + Describe(current_));
    }
    Read();
    return value;
  }

  Lexer lexer_;
  Token current_;
};

// By TPropertyValue::TKind.
constexpr const char* kKindNames[] = {"a number", "a string", "an identifier", "a set"};

void RequireKind(const TPropertyValue& value, TPropertyValue::TKind kind) {
  if (value.Kind != kind) {
    throw EPropertyValueError(std::string("expected ") + kKindNames[static_cast<int>(kind)] +
                              ", found " + kKindNames[static_cast<int>(value.Kind)]);
  }
}

}  // namespace

EFormDescriptionError::EFormDescriptionError(std::string_view source, TSourcePosition position,
                                             std::string_view problem)
    : std::runtime_error(std::string(source) + ", line " + std::to_string(position.Line) +
                         ", column " + std::to_string(position.Column) + ": " +
                         std::string(problem)),
      position_(position),
      problem_(problem) {}

std::int32_t TPropertyValue::AsInteger() const {
  RequireKind(*this, TKind::Integer);
  return Integer;
}

const std::string& TPropertyValue::AsString() const {
  RequireKind(*this, TKind::String);
  return Text;
}

// The reference points into this value and lasts no longer than it does.
const std::string& TPropertyValue::AsIdentifier() const {
  RequireKind(*this, TKind::Identifier);
  return Text;
}

bool TPropertyValue::AsBoolean() const {
  RequireKind(*this, TKind::Identifier);
  // True and False are ordinary identifiers until they are read here, and their case matters:
  // "true" is refused.
  if (Text == "True") {
    return true;
  }
  if (Text == "False") {
    return false;
  }
  throw EPropertyValueError("expected True or False, found '" + Text + "'");
}

const std::vector<std::string>& TPropertyValue::AsSet() const {
  RequireKind(*this, TKind::Set);
  return Elements;
}

// The parser lives only for this call, and the tree owns its strings, so `text` and `source` may
// go afterwards.
TObjectDescription ParseFormDescription(std::string_view text, std::string_view source) {
  return Parser(text, source).ParseDocument();
}
