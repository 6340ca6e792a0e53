#include "InjectedFailure.h"

#include <cstdlib>
#include <new>

namespace injection {
namespace {

std::atomic<long> countdown{-1};
std::atomic<std::size_t> minimum{0};

void* Allocate(std::size_t size) {
  if (size >= minimum.load() && countdown.load() >= 0 && countdown.fetch_sub(1) == 0) {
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
