/*
 * A label leaves measuring and painting its text to a LabelPeer: AttachPeer receives the peer, and
 * labelPeer_ keeps a plain pointer to it for the calls a ControlPeer lacks.
 */
#include "forms/Label.h"

#include "FormCore.h"
#include "Peers.h"
#include "PropertyTable.h"
#include "forms/Form.h"
#include "forms/FormDescription.h"

TLabel::TLabel(TForm& parent) : TControl(parent) {
  std::unique_ptr<forms::detail::LabelPeer> peer =
      forms::detail::CoreOf(parent).Peer().CreateLabel();
  // Taken before the move below, which leaves peer empty.
  labelPeer_ = peer.get();
  AttachPeer(std::move(peer));
}

void TLabel::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  RequestAdjustSize();
}

void TLabel::AdjustSize() {
  // Measured even when the label's size is fixed: it paints what was measured.
  const forms::detail::TSize size = labelPeer_->MeasureText();
  if (autoSize_) {
    // Left and Top are passed back unchanged, so the label grows to the right and down.
    SetBounds(Left(), Top(), size.Width, size.Height);
  }
}

void TLabel::ShowAppended(std::string_view appended) { labelPeer_->AppendText(appended); }

const forms::detail::TPropertyTable& TLabel::PublishedProperties() const {
  static const forms::detail::TPropertyTable table =
      forms::detail::TPropertyTable(&ControlProperties())
          .Add<TLabel>("AutoSize", [](TLabel& label, const TPropertyValue& value) {
            label.SetAutoSize(value.AsBoolean());
          });
  return table;
}
