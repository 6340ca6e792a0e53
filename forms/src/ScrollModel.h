#pragma once

#include <array>

#include "Geometry.h"

namespace forms::detail {

// What a scroll bar may be asked to do: the requests of its arrows, its
// trough, its ends and the wheel.
enum class TScrollStep { LineBack, LineForward, PageBack, PageForward, Start, End };

// One axis of a form's automatic scrolling.
struct TScrollAxisState {
  bool Visible = false;
  int Extent = 0;    // how far the controls reach along the axis
  int Page = 0;      // the part of it that shows
  int Position = 0;  // how far the controls are scrolled, 0..MaxPosition()

  [[nodiscard]] int MaxPosition() const { return Visible && Extent > Page ? Extent - Page : 0; }

  friend bool operator==(const TScrollAxisState&, const TScrollAxisState&) = default;
};

// The form's automatic scrolling, as arithmetic: from how far the controls
// reach, how large the client area is and how thick a scroll bar is, it
// decides which bars show, their pages and the positions they may take.
// Both back ends draw and report what it says; none decides for itself.
//
// A bar shows while the controls reach past the client area along its axis.
// A bar that shows takes room from the other axis, which may then need its
// own bar too. Positions are clamped to 0..Extent - Page; a bar that goes
// away scrolls back to 0.
class TScrollModel {
 public:
  // Pixels per click on a bar's arrow, and per line of the wheel.
  static constexpr int kLineStep = 8;

  // `client` is the client area with no scroll bar shown; `bar` the room a
  // vertical bar takes across (Width) and a horizontal one down (Height).
  // With `autoScroll` off no bar shows. Returns true when anything changed.
  bool Update(TSize extent, TSize client, TSize bar, bool autoScroll);

  [[nodiscard]] const TScrollAxisState& Axis(TScrollAxis axis) const { return axes_[Index(axis)]; }
  // The client area less the bars that show.
  [[nodiscard]] TSize VisibleClient() const {
    return {Axis(TScrollAxis::Horizontal).Page, Axis(TScrollAxis::Vertical).Page};
  }

  // Moves to `position`, clamped. Returns true when the position changed.
  bool SetPosition(TScrollAxis axis, int position);
  // Where `step` leads from the current position, clamped.
  [[nodiscard]] int PositionAfter(TScrollAxis axis, TScrollStep step) const;
  // Where the wheel leads: `delta` in 1/120 of a notch, positive towards the
  // axis's end; each notch scrolls `linesPerNotch` lines of kLineStep.
  [[nodiscard]] int PositionAfterWheel(TScrollAxis axis, int delta, int linesPerNotch) const;
  // The axis the wheel scrolls: sideways when only that bar shows or when
  // asked to (Shift held).
  [[nodiscard]] TScrollAxis WheelAxis(bool sideways) const;

 private:
  static constexpr std::size_t Index(TScrollAxis axis) {
    return axis == TScrollAxis::Horizontal ? 0 : 1;
  }
  [[nodiscard]] int Clamped(TScrollAxis axis, long long position) const;

  std::array<TScrollAxisState, 2> axes_{};
};

}  // namespace forms::detail
