#pragma once

#include <string>

#include "forms/FormDescription.h"

// Writes a description back as text in the reader's own format, one
// property or object header per line, so that reading the result again must
// give the same description.
[[nodiscard]] std::string WriteDescription(const TObjectDescription& object);

// Whether two descriptions say the same, wherever in their texts they stood.
[[nodiscard]] bool SameContent(const TObjectDescription& a, const TObjectDescription& b);
