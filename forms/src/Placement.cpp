#include "Placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "PropertyValues.h"

namespace forms::detail {
namespace {

struct TEdges {
  int Left;
  int Top;
  int Right;
  int Bottom;
};

TEdges EdgesOf(const TRect& rect) {
  return {rect.Left, rect.Top, rect.Left + rect.Width, rect.Top + rect.Height};
}

// The device pixels the back end gives a logical rectangle.
TEdges DeviceEdgesOf(const TRect& rect, const TToDevicePixels& toDevice) {
  const int left = toDevice(rect.Left);
  const int top = toDevice(rect.Top);
  return {left, top, left + toDevice(rect.Width), top + toDevice(rect.Height)};
}

bool Contains(const TEdges& outer, const TEdges& inner) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom;
}

int Overlap(int low1, int high1, int low2, int high2) {
  return std::max(0, std::min(high1, high2) - std::max(low1, low2));
}

// The gap between two spans along one axis; 0 where they meet or overlap.
int Gap(int low1, int high1, int low2, int high2) {
  return std::max({0, low2 - high1, low1 - high2});
}

// The first of the logical positions a form may take whose device position
// passes `device`; one past the greatest when none does.
int FirstPast(int device, const TToDevicePixels& toDevice) {
  int low = kLeastCoordinate;
  int high = kGreatestCoordinate + 1;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (toDevice(middle) > device) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

// A window's place and length along one axis, in logical pixels.
struct TSpan {
  int Start;
  int Length;
};

// Along one axis, as PlaceOnScreen says: the span of `length`, drawn
// `deviceLength` pixels long, placed in the area or shortened to fit.
TSpan Fit(int designed, int length, int deviceLength, int areaLow, int areaHigh,
          const TToDevicePixels& toDevice) {
  const int lowest = std::min(FirstPast(areaLow - 1, toDevice), kGreatestCoordinate);
  const int highest = FirstPast(areaHigh - deviceLength, toDevice) - 1;
  if (highest >= lowest) {
    return {std::clamp(designed, lowest, highest), length};
  }
  const int longest = FirstPast(areaHigh - toDevice(lowest), toDevice) - 1;
  return {lowest, std::clamp(longest, 1, std::max(length, 1))};
}

}  // namespace

TRect PlaceOnScreen(const TRect& designed, std::span<const TRect> available,
                    const TToDevicePixels& toDevice) {
  const TEdges window = DeviceEdgesOf(designed, toDevice);
  const TRect* nearest = nullptr;
  // Most overlap first; among areas it does not touch, the smallest gap.
  std::int64_t bestOverlap = -1;
  std::int64_t bestGap = std::numeric_limits<std::int64_t>::max();
  for (const TRect& area : available) {
    if (area.Width <= 0 || area.Height <= 0) {
      continue;
    }
    const TEdges edges = EdgesOf(area);
    if (Contains(edges, window)) {
      return designed;
    }
    // Areas and squares of gaps of device pixels in 64 bits.
    const std::int64_t overlap =
        std::int64_t{Overlap(window.Left, window.Right, edges.Left, edges.Right)} *
        Overlap(window.Top, window.Bottom, edges.Top, edges.Bottom);
    const std::int64_t dx = Gap(window.Left, window.Right, edges.Left, edges.Right);
    const std::int64_t dy = Gap(window.Top, window.Bottom, edges.Top, edges.Bottom);
    const std::int64_t gap = dx * dx + dy * dy;
    if (overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && gap < bestGap)) {
      nearest = &area;
      bestOverlap = overlap;
      bestGap = gap;
    }
  }
  if (nearest == nullptr) {
    return designed;
  }
  const TEdges area = EdgesOf(*nearest);
  const TSpan across = Fit(designed.Left, designed.Width, window.Right - window.Left, area.Left,
                           area.Right, toDevice);
  const TSpan down = Fit(designed.Top, designed.Height, window.Bottom - window.Top, area.Top,
                         area.Bottom, toDevice);
  return {across.Start, down.Start, across.Length, down.Length};
}

}  // namespace forms::detail
