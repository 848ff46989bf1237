#pragma once
// The log's notices of what became of the player's orders, of his market
// orders and of what happened around him in the last world tick. Names come
// from the world mirror's lists; a name that cannot be found takes a
// fallback word, so nothing here fails.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "client/session/session_state.hpp"
#include "game/refusals.hpp"
#include "game/world_event.hpp"
#include "protocol/messages/client_message.hpp"
#include "protocol/messages/market_answer.hpp"

namespace dm::client {

// A player the session knows by id, perhaps with a name.
struct RememberedPlayer {
  PlayerId id;
  std::optional<std::string> name;
};
// Who serves as a name when a player has left the mirror: the other player
// of the current trade offer, and the player last asked to trade.
struct RememberedPlayers {
  std::optional<RememberedPlayer> trade_offer;
  std::optional<RememberedPlayer> asked_to_trade;
};

[[nodiscard]] RememberedPlayers remembered_players(const SessionState& state);

// A copy of the player's name: the mirror's players first, then the
// remembered ones that have a name.
[[nodiscard]] std::optional<std::string> player_name_by_id(const RememberedPlayers& remembered,
                                                           std::span<const HeaderPlayer> players, PlayerId id);

// The refusal's text as a sentence: a capital first letter and a full stop.
[[nodiscard]] std::string refusal_sentence(const game::Refusal& refusal);

// A refusal about another player, "That player" when he has no name.
[[nodiscard]] std::string player_gone_text(const std::optional<std::string>& name, const game::Refusal& refusal);

// The one kind-3 line that explains a refused order.
void report_order_failure(ChatLog& log, const WorldMirror& mirror, const protocol::ClientAction& action,
                          const game::Refusal& refusal);

// Replaces the dialogue with one page holding the text alone.
void show_refusal_text(SessionState& state, std::string_view text);

// A refused order as the server reports it: a locked passage shows its
// lock's thought as a dialogue; anything else is logged while a world
// mirror exists.
void notice_order_failed(SessionState& state, const protocol::ClientAction& action, const game::Refusal& refusal);

// One kind-9 line a market result, in order.
void report_market_trades(ChatLog& log, std::span<const protocol::TradeNotice> results);

// At most one kind-9 line about the orders filled and expired while away.
void report_while_away(ChatLog& log, std::uint32_t filled, std::uint32_t expired);

// The notices of one world update: every quest completed first, then one
// line at most an event.
void log_update_events(ChatLog& log, const WorldMirror& mirror, std::span<const game::WorldEvent> events,
                       const RememberedPlayers& remembered, const QuestBook* book);

}  // namespace dm::client
