#pragma once

#include <string>
#include <string_view>

class TForm;
struct TPublishedClass;
struct TObjectDescription;

namespace forms::detail {

// The class's name in ASCII capitals, whatever the locale (TForm1: "TFORM1").
[[nodiscard]] std::string DescriptionResourceName(std::string_view className);

// Binds `root` to `form` as TForm::ReadDescription describes; an error names
// the line and column of what does not bind.
void BindDescription(TForm& form, const TObjectDescription& root, std::string_view source,
                     const TPublishedClass& published);

}  // namespace forms::detail
