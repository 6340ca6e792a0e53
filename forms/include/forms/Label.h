#pragma once

#include "forms/Control.h"

namespace forms::detail {
class LabelPeer;
}

// A line of static text. Its size follows its text in its own font, so it
// widens to the right as text is appended.
class TLabel : public TControl {
 public:
  explicit TLabel(TForm& parent);

 protected:
  void AdjustSize() override;

 private:
  forms::detail::LabelPeer* labelPeer_ = nullptr;  // owned as the control's peer
};
