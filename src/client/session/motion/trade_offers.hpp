#pragma once
// The offers of the sell window (a buying person's offer, kept on the
// client) and the trade window (another player's, kept by the server and
// changed by queued trade steps): the operations on them, the player's own
// trade offer with the queued steps applied, the lines of the other side's
// offer with what changed, and the buyer's prices. The trade window wins
// while both are open. Bound items are never offered.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "client/session/session_state.hpp"
#include "game/content/defs.hpp"
#include "protocol/messages/server_event.hpp"

namespace dm::client {

// Offers up to `count` of the item, at most what the pack holds beyond what
// is offered already. A buyer who does not buy it says so in the log.
void offer_to_window(SessionState& state, const game::ItemDef* item, std::uint64_t count);

// Takes up to `count` of the item back out of the offer.
void take_from_window(SessionState& state, const game::ItemDef* item, std::uint64_t count);

// How many of the item the open window offers; 0 with neither open.
[[nodiscard]] std::uint64_t offered_count(const SessionState& state, const game::ItemDef* item);

// Closes the trade window (or the trade about to open) and tells the server.
void close_trade_window(SessionState& state);
// Closes the duel window before the duel starts and tells the server.
void close_duel_window(SessionState& state);

// The open trade with the player's queued trade steps applied, as it will
// stand once the server takes them; none while no trade is open. The rows
// carry no name (it stays empty): the partner's name is read from the
// session's record, so a long one is not copied on every call.
std::optional<protocol::TradeOffer> offer_rows(const SessionState& state);

// How one item of the other side's trade offer changed.
struct OfferChange {
  enum class Tag : std::uint8_t { Changed = 0, TakenOut = 1, None = 2 };
  Tag tag = Tag::None;
  const game::ItemDef* item = nullptr;
  std::uint64_t count = 0;  // Changed: the previous count; TakenOut: the count that was there
};

// The session's record of the partner's changes as the offer lines read them.
std::vector<OfferChange> offer_changes(std::span<const TradeChange> changes);

// One line of the other side's offer and what changed in it.
struct OfferLine {
  const game::ItemDef* item = nullptr;
  std::uint64_t count = 0;
  OfferChange::Tag change = OfferChange::Tag::None;
  std::uint64_t change_count = 0;  // Changed: the previous count; TakenOut: the count that was there
  friend bool operator==(const OfferLine&, const OfferLine&) = default;
};

// Their offer in order, each line with the first change that names its
// item; then each item taken out as a line of its own at its old place.
std::vector<OfferLine> offer_lines(const protocol::TradeOffer& offer, std::span<const OfferChange> changes,
                                   std::span<const game::ItemStack> previous);

struct PricedPile {
  const game::ItemDef* item = nullptr;
  std::uint64_t count = 0;
  std::uint64_t price = 0;  // coins
  friend bool operator==(const PricedPile&, const PricedPile&) = default;
};

// What the buyer pays for each offered pile: its price's coins for every
// whole `per`; 0 where it has no price.
std::vector<PricedPile> sell_prices(const NpcTradePanel& offer);

// The offered piles less what cannot be sold in whole units of the price.
std::vector<game::ItemStack> sellable_piles(const NpcTradePanel& offer);


// The buyer's price of the item when it can divide: present with a non-zero
// `per`. A zero `per` would divide by zero, so such an item counts as not
// bought at all.
std::optional<game::Price> usable_price(const game::NpcDef* buyer, const game::ItemDef* item);

}  // namespace dm::client
