#pragma once
// The items and the largest count the market tests trade in.
#include <cstdint>
#include <limits>

#include "game/content/catalog.hpp"

namespace dm::client::testing_market {

inline constexpr std::uint64_t U64_MAX = std::numeric_limits<std::uint64_t>::max();
inline const game::ItemDef& LOGS = game::items::logs;
inline const game::ItemDef& COINS = game::items::coins;

}  // namespace dm::client::testing_market
