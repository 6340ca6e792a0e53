/*
 * Carries out the program's side of a form, passing most calls to the core or the window's peer.
 * The form itself keeps the designed bounds, the colour, the font and the caption. Reading a
 * description binds it to the form, fits the controls to the font's measured line height and
 * leaves one layout to the core. The first Show then places the window on a screen, shows it and
 * sets the focus.
 */
#include "forms/Form.h"

#include <memory>
#include <string>
#include <vector>

#include "FormCore.h"
#include "FormReader.h"
#include "Placement.h"
#include "PropertyValues.h"
#include "forms/Application.h"
#include "forms/Control.h"
#include "forms/FormDescription.h"

using forms::detail::CoreOf;
using forms::detail::TScrollAxis;

int TControlScrollBar::Range() const { return CoreOf(form_).Scrolling().Axis(axis_).Extent; }

int TControlScrollBar::Position() const { return CoreOf(form_).Scrolling().Axis(axis_).Position; }

void TControlScrollBar::SetPosition(int position) { CoreOf(form_).ScrollTo(axis_, position); }

bool TControlScrollBar::IsScrollBarVisible() const {
  return CoreOf(form_).Scrolling().Axis(axis_).Visible;
}

TForm::TForm(TComponent* /*owner*/)
    : core_(std::make_unique<forms::detail::TFormCore>(*this)),
      horzScrollBar_(*this, TScrollAxis::Horizontal),
      vertScrollBar_(*this, TScrollAxis::Vertical) {
  core_->AttachPeer(Application->Peer().CreateForm(*this));
  core_->Peer().SetColor(color_);
}

TForm::~TForm() {
  // The core's list holds plain pointers, so it is emptied before the controls go. The components
  // are destroyed here, not left to the base destructor, because by then core_ would be gone.
  core_->ForgetControls();
  DestroyComponents();
}

forms::detail::TFormCore& forms::detail::CoreOf(const TForm& form) { return *form.core_; }

const std::vector<TControl*>& TForm::Controls() const { return core_->Controls(); }

void TForm::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  core_->Peer().SetCaption(caption_);
}

int TForm::Left() const { return core_->Peer().OuterBounds().Left; }
int TForm::Top() const { return core_->Peer().OuterBounds().Top; }
int TForm::Width() const { return core_->Peer().OuterBounds().Width; }
int TForm::Height() const { return core_->Peer().OuterBounds().Height; }

void TForm::SetBounds(int left, int top, int width, int height) {
  // The peer is asked first, so that a failure leaves the stored bounds as they were. The first
  // Show places the stored bounds, while Left, Top, Width and Height read the window.
  core_->Peer().SetOuterBounds({left, top, width, height});
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  core_->ClientResized();
}

int TForm::ClientWidth() const { return core_->Scrolling().VisibleClient().Width; }
int TForm::ClientHeight() const { return core_->Scrolling().VisibleClient().Height; }

void TForm::SetColor(TColor color) {
  color_ = color;
  core_->Peer().SetColor(color_);
}

void TForm::SetFont(const TFont& font) {
  font_ = font;
  for (TControl* control : core_->Controls()) {
    control->ParentFontChanged();
  }
}

TControl* TForm::ActiveControl() const { return core_->FocusTarget(); }

void TForm::Show() {
  // Later calls leave the window where it stands.
  if (!placed_) {
    placed_ = true;
    const forms::detail::TRect designed{left_, top_, width_, height_};
    const forms::detail::TRect placed = forms::detail::PlaceOnScreen(
        designed, core_->Peer().AvailableScreenAreas(),
        [this](int logical) { return core_->Peer().ToDevicePixels(logical); });
    if (placed != designed) {
      SetBounds(placed.Left, placed.Top, placed.Width, placed.Height);
    }
  }
  core_->Peer().Show();
  core_->FocusFollows();
}

void TForm::Close() {
  core_->Peer().Hide();
  if (Application->MainForm() == this) {
    Application->Terminate();
  }
}

bool TForm::Visible() const { return core_->Peer().Visible(); }

void TForm::ReadFormResource(const TPublishedClass& published) {
  const std::string resource = forms::detail::DescriptionResourceName(published.ClassName);
  const std::string text = Application->Peer().LoadTextResource(resource);
  ReadDescription(text, resource, published);
}

void TForm::ReadDescription(std::string_view text, std::string_view source,
                            const TPublishedClass& published) {
  core_->Load([&] {
    // Binding comes first because it creates the controls and sets the text height that scaling
    // needs. Should parsing or binding throw, Load skips the layout and the exception reaches the
    // caller.
    forms::detail::BindDescription(*this, ParseFormDescription(text, source), source, published);
    ApplyScaling();
    // The widgets get their fonts once, as they stand now; each caption is
    // measured once, in them, by the layout that follows.
    for (TControl* control : core_->Controls()) {
      control->TakeFont();
    }
  });
}

void TForm::ApplyScaling() {
  // The font goes from its designed density to logical pixels; then, if a
  // line of it is taller or shorter than designed, the controls scale with
  // it. The window's own size stays.
  using forms::detail::kLogicalPixelsPerInch;
  if (pixelsPerInch_ != kLogicalPixelsPerInch) {
    TFont font = font_;
    font.Height = forms::detail::MulDiv(font.Height, kLogicalPixelsPerInch, pixelsPerInch_);
    SetFont(font);
  }
  // Measured after the conversion above, since the result depends on the font's height. With a
  // designed line of 10 and a measured one of 15, a control at left 20 and 40 wide moves to 30 and
  // becomes 60 wide. A measure of 0 or less is ignored, as it would collapse the controls.
  const int textHeight = core_->Peer().TextHeight(font_);
  if (textHeight != textHeight_ && textHeight > 0) {
    for (TControl* control : core_->Controls()) {
      control->ScaleBy(textHeight, textHeight_);
    }
  }
}
