#pragma once
// Stand-ins that draw nothing until the item pictures and the stack amount
// label land; swap this include for theirs then.
#include <cstdint>

#include "game/content/defs.hpp"
#include "shapes/list.hpp"

namespace dm::client {

inline void draw_item(const game::ItemDef* /*item*/, std::uint64_t /*count*/, float /*cx*/, float /*cy*/,
                      float /*size*/) {}

inline void draw_stack_amount(const shapes::Rect& /*cell*/, std::uint64_t /*count*/) {}

}  // namespace dm::client
