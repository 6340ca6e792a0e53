#pragma once

// Where a window opens: at its designed place when the user can see it
// there, otherwise as near to it as the screens allow.

#include <functional>
#include <span>

#include "Geometry.h"

namespace forms::detail {

// How a back end lays a window's logical outer rectangle onto its screen's
// device pixels: the corner's coordinates and the size, each mapped on its
// own by this function, which never decreases as its argument grows.
using TToDevicePixels = std::function<int(int logical)>;

// `designed` is the window's outer rectangle, frame included, in logical
// pixels that a description allows (kLeastCoordinate to
// kGreatestCoordinate, PropertyValues.h), as the result is; `available` the screens' areas left to
// windows (each screen less its panels or task bar) in device pixels, the ones the user sees. The
// whole window must lie on a screen as the device draws it: a position
// that fits in logical pixels can still pass the edge by the rounding of
// the device's.
//
// The designed rectangle stands when its device rectangle lies wholly
// inside one of the areas. Otherwise the window moves the least distance
// that brings its device rectangle wholly into the area nearest to it (the
// one it overlaps most, or, if it overlaps none, the closest). Along an
// axis on which the window is larger than that area, or on which no
// logical position lands it inside, it goes to the first position at or
// past the area's near edge and is shortened to the longest size that
// ends inside it, never below one pixel: the form's scroll bars show what
// its smaller client area does not. With no area known the designed
// rectangle stands.
[[nodiscard]] TRect PlaceOnScreen(const TRect& designed, std::span<const TRect> available,
                                  const TToDevicePixels& toDevice);

}  // namespace forms::detail
