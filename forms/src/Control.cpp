#include "forms/Control.h"

#include "FormCore.h"
#include "GrowingLine.h"
#include "Peers.h"
#include "PropertyTable.h"
#include "PropertyValues.h"
#include "forms/Form.h"
#include "forms/FormDescription.h"

TControl::TControl(TForm& parent) : parent_(parent), font_(parent.Font()) {}

TControl::~TControl() = default;

void TControl::AttachPeer(std::unique_ptr<forms::detail::ControlPeer> peer) {
  peer_ = std::move(peer);
  forms::detail::CoreOf(parent_).RegisterControl(*this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) {
    return;
  }
  peer_->SetBounds({left, top, width, height});
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  forms::detail::CoreOf(parent_).RequestLayout();
}

void TControl::SetCaption(std::string caption) {
  // Text appended at the end (a press appends digits) is handed over alone
  // and kept as the widget's line keeps it; an ASCII character on each side
  // of the seam means no character is split there (other growth goes whole).
  // Should the widget refuse the text, the caption stays what it shows.
  const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80U; };
  const std::size_t kept = caption_.size();
  const std::string_view after = caption;
  if (after.size() > kept && after.starts_with(caption_) && ascii(after[kept]) &&
      (kept == 0 || ascii(caption_.back()))) {
    forms::detail::AppendGrowing(caption_, after.substr(kept));
    try {
      ShowAppended(after.substr(kept));
    } catch (...) {
      caption_.erase(kept);
      throw;
    }
  } else if (after != caption_) {
    peer_->SetText(after);
    caption_ = std::move(caption);
  } else {
    return;
  }
  RequestAdjustSize();
}

void TControl::ShowAppended(std::string_view /*appended*/) { peer_->SetText(caption_); }

void TControl::SetFont(const TFont& font) {
  font_ = font;
  parentFont_ = false;
  ApplyFont();
}

void TControl::SetParentFont(bool parentFont) {
  parentFont_ = parentFont;
  ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (parentFont_) {
    font_ = parent_.Font();
    ApplyFont();
  }
}

void TControl::ApplyFont() {
  // While the description is read, a font changes once per Font.* line;
  // the widget gets the font that results, once, when reading is over.
  if (!forms::detail::CoreOf(parent_).Loading()) {
    TakeFont();
  }
}

void TControl::TakeFont() {
  peer_->SetFont(font_);
  RequestAdjustSize();
}

void TControl::DensityChanged() {
  peer_->SetBounds({left_, top_, width_, height_});
  TakeFont();
}

void TControl::ColorSchemeChanged() {
  if (IsSystemColor(font_.Color)) {
    TakeFont();
  }
}

void TControl::RequestAdjustSize() {
  adjustPending_ = true;
  forms::detail::CoreOf(parent_).RequestLayout();
}

void TControl::AdjustPendingSize() {
  if (adjustPending_) {
    AdjustSize();
    adjustPending_ = false;
  }
}

void TControl::ScaleBy(int multiplier, int divisor) {
  using forms::detail::MulDiv;
  if (!parentFont_) {
    font_.Height = MulDiv(font_.Height, multiplier, divisor);
    ApplyFont();
  }
  // Right and bottom edges scale like positions, so that touching neighbours still touch.
  const int left = MulDiv(left_, multiplier, divisor);
  const int top = MulDiv(top_, multiplier, divisor);
  const int right = MulDiv(left_ + width_, multiplier, divisor);
  const int bottom = MulDiv(top_ + height_, multiplier, divisor);
  SetBounds(left, top, right - left, bottom - top);
  RequestAdjustSize();
}

bool TControl::SetPublishedProperty(std::string_view name, const TPropertyValue& value) {
  return PublishedProperties().Set(*this, name, value);
}

const forms::detail::TPropertyTable& TControl::PublishedProperties() const {
  return ControlProperties();
}

const forms::detail::TPropertyTable& TControl::ControlProperties() {
  using forms::detail::TPropertyTable;
  static const TPropertyTable table = [] {
    const auto bounds = [](const TControl& control) {
      return forms::detail::TRect{control.left_, control.top_, control.width_, control.height_};
    };
    TPropertyTable properties = forms::detail::AddTextProperties<TControl>(
        forms::detail::AddBoundsProperties<TControl>(TPropertyTable(), 0, bounds));
    return std::move(properties)
        .Add<TControl>("ParentFont", [](TControl& control, const TPropertyValue& value) {
          control.SetParentFont(value.AsBoolean());
        });
  }();
  return table;
}

bool TControl::SetPublishedEvent(std::string_view, TNotifyEvent) { return false; }
