#pragma once
// The nineteen creature kinds the art draws, matched from a monster's key.
#include <cstdint>
#include <string_view>

namespace dm::client {

using CreatureKind = std::uint8_t;
inline constexpr CreatureKind NO_CREATURE_KIND = 19;

// 0..18 for a known key (whole text, case-sensitive), else NO_CREATURE_KIND.
CreatureKind creature_kind_by_name(std::string_view key);

}  // namespace dm::client
