#pragma once
// The map's search field takes the frame's typed keys while it has the
// keyboard.
#include <cstdint>
#include <span>

#include "client/session/mirror/sketches.hpp"

namespace dm::client {

void type_into_search_field(MapSketches& map, std::span<const std::uint32_t> keys);

}  // namespace dm::client
