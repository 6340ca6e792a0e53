/*
 * Connects a button to its peer and its click handler. Focus calls go straight to the peer that
 * the form's window made, while a form description sets TabOrder and OnClick by name.
 */
#include "forms/Button.h"

#include "FormCore.h"
#include "Layout.h"
#include "Peers.h"
#include "PropertyTable.h"
#include "forms/Form.h"
#include "forms/FormDescription.h"

TButton::TButton(TForm& parent) : TControl(parent) {
  std::unique_ptr<forms::detail::ButtonPeer> peer =
      forms::detail::CoreOf(parent).Peer().CreateButton(*this);
  // The typed pointer is taken before ownership moves to the base class; it stays usable as long
  // as the base holds that peer.
  buttonPeer_ = peer.get();
  AttachPeer(std::move(peer));
}

void TButton::Click() {
  // Layouts that the handler asks for wait for the end of the click.
  const forms::detail::TLayoutDeferral deferral;
  if (OnClick) {
    OnClick(this);
  }
}

bool TButton::Focused() const { return buttonPeer_->Focused(); }

void TButton::SetFocus() { buttonPeer_->SetFocus(); }

const forms::detail::TPropertyTable& TButton::PublishedProperties() const {
  static const forms::detail::TPropertyTable table =
      forms::detail::TPropertyTable(&ControlProperties())
          .Add<TButton>("TabOrder", [](TButton& button, const TPropertyValue& value) {
            const int tabOrder = value.AsInteger();
            if (tabOrder < 0) {
              throw EPropertyValueError("a tab order must not be negative");
            }
            button.SetTabOrder(tabOrder);
          });
  return table;
}

bool TButton::SetPublishedEvent(std::string_view name, TNotifyEvent handler) {
  if (name == "OnClick") {
    OnClick = std::move(handler);
    return true;
  }
  return false;
}
