#pragma once

// What a form's window shows, read from its painted pixels (QWidget::grab)
// rather than from the layer's state: a label whose geometry is right may
// still paint nothing, or only part of its caption.

#include <string>

class TControl;

namespace test_driver {

// The painted text of a label, in the window's device pixels, over the
// span of the label's caption that the window's viewport shows.
struct TPaintedText {
  // The caption's advance width, measured in the label's font at the
  // window's density, and the span of it in view.
  double CaptionWidth = 0;
  int ShownFrom = 0;
  int ShownTo = 0;
  // The first and last columns of that span with ink (-1 where none), and
  // the widest run of columns without ink between them.
  int FirstInk = -1;
  int LastInk = -1;
  int WidestGap = 0;
  // The WCAG 2 contrast of the ink that stands out most from the surface
  // the label is drawn on, as painted.
  double Contrast = 1;
  // The label's font's pixel size, in device pixels.
  double EmSize = 0;
};

TPaintedText PaintedText(const TControl& label);

// Empty when the label shows its whole caption, as far as it is in view,
// at the window's density and in a readable colour; otherwise what is
// wrong, in words.
std::string CheckPaintedCaption(const TControl& label);

}  // namespace test_driver
