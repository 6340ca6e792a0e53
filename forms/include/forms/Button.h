#pragma once

#include "forms/Control.h"

namespace forms::detail {
class ButtonPeer;
}

// A push button. A mouse click, Space or Enter while it has the focus, and a
// test all press it through Click().
class TButton : public TControl {
 public:
  explicit TButton(TForm& parent);

  // Runs OnClick, if bound, and lays the form out once it is over. Exceptions
  // reach the caller; those of user input, the application's report.
  virtual void Click();

  TNotifyEvent OnClick;

  [[nodiscard]] bool CanFocus() const override { return true; }
  [[nodiscard]] int TabOrder() const override { return tabOrder_; }
  void SetTabOrder(int tabOrder) { tabOrder_ = tabOrder; }

  [[nodiscard]] bool Focused() const override;
  void SetFocus() override;

  bool SetPublishedEvent(std::string_view name, TNotifyEvent handler) override;

 protected:
  [[nodiscard]] const forms::detail::TPropertyTable& PublishedProperties() const override;

 private:
  forms::detail::ButtonPeer* buttonPeer_ = nullptr;  // owned as the control's peer
  int tabOrder_ = 0;
};
