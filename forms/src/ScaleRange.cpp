/*
 * Multiplies each accepted factor into a running range; both products are checked before either is
 * stored, so a refused source changes nothing.
 */
#include "ScaleRange.h"

#include <cmath>

namespace forms::detail {

bool TScaleRange::Take(double least, double greatest) {
  const double low = least_ * least;
  const double high = greatest_ * greatest;
  // Not a number fails every comparison.
  if (!(least > 0 && least <= greatest && std::isfinite(greatest) && low >= kLeastScale &&
        high <= kGreatestScale)) {
    return false;
  }
  least_ = low;
  greatest_ = high;
  return true;
}

}  // namespace forms::detail
