/*
 * Replaces the global allocation and release operators with versions over malloc and free that
 * count as they go. The forms of new here pass through one helper, which adds to two process-wide
 * atomic totals before it allocates. Nothing resets the totals, so a caller takes a reading before
 * and after some work and subtracts.
 */
#include "support/counting_new/counting_new.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> count{0};
std::atomic<std::size_t> bytes{0};

// A request for 0 bytes asks malloc for 1 yet adds 0 to the byte total, so a null result means
// failure alone. Failed requests are counted too.
void* counted(std::size_t size) noexcept {
  count.fetch_add(1, std::memory_order_relaxed);
  bytes.fetch_add(size, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

dm::testing_alloc::Allocations dm::testing_alloc::allocations_so_far() {
  return {count.load(std::memory_order_relaxed), bytes.load(std::memory_order_relaxed)};
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (void* p = counted(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = counted(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
