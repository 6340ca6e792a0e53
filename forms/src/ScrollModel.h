#pragma once

#include <array>
#include <optional>

#include "Geometry.h"

namespace forms::detail {

// What a scroll bar's arrows, trough and ends ask for.
enum class TScrollStep { LineBack, LineForward, PageBack, PageForward, Start, End };

// A turn of the mouse wheel as the toolkit reports it, in 1/120 of a notch along each axis,
// both positive towards the start of their axis: turned away from the user, or tilted left.
struct TWheelTurn {
  int Vertical = 0;
  int Horizontal = 0;
  bool Shift = false;
};

// One axis of a form's automatic scrolling.
struct TScrollAxisState {
  bool Visible = false;
  int Extent = 0;    // how far the controls reach along the axis
  int Page = 0;      // the part of it that shows
  int Position = 0;  // how far the controls are scrolled, 0..MaxPosition()

  [[nodiscard]] int MaxPosition() const { return Visible && Extent > Page ? Extent - Page : 0; }

  friend bool operator==(const TScrollAxisState&, const TScrollAxisState&) = default;
};

// The form's automatic scrolling, which both back ends draw and report
// without deciding anything. A bar shows while the controls reach past the
// client area along its axis; a bar that shows narrows the other axis, which
// may then need its bar too. Positions are clamped to 0..Extent - Page; a
// bar that goes away scrolls back to 0.
class TScrollModel {
 public:
  // Pixels per click on a bar's arrow, and per line of the wheel.
  static constexpr int kLineStep = 8;

  // `client` and `bar` as FormPeer's ClientSizeWithoutBars and
  // ScrollBarThickness give them. Returns true when anything changed.
  bool Update(TSize extent, TSize client, TSize bar);

  [[nodiscard]] const TScrollAxisState& Axis(TScrollAxis axis) const { return axes_[Index(axis)]; }
  // The client area less the bars that show.
  [[nodiscard]] TSize VisibleClient() const {
    return {Axis(TScrollAxis::Horizontal).Page, Axis(TScrollAxis::Vertical).Page};
  }

  // Moves to `position`, clamped. Returns true when the position changed.
  bool SetPosition(TScrollAxis axis, int position);
  // Where `step` leads from the current position, clamped.
  [[nodiscard]] int PositionAfter(TScrollAxis axis, TScrollStep step) const;

  // Where a turn of the wheel leads on the axis it scrolls; nothing when that
  // axis's bar does not show. It goes sideways with Shift held, when it is
  // more sideways than not, or when only the horizontal bar shows. A notch
  // scrolls `linesPerNotch` lines of kLineStep, at most 100.
  struct TWheelMove {
    TScrollAxis Axis;
    int Position;
  };
  [[nodiscard]] std::optional<TWheelMove> AfterWheel(const TWheelTurn& turn,
                                                     int linesPerNotch) const;

 private:
  static constexpr std::size_t Index(TScrollAxis axis) {
    return axis == TScrollAxis::Horizontal ? 0 : 1;
  }
  [[nodiscard]] int Clamped(TScrollAxis axis, long long position) const;

  std::array<TScrollAxisState, 2> axes_{};
};

}  // namespace forms::detail
