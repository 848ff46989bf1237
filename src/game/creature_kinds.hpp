#pragma once
// The nineteen creature kinds, matched from a monster's key. The art draws by
// kind and the session picks a missile by it, so the table sits below both.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dm::game {

using CreatureKind = std::uint8_t;
inline constexpr CreatureKind NO_CREATURE_KIND = 19;
inline constexpr std::size_t CREATURE_KIND_COUNT = 19;

// 0..18 for a known key (whole text, case-sensitive), else NO_CREATURE_KIND.
CreatureKind creature_kind_by_name(std::string_view key);

}  // namespace dm::game
