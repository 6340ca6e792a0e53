#include "Layout.h"

#include "FormCore.h"

namespace forms::detail {

void TLayoutQueue::Add(TFormCore& form) noexcept {
  if (!form.layoutQueued_) {
    form.layoutQueued_ = true;
    form.nextQueued_ = head_;
    head_ = &form;
  }
}

void TLayoutQueue::Remove(TFormCore& form) noexcept {
  for (TFormCore** link = &head_; *link != nullptr; link = &(*link)->nextQueued_) {
    if (*link == &form) {
      *link = form.nextQueued_;
      break;
    }
  }
  form.nextQueued_ = nullptr;
  form.layoutQueued_ = false;
}

void TLayoutQueue::LayOutQueuedForms() {
  while (head_ != nullptr) {
    TFormCore& form = *head_;
    // Out of the queue first: a layout that fails is asked for again by
    // whatever changes next, and a form's layout never waits on another's.
    Remove(form);
    form.LayOut();
  }
}

TLayoutDeferral::~TLayoutDeferral() noexcept(false) {
  --depth_;
  if (depth_ == 0 && std::uncaught_exceptions() <= uncaught_) {
    TLayoutQueue::LayOutQueuedForms();
  }
}

}  // namespace forms::detail
