/*
 * Keeps the two scroll axes consistent with each other and works out where a scroll request leads.
 * Update derives bars, pages and positions from the sizes; until it has shown a bar, every
 * position clamps to 0. PositionAfter and AfterWheel only compute a target, and SetPosition is
 * what stores one.
 */
#include "ScrollModel.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace forms::detail {

namespace {

constexpr long long kWheelNotch = 120;
// However many lines the system says a notch scrolls.
constexpr int kMostLinesPerNotch = 100;

}  // namespace

bool TScrollModel::Update(TSize extent, TSize client, TSize bar) {
  const auto before = axes_;
  TScrollAxisState& horizontal = axes_[Index(TScrollAxis::Horizontal)];
  TScrollAxisState& vertical = axes_[Index(TScrollAxis::Vertical)];
  horizontal.Extent = std::max(0, extent.Width);
  vertical.Extent = std::max(0, extent.Height);

  bool needHorizontal = horizontal.Extent > client.Width;
  bool needVertical = vertical.Extent > client.Height;
  // A bar takes room from the other axis. With a client of 100 x 100, bars of 16 and an extent of
  // 120 x 90, the horizontal bar leaves a height of 84, so 90 now needs the vertical bar too. One
  // pass is enough: after either change both bars show.
  if (needHorizontal && !needVertical) {
    needVertical = vertical.Extent > client.Height - bar.Height;
  }
  if (needVertical && !needHorizontal) {
    needHorizontal = horizontal.Extent > client.Width - bar.Width;
  }
  horizontal.Visible = needHorizontal;
  vertical.Visible = needVertical;
  horizontal.Page = std::max(0, client.Width - (needVertical ? bar.Width : 0));
  vertical.Page = std::max(0, client.Height - (needHorizontal ? bar.Height : 0));
  for (TScrollAxisState& axis : axes_) {
    // Comes last, as MaxPosition() reads the Visible, Extent and Page set above.
    axis.Position = std::clamp(axis.Position, 0, axis.MaxPosition());
  }
  return axes_ != before;
}

int TScrollModel::Clamped(TScrollAxis axis, long long position) const {
  return static_cast<int>(std::clamp<long long>(position, 0, Axis(axis).MaxPosition()));
}

bool TScrollModel::SetPosition(TScrollAxis axis, int position) {
  const int clamped = Clamped(axis, position);
  return std::exchange(axes_[Index(axis)].Position, clamped) != clamped;
}

int TScrollModel::PositionAfter(TScrollAxis axis, TScrollStep step) const {
  const TScrollAxisState& state = Axis(axis);
  // Widened so that a step added near int's end cannot overflow before it is clamped.
  const long long position = state.Position;
  switch (step) {
    case TScrollStep::LineBack:
      return Clamped(axis, position - kLineStep);
    case TScrollStep::LineForward:
      return Clamped(axis, position + kLineStep);
    case TScrollStep::PageBack:
      return Clamped(axis, position - state.Page);
    case TScrollStep::PageForward:
      return Clamped(axis, position + state.Page);
    case TScrollStep::Start:
      return 0;
    case TScrollStep::End:
      return state.MaxPosition();
  }
  return state.Position;
}

std::optional<TScrollModel::TWheelMove> TScrollModel::AfterWheel(const TWheelTurn& turn,
                                                                 int linesPerNotch) const {
  // In 64 bits: the lowest int has no positive counterpart.
  const auto size = [](long long delta) { return std::abs(delta); };
  const bool sideways = turn.Shift || size(turn.Horizontal) > size(turn.Vertical);
  // Shift turns the vertical wheel sideways; a tilt stays a tilt.
  const long long delta = sideways && turn.Horizontal != 0 ? turn.Horizontal : turn.Vertical;
  const TScrollAxis axis = sideways || !Axis(TScrollAxis::Vertical).Visible
                               ? TScrollAxis::Horizontal
                               : TScrollAxis::Vertical;
  // A sideways turn does not fall back on the vertical bar: without a horizontal one it moves
  // nothing.
  if (!Axis(axis).Visible) {
    return std::nullopt;
  }
  // The turn is positive towards the start; a position grows towards the end.
  const long long lines = std::clamp(linesPerNotch, 0, kMostLinesPerNotch);
  // Multiplied before dividing, so part of a notch still counts: at 3 lines, a turn of 40 moves 40
  // * 3 * 8 / 120 = 8 pixels, where 40 / 120 first would give 0.
  return TWheelMove{axis,
                    Clamped(axis, Axis(axis).Position - delta * lines * kLineStep / kWheelNotch)};
}

}  // namespace forms::detail
