#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "forms/Component.h"
#include "forms/Form.h"

namespace forms::detail {
class ApplicationPeer;
}

using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

// The program's application object: it owns the forms, runs the message
// loop and reports exceptions that escape event handlers.
class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Brings up the platform's windowing. Arguments to the process are not
  // looked at.
  void Initialize();

  // Creates a form owned by the application; the first one becomes the main
  // form. `reference` is set as soon as the form exists.
  template <class Form>
  void CreateForm(Form*& reference) {
    Initialize();
    auto form = std::make_unique<Form>(this);
    reference = form.get();
    AddForm(std::move(form));
  }

  [[nodiscard]] TForm* MainForm() const { return mainForm_; }

  // Shows the main form and dispatches messages until the main form closes
  // or Terminate is called. Then it destroys the forms and the platform's
  // application object and returns. Without a main form it returns at once,
  // after the same clean-up.
  void Run();
  void Terminate();
  [[nodiscard]] bool Terminated() const { return terminated_; }
  // Dispatches the messages waiting now, then returns.
  void ProcessMessages();

  [[nodiscard]] const std::string& Title() const { return title_; }

  // Called for an exception that escaped an event handler. If OnException is
  // set it decides; otherwise ShowException reports it.
  TExceptionEvent OnException;
  // To be called from inside a catch block.
  void HandleException(TObject* sender) noexcept;
  // The default report: a message box with the exception's message.
  void ShowException(const std::exception& exception);

  // For the forms layer.
  [[nodiscard]] forms::detail::ApplicationPeer& Peer();
  void DestroyForms() noexcept;

 private:
  void AddForm(std::unique_ptr<TForm> form);

  std::unique_ptr<forms::detail::ApplicationPeer> peer_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  std::string title_;
};

// The one application object of the program.
extern TApplication* const Application;
