#pragma once
// The session thread's copies of what the server has sent: view, pack, bank,
// ground items in sight, the market book being looked at, the player's own
// orders and the quotes of watched items. A snapshot sets a copy; deltas then
// change it. Every message becomes one event, and every delta becomes the
// snapshot event that carries the whole new copy, so the user interface only
// ever sees whole snapshots.
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/siphash.hpp"
#include "protocol/link/link_failure.hpp"
#include "protocol/messages/market_answer.hpp"
#include "protocol/messages/server_event.hpp"
#include "protocol/messages/server_message.hpp"

namespace dm::protocol {

struct LinkCopies {
  std::optional<View> view;
  std::optional<ItemSlots> pack;
  std::optional<std::vector<std::vector<game::ItemStack>>> bank;
  std::optional<std::vector<GroundItem>> ground;
  std::optional<MarketBook> book;
  std::optional<std::vector<MyOrder>> my_orders;
  // Keyed by the item's key text; fresh hash keys whenever the map is made.
  base::HashMap<std::string_view, Quote> quotes;
};

// Checks `message` against `copies` without changing them and gives the one
// event it stands for, or the rule it broke.
[[nodiscard]] std::expected<ServerEvent, LinkFailure> apply_to_link(const LinkCopies& copies,
                                                                    ServerMessage message);

// Stores into `copies` what `event` carries; events that carry no copy store
// nothing.
void remember_event(LinkCopies& copies, const ServerEvent& event);

}  // namespace dm::protocol
