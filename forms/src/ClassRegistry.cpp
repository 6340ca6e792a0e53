#include "ClassRegistry.h"

#include "forms/Control.h"

namespace forms::detail {

namespace {

// Set before any dynamic initialisation, so that a class may register from
// any file's.
constinit const TControlClass* registeredClasses = nullptr;

}  // namespace

TControlClass::TControlClass(std::string_view name, TFactory make) noexcept
    : name_(name), make_(make), next_(registeredClasses) {
  registeredClasses = this;
}

std::unique_ptr<TControl> CreateControl(std::string_view className, TForm& form) {
  for (const TControlClass* entry = registeredClasses; entry != nullptr; entry = entry->next_) {
    if (entry->name_ == className) {
      return entry->make_(form);
    }
  }
  return nullptr;
}

}  // namespace forms::detail
