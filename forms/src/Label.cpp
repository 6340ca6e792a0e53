#include "forms/Label.h"

#include "Peers.h"
#include "PropertyTable.h"
#include "forms/Form.h"
#include "forms/FormDescription.h"

TLabel::TLabel(TForm& parent) : TControl(parent) { AttachPeer(parent.Peer().CreateLabel()); }

void TLabel::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  RequestAdjustSize();
}

void TLabel::AdjustSize() {
  // Measured whether or not the label fits itself to it: the label paints
  // what was measured.
  const forms::detail::TSize size = Peer().MeasureText();
  if (autoSize_) {
    SetBounds(Left(), Top(), size.Width, size.Height);
  }
}

const forms::detail::TPropertyTable& TLabel::PublishedProperties() const {
  static const forms::detail::TPropertyTable table =
      forms::detail::TPropertyTable(&ControlProperties())
          .Add<TLabel>("AutoSize", [](TLabel& label, const TPropertyValue& value) {
            label.SetAutoSize(value.AsBoolean());
          });
  return table;
}
