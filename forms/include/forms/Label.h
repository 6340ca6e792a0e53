#pragma once

#include "forms/Control.h"

namespace forms::detail {
class LabelPeer;
}

// A line of static text. With AutoSize on (the default) its size follows its
// text in its own font, so it widens to the right as text is appended.
class TLabel : public TControl {
 public:
  explicit TLabel(TForm& parent);

  void SetAutoSize(bool autoSize);

 protected:
  [[nodiscard]] const forms::detail::TPropertyTable& PublishedProperties() const override;
  void AdjustSize() override;
  void ShowAppended(std::string_view appended) override;

 private:
  forms::detail::LabelPeer* labelPeer_ = nullptr;  // owned as the control's peer
  bool autoSize_ = true;
};
