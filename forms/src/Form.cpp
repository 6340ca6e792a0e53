#include "forms/Form.h"

#include <algorithm>
#include <memory>
#include <string>

#include "Peers.h"
#include "Placement.h"
#include "PropertyValues.h"
#include "forms/Application.h"
#include "forms/Button.h"
#include "forms/Control.h"
#include "forms/FormDescription.h"
#include "forms/Label.h"

namespace {

using forms::detail::TScrollAxis;

// The control classes a description may name.
std::unique_ptr<TControl> CreateControl(std::string_view className, TForm& form) {
  if (className == "TLabel") {
    return std::make_unique<TLabel>(form);
  }
  if (className == "TButton") {
    return std::make_unique<TButton>(form);
  }
  return nullptr;
}

// Resets the form's loading flag on every way out of reading.
class LoadingScope {
 public:
  explicit LoadingScope(bool& loading) : loading_(loading) { loading_ = true; }
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;
  ~LoadingScope() { loading_ = false; }

 private:
  bool& loading_;
};

}  // namespace

TScrollAxis TControlScrollBar::Axis() const {
  return kind_ == TKind::Horizontal ? TScrollAxis::Horizontal : TScrollAxis::Vertical;
}

int TControlScrollBar::Position() const { return form_.Peer().ScrollPosition(Axis()); }

void TControlScrollBar::SetPosition(int position) {
  form_.Peer().SetScrollPosition(Axis(), position);
}

bool TControlScrollBar::IsScrollBarVisible() const { return form_.Peer().ScrollBarVisible(Axis()); }

TForm::TForm(TComponent* owner) : TComponent(owner), peer_(Application->Peer().CreateForm(*this)) {
  peer_->SetColor(color_);
  peer_->SetFont(font_);
}

TForm::~TForm() {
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
}

int TForm::ClientWidth() const { return peer_->ClientSize().Width; }
int TForm::ClientHeight() const { return peer_->ClientSize().Height; }

void TForm::SetColor(TColor color) {
  color_ = color;
  peer_->SetColor(color_);
}

void TForm::SetFont(const TFont& font) {
  font_ = font;
  peer_->SetFont(font_);
  for (TControl* control : controls_) {
    control->ParentFontChanged();
  }
}

void TForm::SetAutoScroll(bool autoScroll) {
  autoScroll_ = autoScroll;
  UpdateScrollRange();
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
    const forms::detail::TRect designed = peer_->OuterBounds();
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

void TForm::ControlBoundsChanged() {
  if (!loading_) {
    UpdateScrollRange();
  }
}

void TForm::UpdateScrollRange() {
  forms::detail::TSize extent;
  for (const TControl* control : controls_) {
    extent.Width = std::max(extent.Width, control->Left() + control->Width());
    extent.Height = std::max(extent.Height, control->Top() + control->Height());
  }
  horzScrollBar_.range_ = extent.Width;
  vertScrollBar_.range_ = extent.Height;
  peer_->SetScrollExtent(extent, autoScroll_);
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
    const LoadingScope loading(loading_);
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
  }
  for (TControl* control : controls_) {
    control->Loaded();
  }
  ApplyScaling();
  UpdateScrollRange();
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
    std::unique_ptr<TControl> created = CreateControl(child.ClassName, *this);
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
  constexpr std::string_view kFontPrefix = "Font.";
  const forms::detail::TRect bounds = peer_->OuterBounds();
  const auto positive = [&value](const char* what) {
    const int number = value.AsInteger();
    if (number <= 0) {
      throw EPropertyValueError(std::string(what) + " must be greater than 0");
    }
    return number;
  };
  const auto setBounds = [this](int left, int top, int width, int height) {
    forms::detail::RequireEdgesInRange(left, top, width, height);
    SetBounds(left, top, width, height);
  };
  if (name == "Left") {
    setBounds(value.AsInteger(), bounds.Top, bounds.Width, bounds.Height);
  } else if (name == "Top") {
    setBounds(bounds.Left, value.AsInteger(), bounds.Width, bounds.Height);
  } else if (name == "Width") {
    setBounds(bounds.Left, bounds.Top, positive("a width"), bounds.Height);
  } else if (name == "Height") {
    setBounds(bounds.Left, bounds.Top, bounds.Width, positive("a height"));
  } else if (name == "Caption") {
    SetCaption(value.AsString());
  } else if (name == "Color") {
    SetColor(forms::detail::ColorFromValue(value));
  } else if (name.starts_with(kFontPrefix)) {
    TFont font = font_;
    if (!forms::detail::SetFontProperty(font, name.substr(kFontPrefix.size()), value)) {
      return false;
    }
    SetFont(font);
  } else if (name == "AutoScroll") {
    SetAutoScroll(value.AsBoolean());
  } else if (name == "Scaled") {
    scaled_ = value.AsBoolean();
  } else if (name == "OldCreateOrder") {
    // The order of a creation event against construction; this layer runs
    // no creation events, so there is nothing for it to order.
    oldCreateOrder_ = value.AsBoolean();
  } else if (name == "PixelsPerInch") {
    pixelsPerInch_ = positive("PixelsPerInch");
  } else if (name == "TextHeight") {
    textHeight_ = positive("TextHeight");
  } else {
    return false;
  }
  return true;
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
