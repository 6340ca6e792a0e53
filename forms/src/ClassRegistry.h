#pragma once

#include <memory>
#include <string_view>

class TControl;
class TForm;

namespace forms::detail {

// A control class that a form description may name. Each class registers
// itself in its own file, so that a new control edits no file of the core:
//
//   const forms::detail::TControlClass buttonClass("TButton", &MakeControl<TButton>);
//
// Registrations live for the whole program; no two name the same class.
class TControlClass {
 public:
  using TFactory = std::unique_ptr<TControl> (*)(TForm& form);

  TControlClass(std::string_view name, TFactory make) noexcept;
  TControlClass(const TControlClass&) = delete;
  TControlClass& operator=(const TControlClass&) = delete;
  ~TControlClass() = default;

 private:
  friend std::unique_ptr<TControl> CreateControl(std::string_view className, TForm& form);

  std::string_view name_;
  TFactory make_;
  // The classes are linked through their registrations, which need no
  // memory and exist before any form is read.
  const TControlClass* next_;
};

template <class Control>
std::unique_ptr<TControl> MakeControl(TForm& form) {
  return std::make_unique<Control>(form);
}

// A new control of the class named `className` on `form`, or nullptr for a
// name no class has registered.
[[nodiscard]] std::unique_ptr<TControl> CreateControl(std::string_view className, TForm& form);

}  // namespace forms::detail
