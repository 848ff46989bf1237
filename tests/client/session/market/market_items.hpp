#pragma once
// The items and the largest count the market tests trade in.
#include "base/numeric.hpp"
#include "game/content/catalog.hpp"

namespace dm::client::testing_market {

using base::U64_MAX;
inline const game::ItemDef& LOGS = game::items::logs;
inline const game::ItemDef& COINS = game::items::coins;

}  // namespace dm::client::testing_market
