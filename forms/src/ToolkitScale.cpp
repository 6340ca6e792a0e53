#include "ToolkitScale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace forms::detail {
namespace {

constexpr double kLargest = std::numeric_limits<int>::max();

double PositiveOr(double value, double otherwise) {
  return std::isfinite(value) && value > 0 ? value : otherwise;
}

// Held in int: a toolkit's value may lie anywhere in it, and a scale may multiply it by 8.
int Nearest(double value) {
  return static_cast<int>(std::round(std::clamp(value, -kLargest, kLargest)));
}

}  // namespace

TToolkitScale::TToolkitScale(double screenPixelsPerInch, double devicePixelRatio) {
  const double density = PositiveOr(screenPixelsPerInch, kLogicalPixelsPerInch);
  const double ratio = PositiveOr(devicePixelRatio, 1.0);
  factor_ = density / (kLogicalPixelsPerInch * ratio);
  // A ratio that covers the density but for a division's last bits leaves
  // nothing to scale: with the toolkit's usual settings sizes pass unchanged.
  if (std::abs(factor_ - 1.0) < 1e-9) {
    factor_ = 1.0;
  }
}

int TToolkitScale::ToToolkit(int logical) const { return Nearest(logical * factor_); }

int TToolkitScale::ToLogical(int toolkit) const { return Nearest(toolkit / factor_); }

int TToolkitScale::ToLogicalCeiling(double toolkit) const {
  // A width that is whole logical pixels but for rounding stays that wide.
  return Nearest(std::ceil(std::max(0.0, toolkit) / factor_ - 1e-9));
}

int TToolkitScale::FontToToolkit(int logicalPixels) const {
  if (logicalPixels == 0) {
    return 0;
  }
  const int scaled = ToToolkit(logicalPixels);
  return scaled != 0 ? scaled : (logicalPixels > 0 ? 1 : -1);
}

TRect TToolkitScale::ToToolkit(const TRect& logical) const {
  const int left = ToToolkit(logical.Left);
  const int top = ToToolkit(logical.Top);
  return {left, top, ToToolkit(logical.Left + logical.Width) - left,
          ToToolkit(logical.Top + logical.Height) - top};
}

TRect TToolkitScale::ToToolkitWindow(const TRect& logical) const {
  return {ToToolkit(logical.Left), ToToolkit(logical.Top), ToToolkit(logical.Width),
          ToToolkit(logical.Height)};
}

TRect TToolkitScale::ToLogical(const TRect& toolkit) const {
  return {ToLogical(toolkit.Left), ToLogical(toolkit.Top), ToLogical(toolkit.Width),
          ToLogical(toolkit.Height)};
}

TSize TToolkitScale::ToLogical(TSize toolkit) const {
  return {ToLogical(toolkit.Width), ToLogical(toolkit.Height)};
}

}  // namespace forms::detail
