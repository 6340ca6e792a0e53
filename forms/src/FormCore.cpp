/*
 * Decides when a form lays out, scrolls and moves its focus. A changed control calls
 * RequestLayout, which lays out at once, queues the form while a deferral is active, or drops the
 * request when a load or layout under way covers it. LayOut lets the controls fit themselves
 * before it measures the area they take. Scroll steps and wheel turns end in ScrollTo, which tells
 * the peer only of a real change.
 */
#include "FormCore.h"

#include <algorithm>
#include <cstddef>

#include "Layout.h"
#include "forms/Control.h"
#include "forms/Form.h"

namespace forms::detail {

namespace {

// Resets a flag of the form (loading, laying out) on every way out.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;
  ~FlagScope() { flag_ = false; }

 private:
  bool& flag_;
};

}  // namespace

TFormCore::TFormCore(TForm& form) : form_(form) {}

// A form may be destroyed while it waits for its layout, and the queue must not keep a pointer to
// it.
TFormCore::~TFormCore() { TLayoutQueue::Remove(*this); }

void TFormCore::Load(const std::function<void()>& read) {
  {
    // If `read` throws, the flag is still reset and the layout below is skipped.
    const FlagScope loading(loading_);
    read();
  }
  LayOut();
}

TControl* TFormCore::FocusTarget() const {
  std::vector<TFocusable> focusable;
  for (const TControl* control : controls_) {
    // Controls that cannot take the focus are listed too, so that the index found also fits
    // controls_.
    focusable.push_back({control->CanFocus(), control->TabOrder()});
  }
  const std::optional<std::size_t> target = forms::detail::FocusTarget(focusable);
  return target ? controls_[*target] : nullptr;
}

void TFormCore::FocusFollows() {
  if (TControl* target = FocusTarget()) {
    target->SetFocus();
  }
}

void TFormCore::RequestLayout() {
  // Reading ends with a layout of everything, and a layout that runs takes
  // in what its own steps change.
  if (loading_ || layingOut_) {
    return;
  }
  if (!TLayoutDeferral::Active()) {
    LayOut();
    return;
  }
  TLayoutQueue::Add(*this);
}

void TFormCore::LayOut() {
  const FlagScope layingOut(layingOut_);
  for (TControl* control : controls_) {
    control->AdjustPendingSize();
  }
  UpdateScroll();
}

void TFormCore::UpdateScroll() {
  TSize extent;
  for (const TControl* control : controls_) {
    // The furthest edges count: controls at left 10, width 50 and left 40, width 30 need a width
    // of 70.
    extent.Width = std::max(extent.Width, control->Left() + control->Width());
    extent.Height = std::max(extent.Height, control->Top() + control->Height());
  }
  if (scroll_.Update(extent, peer_->ClientSizeWithoutBars(), peer_->ScrollBarThickness())) {
    peer_->ApplyScroll(scroll_);
  }
}

void TFormCore::ClientResized() {
  if (!loading_) {
    UpdateScroll();
  }
}

void TFormCore::DensityChanged() {
  for (TControl* control : controls_) {
    control->DensityChanged();
  }
}

void TFormCore::ColorSchemeChanged() {
  // A toolkit may report a change while the window is still being made.
  if (peer_ == nullptr) {
    return;
  }
  peer_->SetColor(form_.Color());
  for (TControl* control : controls_) {
    control->ColorSchemeChanged();
  }
}

void TFormCore::ScrollTo(TScrollAxis axis, int position) {
  if (scroll_.SetPosition(axis, position)) {
    peer_->ApplyScroll(scroll_);
  }
}

void TFormCore::ScrollStep(TScrollAxis axis, TScrollStep step) {
  ScrollTo(axis, scroll_.PositionAfter(axis, step));
}

void TFormCore::Wheel(const TWheelTurn& turn, int linesPerNotch) {
  if (const auto move = scroll_.AfterWheel(turn, linesPerNotch)) {
    ScrollTo(move->Axis, move->Position);
  }
}

}  // namespace forms::detail
