#include "forms/Component.h"

TComponent::~TComponent() { DestroyComponents(); }

TComponent* TComponent::FindComponent(std::string_view name) const {
  for (const auto& component : components_) {
    if (component->Name() == name) {
      return component.get();
    }
  }
  return nullptr;
}

void TComponent::DestroyComponents() noexcept {
  while (!components_.empty()) {
    // Moved out of the list before it goes, so that a component looking at
    // its owner's list while it goes never sees itself half destroyed.
    const std::unique_ptr<TComponent> last = std::move(components_.back());
    components_.pop_back();
  }
}
