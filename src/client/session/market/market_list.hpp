#pragma once
// The market's browse list of tradable items, built afresh whenever asked so
// that the live quotes, the layout, the input pass and the drawing see the same one.
#include <vector>

#include "client/session/session_state.hpp"
#include "game/content/defs.hpp"

namespace dm::client {

// Whether a catalogue item belongs in the browse list: never the coins or a
// bound item; in the market's category; its name holds the search text,
// both in full lower case.
bool filter_market_items(const MarketSession& market, const game::ItemDef& item);

// The catalogue's items that pass, in catalogue order.
std::vector<const game::ItemDef*> market_item_list(const MarketSession& market);

// The same list, kept per thread and made again only when the category or
// the search text differs from the last call's: a frame asks for it several
// times, and each making matches every name.
const std::vector<const game::ItemDef*>& kept_market_item_list(const MarketSession& market);

}  // namespace dm::client
