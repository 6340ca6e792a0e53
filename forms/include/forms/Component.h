#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// A named object in an ownership chain: it destroys what it Owns, newest first, as it goes.
class TComponent : public TObject {
 public:
  ~TComponent() override;

  [[nodiscard]] const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  template <class Component>
  Component& Own(std::unique_ptr<Component> component) {
    Component& owned = *component;
    components_.push_back(std::move(component));
    return owned;
  }

  [[nodiscard]] TComponent* FindComponent(std::string_view name) const;

 protected:
  // Destroys the owned components now. A derived class whose members the
  // components depend on calls this from its own destructor.
  void DestroyComponents() noexcept;

 private:
  std::string name_;
  std::vector<std::unique_ptr<TComponent>> components_;
};
