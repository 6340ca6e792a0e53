#include "forms/Form.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Focus.h"
#include "FormReader.h"
#include "Layout.h"
#include "Peers.h"
#include "Placement.h"
#include "PropertyValues.h"
#include "ScrollModel.h"
#include "forms/Application.h"
#include "forms/Control.h"
#include "forms/FormDescription.h"

namespace {

using forms::detail::TScrollAxis;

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

int TControlScrollBar::Range() const { return form_.Scrolling().Axis(axis_).Extent; }

int TControlScrollBar::Position() const { return form_.Scrolling().Axis(axis_).Position; }

void TControlScrollBar::SetPosition(int position) { form_.ScrollTo(axis_, position); }

bool TControlScrollBar::IsScrollBarVisible() const { return form_.Scrolling().Axis(axis_).Visible; }

TForm::TForm(TComponent* owner)
    : TComponent(owner),
      peer_(Application->Peer().CreateForm(*this)),
      scroll_(std::make_unique<forms::detail::TScrollModel>()),
      horzScrollBar_(*this, TScrollAxis::Horizontal),
      vertScrollBar_(*this, TScrollAxis::Vertical) {
  peer_->SetColor(color_);
  peer_->SetFont(font_);
}

TForm::~TForm() {
  forms::detail::TLayoutQueue::Remove(*this);
  // The controls' native widgets live inside the form's window: they go
  // first.
  controls_.clear();
  DestroyComponents();
}

void TForm::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  peer_->SetCaption(caption_);
}

int TForm::Left() const { return peer_->OuterBounds().Left; }
int TForm::Top() const { return peer_->OuterBounds().Top; }
int TForm::Width() const { return peer_->OuterBounds().Width; }
int TForm::Height() const { return peer_->OuterBounds().Height; }

void TForm::SetBounds(int left, int top, int width, int height) {
  peer_->SetOuterBounds({left, top, width, height});
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  ClientResized();
}

int TForm::ClientWidth() const { return scroll_->VisibleClient().Width; }
int TForm::ClientHeight() const { return scroll_->VisibleClient().Height; }

void TForm::SetColor(TColor color) {
  color_ = color;
  peer_->SetColor(color_);
}

void TForm::SetFont(const TFont& font) {
  font_ = font;
  if (!loading_) {
    peer_->SetFont(font_);
  }
  for (TControl* control : controls_) {
    control->ParentFontChanged();
  }
}

void TForm::SetAutoScroll(bool autoScroll) {
  autoScroll_ = autoScroll;
  RequestLayout();
}

namespace {

// The form's rule for the focus, asked about its controls.
std::optional<std::size_t> FocusTargetAmong(const std::vector<TControl*>& controls,
                                            forms::detail::TFocusCause cause) {
  std::optional<std::size_t> focused;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i]->Focused()) {
      focused = i;
    }
  }
  return forms::detail::FocusTarget(
      controls.size(),
      [&](std::size_t i) {
        return forms::detail::TFocusable{controls[i]->CanFocus(), controls[i]->TabOrder()};
      },
      cause, focused);
}

}  // namespace

TControl* TForm::ActiveControl() const {
  const std::optional<std::size_t> target =
      FocusTargetAmong(controls_, forms::detail::TFocusCause::Shown);
  return target ? controls_[*target] : nullptr;
}

void TForm::Show() {
  if (!placed_) {
    // The window opens where it was designed to, unless the user could not
    // see it there: then on the nearest screen.
    placed_ = true;
    const forms::detail::TRect designed{left_, top_, width_, height_};
    const forms::detail::TRect placed = forms::detail::PlaceOnScreen(
        designed, peer_->AvailableScreenAreas(),
        [this](int logical) { return peer_->ToDevicePixels(logical); });
    if (placed.Left != designed.Left || placed.Top != designed.Top) {
      SetBounds(placed.Left, placed.Top, placed.Width, placed.Height);
    }
  }
  peer_->Show();
  FocusFollows(forms::detail::TFocusCause::Shown);
}

void TForm::FocusFollows(forms::detail::TFocusCause cause) {
  if (const std::optional<std::size_t> target = FocusTargetAmong(controls_, cause)) {
    controls_[*target]->SetFocus();
  }
}

void TForm::Close() {
  peer_->Hide();
  if (Application->MainForm() == this) {
    Application->Terminate();
  }
}

bool TForm::Visible() const { return peer_->Visible(); }

void TForm::RegisterControl(TControl& control) { controls_.push_back(&control); }

void TForm::ControlBoundsChanged() { RequestLayout(); }

void TForm::RequestLayout() {
  // Reading ends with a layout of everything, and a layout that runs takes
  // in what its own steps change.
  if (loading_ || layingOut_) {
    return;
  }
  if (!forms::detail::TLayoutDeferral::Active()) {
    LayOut();
    return;
  }
  forms::detail::TLayoutQueue::Add(*this);
}

void TForm::LayOut() {
  // Each control that changed measures itself once; then the scroll bars
  // follow the area the controls cover, once.
  const FlagScope layingOut(layingOut_);
  for (TControl* control : controls_) {
    control->AdjustPendingSize();
  }
  UpdateScroll();
}

void TForm::UpdateScroll() {
  forms::detail::TSize extent;
  for (const TControl* control : controls_) {
    extent.Width = std::max(extent.Width, control->Left() + control->Width());
    extent.Height = std::max(extent.Height, control->Top() + control->Height());
  }
  if (scroll_->Update(extent, peer_->ClientSizeWithoutBars(), peer_->ScrollBarThickness(),
                      autoScroll_)) {
    peer_->ApplyScroll(*scroll_);
  }
}

void TForm::ClientResized() {
  if (!loading_) {
    UpdateScroll();
  }
}

void TForm::DensityChanged() {
  for (TControl* control : controls_) {
    control->DensityChanged();
  }
}

void TForm::ColorSchemeChanged() {
  // A toolkit may report a change while the window is still being made.
  if (peer_ == nullptr) {
    return;
  }
  peer_->SetColor(color_);
  for (TControl* control : controls_) {
    control->ColorSchemeChanged();
  }
}

void TForm::ScrollTo(TScrollAxis axis, int position) {
  if (scroll_->SetPosition(axis, position)) {
    peer_->ApplyScroll(*scroll_);
  }
}

void TForm::ScrollStep(TScrollAxis axis, forms::detail::TScrollStep step) {
  ScrollTo(axis, scroll_->PositionAfter(axis, step));
}

void TForm::Wheel(const forms::detail::TWheelTurn& turn, int linesPerNotch) {
  if (const auto move = scroll_->AfterWheel(turn, linesPerNotch)) {
    ScrollTo(move->Axis, move->Position);
  }
}

void TForm::ReadResource(const TPublishedBinding& published) {
  const std::string resource = forms::detail::DescriptionResourceName(published.ClassName());
  const std::string text = Application->Peer().LoadTextResource(resource);
  ReadDescription(text, resource, published);
}

void TForm::ReadDescription(std::string_view text, std::string_view source,
                            const TPublishedBinding& published) {
  {
    const FlagScope loading(loading_);
    forms::detail::BindDescription(*this, ParseFormDescription(text, source), source, published);
    ApplyScaling();
    // The widgets get their fonts once, as they stand now; each caption is
    // measured once, in them, by the layout below.
    peer_->SetFont(font_);
    for (TControl* control : controls_) {
      control->Loaded();
    }
  }
  LayOut();
}

void TForm::ApplyScaling() {
  if (!scaled_) {
    return;
  }
  // First the form's font follows the screen's pixel density; then, if a
  // line of text in it is taller or shorter than when the form was designed,
  // the controls grow or shrink with it. The window's own size stays.
  const int screenPixelsPerInch = peer_->ScreenPixelsPerInch();
  if (screenPixelsPerInch != pixelsPerInch_) {
    TFont font = font_;
    font.Height = forms::detail::MulDiv(font.Height, screenPixelsPerInch, pixelsPerInch_);
    SetFont(font);
  }
  const int textHeight = peer_->TextHeight(font_);
  if (textHeight != textHeight_ && textHeight > 0) {
    for (TControl* control : controls_) {
      control->ScaleBy(textHeight, textHeight_);
    }
  }
}
