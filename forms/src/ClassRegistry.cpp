#include "ClassRegistry.h"

#include <array>
#include <utility>

#include "forms/Button.h"
#include "forms/Label.h"

namespace forms::detail {

namespace {

using TFactory = std::unique_ptr<TControl> (*)(TForm&);

template <class Control>
std::unique_ptr<TControl> Make(TForm& form) {
  return std::make_unique<Control>(form);
}

constexpr std::array<std::pair<std::string_view, TFactory>, 2> kClasses{{
    {"TButton", &Make<TButton>},
    {"TLabel", &Make<TLabel>},
}};

}  // namespace

std::unique_ptr<TControl> CreateControl(std::string_view className, TForm& form) {
  for (const auto& [name, make] : kClasses) {
    if (name == className) {
      return make(form);
    }
  }
  return nullptr;
}

}  // namespace forms::detail
