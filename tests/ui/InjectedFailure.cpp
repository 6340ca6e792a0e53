#include "InjectedFailure.h"

#include <cstdlib>
#include <new>
#include <thread>

namespace injection {
namespace {

std::atomic<long> countdown{-1};
std::atomic<std::size_t> minimum{0};
// Only the thread that armed the failure meets it: the toolkit's threads
// and the tests' watchers allocate as they please.
std::atomic<std::thread::id> armedThread;

void* Allocate(std::size_t size) {
  if (size >= minimum.load() && countdown.load() >= 0 &&
      std::this_thread::get_id() == armedThread.load() && countdown.fetch_sub(1) == 0) {
    injected = true;
    throw std::bad_alloc();
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc();
}

}  // namespace

std::atomic<bool> injected{false};

InjectedFailure::InjectedFailure(long at, std::size_t bytes) {
  injected = false;
  minimum = bytes;
  armedThread = std::this_thread::get_id();
  countdown = at;
}

InjectedFailure::~InjectedFailure() { countdown = -1; }

}  // namespace injection

void* operator new(std::size_t size) { return injection::Allocate(size); }
void* operator new[](std::size_t size) { return injection::Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
// The nothrow forms as well, as libstdc++'s own call the forms above:
// AddressSanitizer would otherwise put its own in their place, and what they
// allocate (libstdc++ 14's temporary buffers) reaches the delete above.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return injection::Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
  return operator new(size, nothrow);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
