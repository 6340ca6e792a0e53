#pragma once

#include <string>
#include <string_view>

class TForm;
struct TPublishedBinding;
struct TObjectDescription;

namespace forms::detail {

// The name of the resource that holds the description of a form class: the
// class's name in capitals (TForm1: "TFORM1").
[[nodiscard]] std::string DescriptionResourceName(std::string_view className);

// Binds a parsed description to `form`: the form's name and properties,
// then each control, created by its class name, handed to the published
// field of its name, its properties set and its events bound to published
// methods. Anything that does not bind is an EFormDescriptionError at the
// line and column of the description where it stands.
void BindDescription(TForm& form, const TObjectDescription& root, std::string_view source,
                     const TPublishedBinding& published);

}  // namespace forms::detail
