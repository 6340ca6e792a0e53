/*
 * Writes a description tree as text and compares two such trees, which together let a caller check
 * that a description survives being written and read again. Both walk the tree depth first by
 * recursion. The writers append to one string handed down through the calls, and the comparison
 * stops at the first difference.
 */
#include "DescriptionText.h"

#include <algorithm>
#include <string>

namespace {

// A string holds no quote (the reader knows no escapes), so its text is
// written as it stands.
void WriteString(std::string& out, const std::string& text) {
  out += '"';
  out += text;
  out += '"';
}

void WriteValue(std::string& out, const TPropertyValue& value) {
  switch (value.Kind) {
    case TPropertyValue::TKind::Integer:
      out += std::to_string(value.Integer);
      return;
    case TPropertyValue::TKind::String:
      WriteString(out, value.Text);
      return;
    case TPropertyValue::TKind::Identifier:
      out += value.Text;
      return;
    case TPropertyValue::TKind::Set: {
      out += '[';
      // Empty before the first element only: elements a and b give [a, b], and a set without
      // elements gives [].
      const char* separator = "";
      for (const std::string& element : value.Elements) {
        out += separator;
        out += element;
        separator = ", ";
      }
      out += ']';
      return;
    }
  }
}

void WriteObject(std::string& out, const TObjectDescription& object, int depth) {
  // Two spaces a level: at depth 1 the header and its end stand 2 in and the properties 4, level
  // with the headers of the children.
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  out += indent + "object " + object.Name + ": " + object.ClassName + "\n";
  // Properties first, then children: the order between the two kinds is not
  // part of a description, only the order within each.
  for (const TPropertyAssignment& property : object.Properties) {
    out += indent + "  " + property.Name + " = ";
    WriteValue(out, property.Value);
    out += '\n';
  }
  for (const TObjectDescription& child : object.Children) {
    WriteObject(out, child, depth + 1);
  }
  out += indent + "end\n";
}

bool SameValue(const TPropertyValue& a, const TPropertyValue& b) {
  if (a.Kind != b.Kind) {
    return false;
  }
  // Just the member that the shared kind uses counts; whatever the others hold makes no
  // difference.
  switch (a.Kind) {
    case TPropertyValue::TKind::Integer:
      return a.Integer == b.Integer;
    case TPropertyValue::TKind::String:
    case TPropertyValue::TKind::Identifier:
      return a.Text == b.Text;
    case TPropertyValue::TKind::Set:
      return a.Elements == b.Elements;
  }
  return false;
}

}  // namespace

std::string WriteDescription(const TObjectDescription& object) {
  std::string out;
  WriteObject(out, object, 0);
  return out;
}

bool SameContent(const TObjectDescription& a, const TObjectDescription& b) {
  // Equal sizes are a precondition of what follows: the loop indexes b.Properties by a's count,
  // and std::equal is given no end for b.Children.
  if (a.Name != b.Name || a.ClassName != b.ClassName ||
      a.Properties.size() != b.Properties.size() || a.Children.size() != b.Children.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.Properties.size(); ++i) {
    if (a.Properties[i].Name != b.Properties[i].Name ||
        !SameValue(a.Properties[i].Value, b.Properties[i].Value)) {
      return false;
    }
  }
  return std::equal(a.Children.begin(), a.Children.end(), b.Children.begin(), SameContent);
}
