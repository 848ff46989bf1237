#pragma once
// A benchmark program that links counting_new.cpp counts every heap
// allocation it makes; a benchmark reads the count before and after a call.
#include <cstddef>

namespace dm::bench {

std::size_t allocations_so_far();

}  // namespace dm::bench
