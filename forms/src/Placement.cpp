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

// The new near edge along one axis: the least move that brings the span
// inside the area, or the area's near edge when the span is longer.
std::int64_t Fit(std::int64_t low, std::int64_t length, std::int64_t areaLow,
                 std::int64_t areaHigh) {
  if (length >= areaHigh - areaLow) {
    return areaLow;
  }
  return std::clamp(low, areaLow, areaHigh - length);
}

}  // namespace

TRect PlaceOnScreen(const TRect& designed, std::span<const TRect> available) {
  const TEdges window = EdgesOf(designed);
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
  // The results lie inside the area, so inside the int range.
  return {static_cast<int>(Fit(window.Left, designed.Width, area.Left, area.Right)),
          static_cast<int>(Fit(window.Top, designed.Height, area.Top, area.Bottom)), designed.Width,
          designed.Height};
}

}  // namespace forms::detail
