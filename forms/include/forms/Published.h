#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/Component.h"

// What a form class publishes to its description, its type erased: the
// fields that receive its controls and the methods its events name.
struct TPublishedClass {
  struct TField {
    std::string Name;
    // False: the component's class does not fit the field.
    std::function<bool(TObject& form, TComponent& component)> Assign;
  };
  struct TMethod {
    std::string Name;
    std::function<void(TObject& form, TObject* sender)> Call;
  };

  std::string ClassName;
  std::vector<TField> Fields;
  std::vector<TMethod> Methods;
};

// Declared once per form class, as a static table that its forms read (a form
// of another class throws std::bad_cast):
//
//   static const TPublished<TForm1> published =
//       TPublished<TForm1>("TForm1")
//           .Field("btn1", &TForm1::btn1)
//           .Method("btn1Click", &TForm1::btn1Click);
template <class Form>
class TPublished : public TPublishedClass {
 public:
  explicit TPublished(std::string className) : TPublishedClass{std::move(className), {}, {}} {}

  // (Named, so that clang-format 14 and 19 lay it out alike.)
  template <class Component>
  using Member = Component* Form::*;

  // `member` receives the component of this name if it is a Component.
  template <class Component>
  TPublished&& Field(std::string name, Member<Component> member) && {
    Fields.push_back({std::move(name), [member](TObject& form, TComponent& component) {
                        auto* typed = dynamic_cast<Component*>(&component);
                        if (typed != nullptr) {
                          dynamic_cast<Form&>(form).*member = typed;
                        }
                        return typed != nullptr;
                      }});
    return std::move(*this);
  }

  TPublished&& Method(std::string name, void (Form::*method)(TObject*)) && {
    Methods.push_back({std::move(name), [method](TObject& form, TObject* sender) {
                         (dynamic_cast<Form&>(form).*method)(sender);
                       }});
    return std::move(*this);
  }
};
