#pragma once

#include <windows.h>

#include "EventDelivery.h"

namespace forms::win32 {

// Every window procedure of the layer handles its message through the
// event guard, so that no exception unwinds into Windows: a failure goes to
// the application's report once the outermost message is handled, and
// Windows is answered 0.
template <class Handle>
LRESULT GuardedMessage(const Handle& handle) noexcept {
  return forms::detail::GuardedDelivery(handle, LRESULT{0});
}

}  // namespace forms::win32
