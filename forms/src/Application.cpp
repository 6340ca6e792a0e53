#include "forms/Application.h"

#include <new>
#include <stdexcept>

#include "Layout.h"
#include "Peers.h"

namespace {
TApplication instance;
}  // namespace

TApplication* const Application = &instance;

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() { Shutdown(); }

void TApplication::Shutdown() noexcept {
  DestroyForms();
  peer_.reset();
}

void TApplication::Initialize() {
  if (!peer_) {
    peer_ = forms::detail::CreateApplicationPeer();
    title_ = peer_->ProgramName();
    terminated_ = false;
  }
}

forms::detail::ApplicationPeer& TApplication::Peer() {
  Initialize();
  return *peer_;
}

void TApplication::AddForm(std::unique_ptr<TForm> form) {
  TForm& added = Own(std::move(form));
  if (mainForm_ == nullptr) {
    mainForm_ = &added;
  }
}

void TApplication::Run() {
  Initialize();
  if (mainForm_ != nullptr && !terminated_) {
    mainForm_->Show();
    if (!terminated_) {
      peer_->RunLoop();
    }
  }
  // The platform's application object ends with the loop, while the program
  // is still in main: Qt's crashes if it is destroyed only at static
  // destruction, after the toolkit's own globals have gone.
  Shutdown();
}

void TApplication::Terminate() {
  terminated_ = true;
  if (peer_) {
    peer_->Quit();
  }
}

void TApplication::ProcessMessages() { Peer().ProcessMessages(); }

void TApplication::DestroyForms() noexcept {
  mainForm_ = nullptr;
  DestroyComponents();
}

void TApplication::HandleException(TObject* sender) noexcept {
  // A report that itself fails has nobody left to tell: noexcept ends the
  // program then rather than let the failure unwind through the toolkit.
  const auto report = [&](const std::exception& exception) {
    if (OnException) {
      OnException(sender, exception);
    } else {
      ShowException(exception);
    }
  };
  try {
    throw;
  } catch (const std::exception& exception) {
    report(exception);
  } catch (...) {
    report(std::runtime_error("An exception of unknown type was raised."));
  }
}

void TApplication::ShowException(const std::exception& exception) {
  // std::bad_alloc's own text names a C++ type, which tells a user nothing.
  const bool outOfMemory = dynamic_cast<const std::bad_alloc*>(&exception) != nullptr;
  Peer().ShowErrorBox(title_, outOfMemory ? "Out of memory." : exception.what());
}

namespace forms::detail {

void DispatchEvent(TObject* sender, const std::function<void()>& handler) noexcept {
  std::exception_ptr failure;
  try {
    // The event's changes are laid out once, when it is over.
    const TLayoutDeferral deferral;
    handler();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) {
    return;
  }
  // What the handler changed before it failed is laid out before the report
  // shows; should that fail as well, the handler's failure is the one told.
  if (!TLayoutDeferral::Active()) {
    try {
      TForm::LayOutPending();
    } catch (...) {
    }
  }
  try {
    std::rethrow_exception(failure);
  } catch (...) {
    Application->HandleException(sender);
  }
}

}  // namespace forms::detail
