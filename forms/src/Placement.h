#pragma once

// Where a window opens: at its designed place when the user can see it
// there, otherwise as near to it as the screens allow.

#include <span>

#include "Geometry.h"

namespace forms::detail {

// `designed` is the window's outer rectangle, frame included; `available`
// the screens' areas left to windows (each screen less its panels or task
// bar), in the same coordinates.
//
// The designed rectangle stands when it lies wholly inside one of the
// areas. Otherwise the window moves the least distance that brings it
// wholly into the area nearest to it (the one it overlaps most, or, if it
// overlaps none, the closest); along an axis on which the window is larger
// than that area, it goes to the area's near edge. The size never changes.
// With no area known the designed rectangle stands.
[[nodiscard]] TRect PlaceOnScreen(const TRect& designed, std::span<const TRect> available);

}  // namespace forms::detail
