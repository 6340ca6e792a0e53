#include "forms/Label.h"

#include "FormCore.h"
#include "Peers.h"
#include "forms/Form.h"

TLabel::TLabel(TForm& parent) : TControl(parent) {
  std::unique_ptr<forms::detail::LabelPeer> peer =
      forms::detail::CoreOf(parent).Peer().CreateLabel();
  labelPeer_ = peer.get();
  AttachPeer(std::move(peer));
}

void TLabel::AdjustSize() {
  const forms::detail::TSize size = labelPeer_->MeasureText();
  SetBounds(Left(), Top(), size.Width, size.Height);
}
