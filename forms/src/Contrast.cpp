#include "Contrast.h"

#include <cmath>

namespace forms::detail {
namespace {

double Linear(int channel) {
  const double value = channel / 255.0;
  return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// sRGB, 0 for black to 1 for white.
double RelativeLuminance(TColor rgb) {
  return 0.2126 * Linear(RedOf(rgb)) + 0.7152 * Linear(GreenOf(rgb)) + 0.0722 * Linear(BlueOf(rgb));
}

}  // namespace

double ContrastRatio(TColor first, TColor second) {
  const double a = RelativeLuminance(first);
  const double b = RelativeLuminance(second);
  return a > b ? (a + 0.05) / (b + 0.05) : (b + 0.05) / (a + 0.05);
}

TColor ReadableTextColor(TColor fixed, TColor surface, TColor systemText) {
  const double kept = ContrastRatio(fixed, surface);
  if (kept >= kReadableContrast) {
    return fixed;
  }
  // A scheme whose text is meant for another surface than the one painted
  // can read worse still: then the text keeps its own colour.
  return ContrastRatio(systemText, surface) > kept ? systemText : fixed;
}

}  // namespace forms::detail
