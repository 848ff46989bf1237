#pragma once
// A stand-in that draws nothing until the stack amount label lands; swap
// this include for its header then.
#include <cstdint>

#include "shapes/list.hpp"

namespace dm::client {

inline void draw_stack_amount(const shapes::Rect& /*cell*/, std::uint64_t /*count*/) {}

}  // namespace dm::client
