#include "forms/Form.h"

#include <algorithm>
#include <memory>
#include <string>

#include "ClassRegistry.h"
#include "Layout.h"
#include "Peers.h"
#include "Placement.h"
#include "PropertyTable.h"
#include "PropertyValues.h"
#include "ScrollModel.h"
#include "forms/Application.h"
#include "forms/Button.h"
#include "forms/Control.h"
#include "forms/FormDescription.h"
#include "forms/Label.h"

namespace {

using forms::detail::TScrollAxis;

// The head of the queue of forms waiting for their layout.
TForm* queuedForms = nullptr;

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

forms::detail::TLayoutDeferral::~TLayoutDeferral() noexcept(false) {
  --depth_;
  if (depth_ > 0) {
    return;
  }
  if (std::uncaught_exceptions() > uncaught_) {
    // The event failed; its failure is the one to report. What it left to
    // lay out waits for the next layout.
    return;
  }
  TForm::LayOutPending();
}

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
  Unqueue();
  // The controls' native widgets live inside the form's window: they go
  // first.
  controls_.clear();
  DestroyComponents();
}

void TForm::Unqueue() noexcept {
  for (TForm** link = &queuedForms; *link != nullptr; link = &(*link)->nextQueued_) {
    if (*link == this) {
      *link = nextQueued_;
      break;
    }
  }
  nextQueued_ = nullptr;
  layoutQueued_ = false;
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

TControl* TForm::ActiveControl() const {
  TButton* first = nullptr;
  for (TControl* control : controls_) {
    auto* button = dynamic_cast<TButton*>(control);
    if (button != nullptr && (first == nullptr || button->TabOrder() < first->TabOrder())) {
      first = button;
    }
  }
  return first;
}

void TForm::Show() {
  if (!placed_) {
    // The window opens where it was designed to, unless the user could not
    // see it there: then on the nearest screen.
    placed_ = true;
    const forms::detail::TRect designed{left_, top_, width_, height_};
    const forms::detail::TRect placed =
        forms::detail::PlaceOnScreen(designed, peer_->AvailableScreenAreas());
    if (placed.Left != designed.Left || placed.Top != designed.Top) {
      SetBounds(placed.Left, placed.Top, placed.Width, placed.Height);
    }
  }
  peer_->Show();
  FocusActiveControl();
}

void TForm::FocusActiveControl() {
  if (auto* button = dynamic_cast<TButton*>(ActiveControl())) {
    button->SetFocus();
  }
}

void TForm::Close() {
  peer_->Hide();
  DoClose();
}

bool TForm::Visible() const { return peer_->Visible(); }

void TForm::DoClose() {
  if (Application->MainForm() == this) {
    Application->Terminate();
  }
}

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
  if (!layoutQueued_) {
    layoutQueued_ = true;
    nextQueued_ = queuedForms;
    queuedForms = this;
  }
}

void TForm::LayOutPending() {
  while (queuedForms != nullptr) {
    TForm& form = *queuedForms;
    // Out of the queue first: a layout that fails is asked for again by
    // whatever changes next, and a form's layout never waits on another's.
    form.Unqueue();
    form.LayOut();
  }
}

void TForm::LayOut() {
  // Each control that changed measures itself once; then the scroll bars
  // follow the area the controls cover, once.
  const FlagScope layingOut(layingOut_);
  for (TControl* control : controls_) {
    control->LayOut();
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

void TForm::ScrollTo(TScrollAxis axis, int position) {
  if (scroll_->SetPosition(axis, position)) {
    peer_->ApplyScroll(*scroll_);
  }
}

void TForm::ScrollStep(TScrollAxis axis, forms::detail::TScrollStep step) {
  ScrollTo(axis, scroll_->PositionAfter(axis, step));
}

void TForm::Wheel(int delta, bool sideways, int linesPerNotch) {
  const TScrollAxis axis = scroll_->WheelAxis(sideways);
  if (scroll_->Axis(axis).Visible) {
    ScrollTo(axis, scroll_->PositionAfterWheel(axis, -delta, linesPerNotch));
  }
}

void TForm::ReadResource(const TPublishedBinding& published) {
  std::string resource = published.ClassName();
  std::transform(resource.begin(), resource.end(), resource.begin(), [](char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  });
  const std::string text = Application->Peer().LoadTextResource(resource);
  ReadDescription(text, resource, published);
}

void TForm::ReadDescription(std::string_view text, std::string_view source,
                            const TPublishedBinding& published) {
  {
    const FlagScope loading(loading_);
    const TObjectDescription root = ParseFormDescription(text, source);
    if (root.ClassName != published.ClassName()) {
      throw EFormDescriptionError(source, root.Position,
                                  "the description is of class '" + root.ClassName +
                                      "', the form of class '" + published.ClassName() + "'");
    }
    SetName(root.Name);
    ReadObject(root, source, published);
    for (const auto& field : published.Fields()) {
      if (FindComponent(field.Name) == nullptr) {
        throw EFormDescriptionError(source, root.Position,
                                    "the published field '" + field.Name + "' of " +
                                        published.ClassName() + " has no component");
      }
    }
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

void TForm::ReadObject(const TObjectDescription& object, std::string_view source,
                       const TPublishedBinding& published) {
  const auto fail = [&](TSourcePosition position, const std::string& problem) {
    throw EFormDescriptionError(source, position, problem);
  };

  // Sets one property through `set`, which answers false for a name it does
  // not know; a value that does not suit is reported where the value stands.
  const auto apply = [&](const TPropertyAssignment& property, std::string_view kind,
                         std::string_view className, const auto& set) {
    try {
      if (!set()) {
        fail(property.Position, std::string("unknown ") + std::string(kind) + " '" + property.Name +
                                    "' of " + std::string(className));
      }
    } catch (const EPropertyValueError& error) {
      fail(property.Value.Position, property.Name + ": " + error.what());
    }
  };

  for (const TPropertyAssignment& property : object.Properties) {
    apply(property, "property", object.ClassName,
          [&] { return SetPublishedProperty(property.Name, property.Value); });
  }

  for (const TObjectDescription& child : object.Children) {
    if (child.Name == Name() || FindComponent(child.Name) != nullptr) {
      fail(child.Position, "a second component named '" + child.Name + "'");
    }
    std::unique_ptr<TControl> created = forms::detail::CreateControl(child.ClassName, *this);
    if (!created) {
      fail(child.Position, "unknown class '" + child.ClassName + "'");
    }
    created->SetName(child.Name);
    TControl& control = Own(std::move(created));

    const TPublishedBinding::TField* field = published.FindField(child.Name);
    if (field == nullptr) {
      fail(child.Position, "no published field '" + child.Name + "' in " + published.ClassName());
    }
    if (!field->Assign(control)) {
      fail(child.Position, "the published field '" + child.Name + "' of " + published.ClassName() +
                               " does not hold a " + child.ClassName);
    }

    for (const TPropertyAssignment& property : child.Properties) {
      if (!property.Name.starts_with("On")) {
        apply(property, "property", child.ClassName,
              [&] { return control.SetPublishedProperty(property.Name, property.Value); });
        continue;
      }
      apply(property, "event", child.ClassName, [&] {
        const std::string& handlerName = property.Value.AsIdentifier();
        const TPublishedBinding::TMethod* method = published.FindMethod(handlerName);
        if (method == nullptr) {
          fail(property.Value.Position,
               "no published method '" + handlerName + "' in " + published.ClassName());
        }
        return control.SetPublishedEvent(property.Name, method->Handler);
      });
    }

    if (!child.Children.empty()) {
      fail(child.Children.front().Position,
           "a " + child.ClassName + " cannot hold other components");
    }
  }
}

bool TForm::SetPublishedProperty(std::string_view name, const TPropertyValue& value) {
  return FormProperties().Set(*this, name, value);
}

const forms::detail::TPropertyTable& TForm::FormProperties() {
  using forms::detail::TPropertyTable;
  const auto positive = [](const TPropertyValue& value, const char* what) {
    const int number = value.AsInteger();
    if (number <= 0) {
      throw EPropertyValueError(std::string(what) + " must be greater than 0");
    }
    return number;
  };
  static const TPropertyTable table =
      forms::detail::AddTextProperties<TForm>(
          forms::detail::AddBoundsProperties<TForm>(
              TPropertyTable(), 1,
              [](const TForm& form) {
                return forms::detail::TRect{form.left_, form.top_, form.width_, form.height_};
              }))
          .Add<TForm>("Color",
                      [](TForm& form, const TPropertyValue& value) {
                        form.SetColor(forms::detail::ColorFromValue(value));
                      })
          .Add<TForm>("AutoScroll",
                      [](TForm& form, const TPropertyValue& value) {
                        form.SetAutoScroll(value.AsBoolean());
                      })
          .Add<TForm>(
              "Scaled",
              [](TForm& form, const TPropertyValue& value) { form.scaled_ = value.AsBoolean(); })
          // The order of a creation event against construction; this layer
          // runs no creation events, so there is nothing for it to order.
          .Add<TForm>("OldCreateOrder",
                      [](TForm&, const TPropertyValue& value) { (void)value.AsBoolean(); })
          .Add<TForm>("PixelsPerInch",
                      [positive](TForm& form, const TPropertyValue& value) {
                        form.pixelsPerInch_ = positive(value, "PixelsPerInch");
                      })
          .Add<TForm>("TextHeight", [positive](TForm& form, const TPropertyValue& value) {
            form.textHeight_ = positive(value, "TextHeight");
          });
  return table;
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
