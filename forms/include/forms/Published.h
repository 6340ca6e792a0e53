#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Component.h"

// What a form class publishes to its description: the fields that receive
// the controls the description creates, and the methods its events name.
// Declared once per form class, as a static table:
//
//   static const TPublished<TForm1> published =
//       TPublished<TForm1>("TForm1")
//           .Field("btn1", &TForm1::btn1)
//           .Method("btn1Click", &TForm1::btn1Click);
template <class Form>
class TPublished {
 public:
  explicit TPublished(std::string className) : className_(std::move(className)) {}

  // `member` receives the component of this name; a component of another
  // class is refused.
  template <class Component>
  using Member = Component* Form::*;

  template <class Component>
  TPublished&& Field(std::string name, Member<Component> member) && {
    fields_.push_back({std::move(name), [member](Form& form, TComponent& component) {
                         auto* typed = dynamic_cast<Component*>(&component);
                         if (typed == nullptr) {
                           return false;
                         }
                         form.*member = typed;
                         return true;
                       }});
    return std::move(*this);
  }

  TPublished&& Method(std::string name, void (Form::*method)(TObject*)) && {
    methods_.push_back({std::move(name), method});
    return std::move(*this);
  }

  [[nodiscard]] const std::string& ClassName() const { return className_; }

  struct TField {
    std::string Name;
    std::function<bool(Form&, TComponent&)> Assign;
  };
  struct TMethod {
    std::string Name;
    void (Form::*Method)(TObject*);
  };
  [[nodiscard]] const std::vector<TField>& Fields() const { return fields_; }
  [[nodiscard]] const std::vector<TMethod>& Methods() const { return methods_; }

 private:
  std::string className_;
  std::vector<TField> fields_;
  std::vector<TMethod> methods_;
};

// The published table of one form instance, without its type.
class TPublishedBinding {
 public:
  template <class Form>
  TPublishedBinding(Form& form, const TPublished<Form>& published)
      : className_(published.ClassName()) {
    for (const auto& field : published.Fields()) {
      fields_.push_back({field.Name, [&form, &field](TComponent& component) {
                           return field.Assign(form, component);
                         }});
    }
    for (const auto& method : published.Methods()) {
      methods_.push_back(
          {method.Name, [&form, m = method.Method](TObject* sender) { (form.*m)(sender); }});
    }
  }

  struct TField {
    std::string Name;
    std::function<bool(TComponent&)> Assign;  // false: the component's class does not fit
  };
  struct TMethod {
    std::string Name;
    TNotifyEvent Handler;
  };

  [[nodiscard]] const std::string& ClassName() const { return className_; }
  [[nodiscard]] const TField* FindField(std::string_view name) const;
  [[nodiscard]] const TMethod* FindMethod(std::string_view name) const;
  [[nodiscard]] const std::vector<TField>& Fields() const { return fields_; }

 private:
  std::string className_;
  std::vector<TField> fields_;
  std::vector<TMethod> methods_;
};
