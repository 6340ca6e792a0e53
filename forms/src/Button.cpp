#include "forms/Button.h"

#include "Peers.h"
#include "forms/Form.h"
#include "forms/FormDescription.h"

TButton::TButton(TForm& parent) : TControl(parent) {
  AttachPeer(parent.Peer().CreateButton(*this));
}

void TButton::Click() {
  if (OnClick) {
    OnClick(this);
  }
}

bool TButton::Focused() const { return Peer().Focused(); }

void TButton::SetFocus() { Peer().SetFocus(); }

bool TButton::SetPublishedProperty(std::string_view name, const TPropertyValue& value) {
  if (name == "TabOrder") {
    const int tabOrder = value.AsInteger();
    if (tabOrder < 0) {
      throw EPropertyValueError("a tab order must not be negative");
    }
    SetTabOrder(tabOrder);
    return true;
  }
  return TControl::SetPublishedProperty(name, value);
}

bool TButton::SetPublishedEvent(std::string_view name, TNotifyEvent handler) {
  if (name == "OnClick") {
    OnClick = std::move(handler);
    return true;
  }
  return false;
}
