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
  ~TApplication() override;

  // Brings up the platform's windowing; the process's arguments are ignored.
  void Initialize();

  // Creates a form owned by the application; the first becomes the main
  // form, and `reference` is set as soon as it exists. A failure before the
  // loop runs (a damaged or missing description, say) leaves nothing to
  // show: it is reported and the program exits with code 1. Inside the loop
  // it reaches the caller.
  template <class Form>
  void CreateForm(Form*& reference) {
    try {
      Initialize();
      auto form = std::make_unique<Form>(this);
      reference = form.get();
      AddForm(std::move(form));
    } catch (...) {
      CreateFormFailed();
    }
  }

  [[nodiscard]] TForm* MainForm() const { return mainForm_; }

  // Shows the main form and dispatches messages until the main form closes
  // or Terminate is called. Then it shuts the application down and returns.
  void Run();
  // Destroys the forms and closes the platform's windowing, which must not
  // outlive main (Qt's crashes after its own globals); Initialize reopens it.
  void Shutdown() noexcept;
  void Terminate();
  [[nodiscard]] bool Terminated() const { return terminated_; }
  // Dispatches the messages waiting now, then returns.
  void ProcessMessages();

  [[nodiscard]] const std::string& Title() const { return title_; }

  // Called for an exception that escaped an event handler. If OnException is
  // set it decides; otherwise ShowException reports it.
  TExceptionEvent OnException;
  // From inside a catch block. A report that fails in turn (out of memory,
  // say) falls back to one made without allocating; the program goes on.
  void HandleException(TObject* sender) noexcept;
  // The default report: a message box with the exception's message.
  void ShowException(const std::exception& exception);

  // For the forms layer.
  [[nodiscard]] forms::detail::ApplicationPeer& Peer();
  // For the tests that watch what the core asks of the back end: `peer`
  // replaces the one in use, which is handed back (made first if need be).
  std::unique_ptr<forms::detail::ApplicationPeer> ReplacePeer(
      std::unique_ptr<forms::detail::ApplicationPeer> peer);
  void DestroyForms() noexcept;

 private:
  void AddForm(std::unique_ptr<TForm> form);
  void CreateFormFailed();

  std::unique_ptr<forms::detail::ApplicationPeer> peer_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  bool running_ = false;
  std::string title_;
};

// The one application object of the program.
extern TApplication* const Application;
