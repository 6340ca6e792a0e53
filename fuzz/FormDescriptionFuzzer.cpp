// Feeds arbitrary bytes to the form description reader. Each input must
// either be read, or be refused with an EFormDescriptionError that points
// into the input. What is read must survive being written back and read
// again unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "DescriptionText.h"
#include "FindingChecks.h"
#include "forms/FormDescription.h"

namespace {

constexpr std::string_view kSource = "fuzz input";

void CheckRoundTrip(const TObjectDescription& parsed) {
  const std::string written = WriteDescription(parsed);
  try {
    const TObjectDescription reread = ParseFormDescription(written, "written back");
    if (!SameContent(parsed, reread)) {
      ReportFinding("written back and read again, the description changed:\n" + written);
    }
  } catch (const EFormDescriptionError& error) {
    ReportFinding(std::string("the reader refuses what it read, written back: ") + error.what() +
                  "\n" + written);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckReadOutcome(text, kSource, [&] {
    const TObjectDescription parsed = ParseFormDescription(text, kSource);
    CheckPositions(text, parsed);
    CheckRoundTrip(parsed);
  });
  return 0;
}
