#include "forms/Control.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "Peers.h"
#include "PropertyValues.h"
#include "forms/Form.h"
#include "forms/FormDescription.h"

TControl::TControl(TForm& parent) : TComponent(&parent), parent_(parent), font_(parent.Font()) {}

TControl::~TControl() = default;

void TControl::AttachPeer(std::unique_ptr<forms::detail::ControlPeer> peer) {
  peer_ = std::move(peer);
  peer_->SetFont(font_);
  parent_.RegisterControl(*this);
}

bool TControl::Loading() const { return parent_.Loading(); }

void TControl::SetBounds(int left, int top, int width, int height) {
  // Fitting to a caption or scaling may ask for a size that carries the far
  // edge past the coordinate range; the control then ends where it ends.
  width = forms::detail::ExtentInRange(left, width);
  height = forms::detail::ExtentInRange(top, height);
  if (left == left_ && top == top_ && width == width_ && height == height_) {
    return;
  }
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  peer_->SetBounds({left, top, width, height});
  parent_.ControlBoundsChanged();
}

void TControl::SetCaption(std::string caption) {
  // The widget takes the text first: should that fail (memory ran out), the
  // caption stays what the widget still shows.
  peer_->SetText(caption);
  caption_ = std::move(caption);
  AdjustSize();
}

void TControl::SetFont(const TFont& font) {
  font_ = font;
  parentFont_ = false;
  ApplyFont();
}

void TControl::SetParentFont(bool parentFont) {
  parentFont_ = parentFont;
  if (parentFont_) {
    font_ = parent_.Font();
    ApplyFont();
  }
}

void TControl::ParentFontChanged() {
  if (parentFont_) {
    font_ = parent_.Font();
    ApplyFont();
  }
}

void TControl::ApplyFont() {
  peer_->SetFont(font_);
  AdjustSize();
}

void TControl::ScaleBy(int multiplier, int divisor) {
  using forms::detail::MulDiv;
  if (!parentFont_) {
    font_.Height = MulDiv(font_.Height, multiplier, divisor);
    peer_->SetFont(font_);
  }
  // Right and bottom edges scale like positions, so that neighbours that
  // touched still touch.
  const int left = MulDiv(left_, multiplier, divisor);
  const int top = MulDiv(top_, multiplier, divisor);
  const int right = MulDiv(left_ + width_, multiplier, divisor);
  const int bottom = MulDiv(top_ + height_, multiplier, divisor);
  // Both edges may have been held at the end of the int range, the near one
  // at its low end and the far one at its high end: the size between them
  // is taken in 64 bits and held in range too.
  const auto extent = [](int from, int to) {
    return static_cast<int>(
        std::min<std::int64_t>(std::int64_t{to} - from, std::numeric_limits<int>::max()));
  };
  SetBounds(left, top, extent(left, right), extent(top, bottom));
  AdjustSize();
}

void TControl::Loaded() { AdjustSize(); }

bool TControl::SetPublishedProperty(std::string_view name, const TPropertyValue& value) {
  constexpr std::string_view kFontPrefix = "Font.";
  const auto setBounds = [this](int left, int top, int width, int height) {
    forms::detail::RequireEdgesInRange(left, top, width, height);
    SetBounds(left, top, width, height);
  };
  if (name == "Left") {
    setBounds(value.AsInteger(), top_, width_, height_);
  } else if (name == "Top") {
    setBounds(left_, value.AsInteger(), width_, height_);
  } else if (name == "Width" || name == "Height") {
    const int size = value.AsInteger();
    if (size < 0) {
      throw EPropertyValueError("a size must not be negative");
    }
    if (name == "Width") {
      setBounds(left_, top_, size, height_);
    } else {
      setBounds(left_, top_, width_, size);
    }
  } else if (name == "Caption") {
    SetCaption(value.AsString());
  } else if (name == "ParentFont") {
    SetParentFont(value.AsBoolean());
  } else if (name.starts_with(kFontPrefix)) {
    TFont font = font_;
    if (!forms::detail::SetFontProperty(font, name.substr(kFontPrefix.size()), value)) {
      return false;
    }
    SetFont(font);
  } else {
    return false;
  }
  return true;
}

bool TControl::SetPublishedEvent(std::string_view, TNotifyEvent) { return false; }
