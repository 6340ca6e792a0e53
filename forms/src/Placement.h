#pragma once

// Where a window opens: at its designed place when the user can see it
// there, otherwise as near to it as the screens allow.

#include <functional>
#include <span>

#include "Geometry.h"

namespace forms::detail {

// How a back end maps a window's logical corner coordinates and size, each
// on its own, to device pixels; it never decreases as its argument grows.
using TToDevicePixels = std::function<int(int logical)>;

// `designed` is the window's outer rectangle, frame included, in logical
// pixels a description allows (kLeastCoordinate..kGreatestCoordinate,
// PropertyValues.h), as is the result; `available` the screens' areas left
// to windows, in device pixels. The window must lie on a screen as the
// device draws it, which rounding may put past an edge its logical
// rectangle is inside. The designed rectangle stands when its device one
// lies wholly in an area, or when no area is known. Otherwise the window
// moves the least distance that brings it wholly into the nearest area (the
// one it overlaps most, else the closest). Along an axis where it is larger
// than that area, or no logical position lands it inside, it goes to the
// first position at or past the near edge and is shortened to the longest
// size that ends inside, never below one pixel: the scroll bars show the rest.
[[nodiscard]] TRect PlaceOnScreen(const TRect& designed, std::span<const TRect> available,
                                  const TToDevicePixels& toDevice);

}  // namespace forms::detail
