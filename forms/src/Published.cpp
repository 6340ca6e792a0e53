#include "forms/Published.h"

const TPublishedBinding::TField* TPublishedBinding::FindField(std::string_view name) const {
  for (const TField& field : fields_) {
    if (field.Name == name) {
      return &field;
    }
  }
  return nullptr;
}

const TPublishedBinding::TMethod* TPublishedBinding::FindMethod(std::string_view name) const {
  for (const TMethod& method : methods_) {
    if (method.Name == name) {
      return &method;
    }
  }
  return nullptr;
}
