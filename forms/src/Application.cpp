#include "forms/Application.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>
#include <utility>

#include "EventDelivery.h"
#include "Layout.h"
#include "Peers.h"

namespace {

// Never destroyed: Run and Shutdown close the windowing while main runs. A
// process ended from inside the loop (Qt's X11 platform calls exit when the
// display goes away) would crash tearing windows down during exit, against
// a dead connection and after the toolkit's globals.
alignas(TApplication) unsigned char applicationStorage[sizeof(TApplication)];

// Made at start, so that reporting an exception of unknown type needs no memory.
const std::runtime_error unknownException("An exception of unknown type was raised.");

// The text a report shows for `exception`. Allocates nothing.
const char* MessageOf(const std::exception& exception) {
  // std::bad_alloc's own text names a C++ type, which tells a user nothing.
  return dynamic_cast<const std::bad_alloc*>(&exception) != nullptr ? "Out of memory."
                                                                    : exception.what();
}

// The events being delivered now, and the first failure among them, with
// its sender, that waits for the outermost delivery to end.
int eventDepth = 0;
std::exception_ptr pendingFailure;
TObject* pendingSender = nullptr;

}  // namespace

TApplication* const Application = new (applicationStorage) TApplication;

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

std::unique_ptr<forms::detail::ApplicationPeer> TApplication::ReplacePeer(
    std::unique_ptr<forms::detail::ApplicationPeer> peer) {
  Initialize();
  return std::exchange(peer_, std::move(peer));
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
      running_ = true;
      peer_->RunLoop();
      running_ = false;
    }
  }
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
  const auto report = [&](const std::exception& exception) noexcept {
    try {
      if (OnException) {
        OnException(sender, exception);
      } else {
        ShowException(exception);
      }
    } catch (...) {
      // The report failed in turn, most likely for want of memory; the
      // title and the message already exist.
      if (peer_) {
        peer_->ShowErrorWithoutAllocating(title_.c_str(), MessageOf(exception));
      } else {
        std::fprintf(stderr, "%s: %s\n", title_.c_str(), MessageOf(exception));
      }
    }
  };
  try {
    throw;
  } catch (const std::exception& exception) {
    report(exception);
  } catch (...) {
    report(unknownException);
  }
}

void TApplication::ShowException(const std::exception& exception) {
  Peer().ShowErrorBox(title_, MessageOf(exception));
}

void TApplication::CreateFormFailed() {
  if (running_) {
    throw;
  }
  HandleException(this);
  Shutdown();
  std::exit(EXIT_FAILURE);
}

namespace forms::detail {

TEventGuard::TEventGuard() noexcept { ++eventDepth; }

TEventGuard::~TEventGuard() {
  if (eventDepth > 1 || !pendingFailure) {
    --eventDepth;
    return;
  }
  // Still inside the delivery: a failure of this layout, or of an event it
  // causes, is not told over the first.
  if (!TLayoutDeferral::Active()) {
    try {
      TLayoutQueue::LayOutQueuedForms();
    } catch (...) {
    }
  }
  --eventDepth;
  const std::exception_ptr failure = std::exchange(pendingFailure, nullptr);
  TObject* const sender = std::exchange(pendingSender, nullptr);
  try {
    std::rethrow_exception(failure);
  } catch (...) {
    Application->HandleException(sender != nullptr ? sender : Application);
  }
}

void TEventGuard::Failed(TObject* sender) noexcept {
  if (!pendingFailure) {
    pendingFailure = std::current_exception();
    pendingSender = sender;
  }
}

void DispatchEvent(TObject* sender, const std::function<void()>& handler) noexcept {
  TEventGuard guard;
  try {
    const TLayoutDeferral deferral;
    handler();
  } catch (...) {
    guard.Failed(sender);
  }
}

}  // namespace forms::detail
