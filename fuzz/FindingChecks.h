#pragma once

#include <functional>
#include <string_view>

#include "forms/FormDescription.h"

// What the fuzzers hold the form description reader to. A broken promise is
// a finding: it is printed and the process aborts, which libFuzzer records
// as a crash together with the input that caused it.

[[noreturn]] void ReportFinding(std::string_view what);

// Whether `position` names a place in `text`: a line the text has, and a
// column no further right than one past that line's last character.
[[nodiscard]] bool PositionLiesIn(std::string_view text, TSourcePosition position);

// An error must point into the text it is about, and its message must name
// the source, the line and the column before the problem itself.
void CheckReaderError(std::string_view text, std::string_view source,
                      const EFormDescriptionError& error);

// Runs `read`, which reads `text` (named `source` in its errors): it must
// either succeed or be refused with an EFormDescriptionError that points
// into the text. Any other exception is a finding.
void CheckReadOutcome(std::string_view text, std::string_view source,
                      const std::function<void()>& read);

// Every object, property and value of a description read from `text` must
// carry a position inside `text`.
void CheckPositions(std::string_view text, const TObjectDescription& object);
