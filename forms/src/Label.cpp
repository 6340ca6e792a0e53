#include "forms/Label.h"

#include "Peers.h"
#include "forms/Form.h"
#include "forms/FormDescription.h"

TLabel::TLabel(TForm& parent) : TControl(parent) { AttachPeer(parent.Peer().CreateLabel(*this)); }

void TLabel::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  AdjustSize();
}

void TLabel::AdjustSize() {
  // While the description is read, the font may still change after the
  // caption; Loaded fits the label once everything is known.
  if (!autoSize_ || Loading()) {
    return;
  }
  const forms::detail::TSize size = Peer().MeasureText(Caption());
  SetBounds(Left(), Top(), size.Width, size.Height);
}

bool TLabel::SetPublishedProperty(std::string_view name, const TPropertyValue& value) {
  if (name == "AutoSize") {
    SetAutoSize(value.AsBoolean());
    return true;
  }
  return TControl::SetPublishedProperty(name, value);
}
