/*
 * Turns a parsed description into a form's live controls. BindDescription checks the class, sets
 * the form's name and properties, then takes each child in turn: creates it, hands it to the form,
 * assigns its published field, and sets its properties and events. The first problem throws
 * EFormDescriptionError with its position; what was bound before it is not undone here.
 */
#include "FormReader.h"

#include <algorithm>
#include <memory>
#include <string>

#include "forms/Button.h"
#include "forms/Form.h"
#include "forms/FormDescription.h"
#include "forms/Label.h"
#include "forms/Published.h"

namespace forms::detail {

namespace {

// Null for a class it does not know, which BindDescription reports; a new kind of control needs a
// branch here.
std::unique_ptr<TControl> CreateControl(std::string_view className, TForm& form) {
  if (className == "TLabel") {
    return std::make_unique<TLabel>(form);
  }
  if (className == "TButton") {
    return std::make_unique<TButton>(form);
  }
  return nullptr;
}

}  // namespace

std::string DescriptionResourceName(std::string_view className) {
  std::string resource(className);
  std::transform(resource.begin(), resource.end(), resource.begin(), [](char c) {
    // 'm' is 12 past 'a' and becomes 'A' + 12, 'M'; digits and other characters outside a to z
    // pass unchanged.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return resource;
}

void BindDescription(TForm& form, const TObjectDescription& root, std::string_view source,
                     const TPublishedClass& published) {
  const auto fail = [&](TSourcePosition position, const std::string& problem) {
    throw EFormDescriptionError(source, position, problem);
  };

  // Sets one property through `set`, which answers false for a name it does
  // not know; a value that does not suit is reported where the value stands.
  const auto apply = [&](const TPropertyAssignment& property, std::string_view kind,
                         std::string_view className, const auto& set) {
    try {
      if (!set()) {
        fail(property.Position, std::string("unknown ") + std::string(kind) + " '" + property.Name +
                                    "' of " + std::string(className));
      }
    } catch (const EPropertyValueError& error) {
      fail(property.Value.Position, property.Name + ": " + error.what());
    }
  };

  if (root.ClassName != published.ClassName) {
    fail(root.Position, "the description is of class '" + root.ClassName +
                            "', the form of class '" + published.ClassName + "'");
  }
  form.SetName(root.Name);
  for (const TPropertyAssignment& property : root.Properties) {
    apply(property, "property", root.ClassName,
          [&] { return form.SetPublishedProperty(property.Name, property.Value); });
  }

  for (const TObjectDescription& child : root.Children) {
    // Checked before the child is created, against the form's own name too, since names tie
    // components to published fields.
    if (child.Name == form.Name() || form.FindComponent(child.Name) != nullptr) {
      fail(child.Position, "a second component named '" + child.Name + "'");
    }
    std::unique_ptr<TControl> created = CreateControl(child.ClassName, form);
    if (!created) {
      fail(child.Position, "unknown class '" + child.ClassName + "'");
    }
    created->SetName(child.Name);
    // The form holds the control from here on; the reference serves the rest of this round.
    TControl& control = form.Own(std::move(created));

    const auto field =
        std::ranges::find(published.Fields, child.Name, &TPublishedClass::TField::Name);
    if (field == published.Fields.end()) {
      fail(child.Position, "no published field '" + child.Name + "' in " + published.ClassName);
    }
    if (!field->Assign(form, control)) {
      fail(child.Position, "the published field '" + child.Name + "' of " + published.ClassName +
                               " does not hold a " + child.ClassName);
    }

    for (const TPropertyAssignment& property : child.Properties) {
      // The prefix alone decides: a name such as OnClick is looked up as an event, any other as a
      // property.
      if (!property.Name.starts_with("On")) {
        apply(property, "property", child.ClassName,
              [&] { return control.SetPublishedProperty(property.Name, property.Value); });
        continue;
      }
      apply(property, "event", child.ClassName, [&] {
        // An EPropertyValueError thrown here reaches apply, which reports it at the value's
        // position.
        const std::string& handlerName = property.Value.AsIdentifier();
        const auto method =
            std::ranges::find(published.Methods, handlerName, &TPublishedClass::TMethod::Name);
        if (method == published.Methods.end()) {
          fail(property.Value.Position,
               "no published method '" + handlerName + "' in " + published.ClassName);
        }
        // The handler outlives this call, so it keeps its own copy of Call; the form is held by
        // reference and must live as long as the handler can run.
        return control.SetPublishedEvent(
            property.Name, [&form, call = method->Call](TObject* sender) { call(form, sender); });
      });
    }
  }

  // The loop above requires a field for each child; this requires a component for each field. With
  // fields Label1 and Button1 and a description of Label1 alone, Button1 is reported, at the
  // root's position.
  for (const TPublishedClass::TField& field : published.Fields) {
    if (form.FindComponent(field.Name) == nullptr) {
      fail(root.Position, "the published field '" + field.Name + "' of " + published.ClassName +
                              " has no component");
    }
  }
}

}  // namespace forms::detail
