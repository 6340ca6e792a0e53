#include "Placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace forms::detail {
namespace {

// Edges in 64 bits: a rectangle near the int range's end has its far edge
// past it.
struct TEdges {
  std::int64_t Left;
  std::int64_t Top;
  std::int64_t Right;
  std::int64_t Bottom;
};

TEdges EdgesOf(const TRect& rect) {
  return {rect.Left, rect.Top, std::int64_t{rect.Left} + rect.Width,
          std::int64_t{rect.Top} + rect.Height};
}

// The device pixels the back end gives a logical rectangle: its corner and
// its size each mapped.
TEdges DeviceEdgesOf(const TRect& rect, const TToDevicePixels& toDevice) {
  const std::int64_t left = toDevice(rect.Left);
  const std::int64_t top = toDevice(rect.Top);
  return {left, top, left + toDevice(rect.Width), top + toDevice(rect.Height)};
}

bool Contains(const TEdges& outer, const TEdges& inner) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom;
}

std::int64_t Overlap(std::int64_t low1, std::int64_t high1, std::int64_t low2, std::int64_t high2) {
  return std::max<std::int64_t>(0, std::min(high1, high2) - std::max(low1, low2));
}

// The gap between two spans along one axis; 0 where they meet or overlap.
std::int64_t Gap(std::int64_t low1, std::int64_t high1, std::int64_t low2, std::int64_t high2) {
  return std::max<std::int64_t>({0, low2 - high1, low1 - high2});
}

// The logical positions a form can take: the whole int range but its
// lowest value, as the forms' bounds allow.
constexpr int kLowestPosition = std::numeric_limits<int>::min() + 1;
constexpr int kHighestPosition = std::numeric_limits<int>::max();

// The first logical position whose device position is at or past `device`;
// the highest position when none is.
int FirstAtOrPast(std::int64_t device, const TToDevicePixels& toDevice) {
  std::int64_t low = kLowestPosition;
  std::int64_t high = kHighestPosition;
  while (low < high) {
    const std::int64_t middle = low + (high - low) / 2;
    if (toDevice(static_cast<int>(middle)) >= device) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return static_cast<int>(low);
}

// The last logical position whose device position is at or before
// `device`; the lowest position when none is.
int LastAtOrBefore(std::int64_t device, const TToDevicePixels& toDevice) {
  std::int64_t low = kLowestPosition;
  std::int64_t high = kHighestPosition;
  while (low < high) {
    const std::int64_t middle = high - (high - low) / 2;
    if (toDevice(static_cast<int>(middle)) <= device) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return static_cast<int>(low);
}

// A window's place and length along one axis, in logical pixels.
struct TSpan {
  int Start;
  int Length;
};

// Along one axis: the nearest place to `designed` at which the span's
// `deviceLength` pixels lie inside the area, keeping `length`. When the
// span is longer than the area, or the device's rounding lets no logical
// position land it inside, it starts at the first position at or past the
// near edge and is shortened to the longest length that still ends inside.
TSpan Fit(int designed, int length, std::int64_t deviceLength, std::int64_t areaLow,
          std::int64_t areaHigh, const TToDevicePixels& toDevice) {
  const int lowest = FirstAtOrPast(areaLow, toDevice);
  const int highest = LastAtOrBefore(areaHigh - deviceLength, toDevice);
  if (highest >= lowest) {
    return {std::clamp(designed, lowest, highest), length};
  }
  const int longest = LastAtOrBefore(areaHigh - toDevice(lowest), toDevice);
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
    const std::int64_t overlap = Overlap(window.Left, window.Right, edges.Left, edges.Right) *
                                 Overlap(window.Top, window.Bottom, edges.Top, edges.Bottom);
    const std::int64_t dx = Gap(window.Left, window.Right, edges.Left, edges.Right);
    const std::int64_t dy = Gap(window.Top, window.Bottom, edges.Top, edges.Bottom);
    // Squares of gaps within the int range fit in 64 bits.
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
