/*
 * Holds what the reader returns or throws against the text it was given. A refusal goes from
 * CheckReadOutcome to CheckReaderError, while CheckPositions walks a description that was read;
 * both judge places by PositionLiesIn. A failed check ends in ReportFinding, which does not
 * return, so the code after a check can rely on it having passed.
 */
#include "FindingChecks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

void ReportFinding(std::string_view what) {
  // A string_view need not be null-terminated, so its length goes along as the precision.
  std::fprintf(stderr, "\n==== finding: %.*s\n", static_cast<int>(what.size()), what.data());
  std::fflush(stderr);
  std::abort();
}

bool PositionLiesIn(std::string_view text, TSourcePosition position) {
  // Both count from 1. Refusing less here also keeps a negative column from becoming a huge size_t
  // in the last comparison.
  if (position.Line < 1 || position.Column < 1) {
    return false;
  }
  // Find the line; the text after its last newline is a line too, even
  // when it is empty.
  std::size_t lineStart = 0;
  for (int line = 1; line < position.Line; ++line) {
    const std::size_t newline = text.find('\n', lineStart);
    if (newline == std::string_view::npos) {
      return false;
    }
    lineStart = newline + 1;
  }
  // On the last line find gives npos, the largest size_t, so min picks the end of the text.
  const std::size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
  // Columns count characters, and a character takes at least one byte, so
  // the line's length in bytes bounds them from above.
  const std::size_t lineBytes = lineEnd - lineStart;
  return static_cast<std::size_t>(position.Column) <= lineBytes + 1;
}

void CheckReaderError(std::string_view text, std::string_view source,
                      const EFormDescriptionError& error) {
  const TSourcePosition position = error.Position();
  if (!PositionLiesIn(text, position)) {
    ReportFinding("an error outside the text, at line " + std::to_string(position.Line) +
                  ", column " + std::to_string(position.Column) + ": " + error.what());
  }
  if (error.Problem().empty()) {
    ReportFinding(std::string("an error that names no problem: ") + error.what());
  }
  const std::string expected = std::string(source) + ", line " + std::to_string(position.Line) +
                               ", column " + std::to_string(position.Column) + ": " +
                               error.Problem();
  if (expected != error.what()) {
    ReportFinding("an error message '" + std::string(error.what()) + "' where '" + expected +
                  "' was due");
  }
}

namespace {

void CheckPosition(std::string_view text, TSourcePosition position, const std::string& what) {
  if (!PositionLiesIn(text, position)) {
    ReportFinding(what + " read at line " + std::to_string(position.Line) + ", column " +
                  std::to_string(position.Column) + ", outside the text");
  }
}

}  // namespace

void CheckReadOutcome(std::string_view text, std::string_view source,
                      const std::function<void()>& read) {
  try {
    // A finding made inside `read` aborts instead of throwing, so the handlers below never mistake
    // it for the reader's own exception.
    read();
  } catch (const EFormDescriptionError& error) {
    CheckReaderError(text, source, error);
  } catch (const std::exception& other) {
    ReportFinding(std::string("an exception other than EFormDescriptionError: ") + other.what());
  } catch (...) {
    ReportFinding("an exception that is no std::exception");
  }
}

// An object is checked before its properties, and these before its children, so the first bad
// position in that order is the one reported.
void CheckPositions(std::string_view text, const TObjectDescription& object) {
  CheckPosition(text, object.Position, "object '" + object.Name + "'");
  for (const TPropertyAssignment& property : object.Properties) {
    CheckPosition(text, property.Position, "property '" + property.Name + "'");
    CheckPosition(text, property.Value.Position, "the value of '" + property.Name + "'");
  }
  for (const TObjectDescription& child : object.Children) {
    CheckPositions(text, child);
  }
}
