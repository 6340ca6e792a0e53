#pragma once

// Makes the program run out of memory on purpose. A program that links
// InjectedFailure.cpp has its global operator new replaced, so it is a test
// program of its own.

#include <atomic>
#include <cstddef>

namespace injection {

// Whether the armed failure has happened.
extern std::atomic<bool> injected;

// While it lives, the allocation numbered `at` (from 0) among those of at
// least `bytes` bytes that the thread making it does fails with
// std::bad_alloc.
class InjectedFailure {
 public:
  InjectedFailure(long at, std::size_t bytes);
  InjectedFailure(const InjectedFailure&) = delete;
  InjectedFailure& operator=(const InjectedFailure&) = delete;
  ~InjectedFailure();
};

}  // namespace injection
