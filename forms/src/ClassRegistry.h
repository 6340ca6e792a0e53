#pragma once

#include <memory>
#include <string_view>

class TControl;
class TForm;

namespace forms::detail {

// The control classes a form description may name, by class name: a new
// control of that class on `form`, or nullptr for a name no class has.
[[nodiscard]] std::unique_ptr<TControl> CreateControl(std::string_view className, TForm& form);

}  // namespace forms::detail
