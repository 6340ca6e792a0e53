/*
 * Finds a published field or method by exact name, scanning in stored order; the first match wins,
 * and nullptr means there is none.
 */
#include "forms/Published.h"

#include <algorithm>

const TPublishedClass::TField* TPublishedClass::FindField(std::string_view name) const {
  const auto found = std::ranges::find(fields_, name, &TField::Name);
  return found != fields_.end() ? &*found : nullptr;
}

const TPublishedClass::TMethod* TPublishedClass::FindMethod(std::string_view name) const {
  const auto found = std::ranges::find(methods_, name, &TMethod::Name);
  return found != methods_.end() ? &*found : nullptr;
}
