#pragma once
// A test program that links dm_test_counting_new counts the heap
// allocations it makes and their bytes; a test reads them around a frame.
#include <cstddef>

namespace dm::testing_alloc {

struct Allocations {
  std::size_t count = 0;
  std::size_t bytes = 0;
};

Allocations allocations_so_far();

// What `work` allocates.
template <class Work>
Allocations allocations_of(const Work& work) {
  const Allocations before = allocations_so_far();
  work();
  const Allocations after = allocations_so_far();
  return {after.count - before.count, after.bytes - before.bytes};
}

}  // namespace dm::testing_alloc
