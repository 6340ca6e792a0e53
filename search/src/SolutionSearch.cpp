#include "search/SolutionSearch.h"

namespace {

constexpr std::int32_t kSmallestCount = 0;
constexpr std::int32_t kLargestCount = 100;  // inclusive: 101 values per count

// 10x + 3y + 8z = 500
constexpr std::int32_t kX1 = 10, kY1 = 3, kZ1 = 8, kRight1 = 500;
// 3x + 6y + 4z = 300
constexpr std::int32_t kX2 = 3, kY2 = 6, kZ2 = 4, kRight2 = 300;

}  // namespace

void SearchSolutions(const SolutionReport& report) {
  for (std::int32_t x = kSmallestCount; x <= kLargestCount; ++x) {
    for (std::int32_t y = kSmallestCount; y <= kLargestCount; ++y) {
      for (std::int32_t z = kSmallestCount; z <= kLargestCount; ++z) {
        if (kX1 * x + kY1 * y + kZ1 * z != kRight1) {
          continue;
        }
        // The second equation is looked at only where the first holds.
        if (kX2 * x + kY2 * y + kZ2 * z != kRight2) {
          continue;
        }
        report(TSolution{x, y, z, x + y + z});
      }
    }
  }
}
