/*
 * Clears windows together with the state that hangs on them, and turns orders and header
 * activities into target marks. Closing a window is followed by end_prompt_without_window, which
 * drops an amount prompt once its window is gone; closing the market can also end the live quote.
 * Both mark builders use the same kinds and entity layout, so target_of_mark reads either result
 * alike.
 */
#include "client/session/closers.hpp"

#include <variant>

#include "base/overloaded.hpp"
#include "client/session/town_book.hpp"

namespace dm::client {
namespace {

// Index in the low half, generation in the high half: index 5, generation 2 gives 0x200000005.
std::uint64_t player_word(PlayerId player) {
  return std::uint64_t{player.index} | (std::uint64_t{player.generation} << 32);
}

// Reads the world without a check, so act_target_mark calls it only once is_playing_in_world
// holds.
TargetMarkState mark_of(const SessionState& state, const protocol::ClientAction& action) {
  namespace ca = protocol::client_action;
  const WorldMirror& mirror = *state.world;
  return std::visit(
      base::overloaded{
        [&](const ca::WalkTo& a) -> TargetMarkState {
          // A walk to the tile the player stands on has no target to show.
          if (a.tile == mirror.header.own_tile) return {};
          return {0, a.tile, 0};
        },
        [&](const ca::Gather& a) -> TargetMarkState {
          return {1, Tile{}, a.node};
        },
        [&](const ca::UseItemOn& a) -> TargetMarkState {
          return {1, Tile{}, a.target};
        },
        [&](const base::one_of<ca::TalkTo, ca::TradeNpc, ca::BankAt, ca::MarketAt> auto& a) -> TargetMarkState {
          return {3, Tile{}, a.person};
        },
        [&](const ca::MakeRecipe& a) -> TargetMarkState {
          // A recipe can be made without a station, and then there is nothing to mark.
          if (!a.station) return {};
          return {2, Tile{}, *a.station};
        },
        [&](const ca::UseStation& a) -> TargetMarkState {
          return {2, Tile{}, a.station};
        },
        [&](const base::one_of<ca::TradeWith, ca::Follow, ca::AttackPlayer> auto& a) -> TargetMarkState {
          return {6, Tile{}, player_word(a.player)};
        },
        [&](const ca::AttackMonster& a) -> TargetMarkState {
          return {5, Tile{}, a.creature};
        },
        [&](const ca::Pass& a) -> TargetMarkState {
          return {4, Tile{}, a.passage};
        },
        [&](const ca::Survey& a) -> TargetMarkState {
          return {0, a.tile, 0};
        },
        [&](const ca::TakeGround& a) -> TargetMarkState {
          // Marked by its tile, as kind 0 carries no entity; an id no longer listed gives the
          // empty mark.
          for (const GroundItem& ground : mirror.ground_items)
            if (ground.id == a.ground_item) return {0, ground.tile, 0};
          return {};
        },
        [&](const ca::OpenGrave& a) -> TargetMarkState {
          for (const GraveMark& grave : mirror.header.graves)
            if (grave.id == a.grave) return {0, grave.tile, 0};
          return {};
        },
        [&](const base::one_of<ca::Stop, ca::SetRunning> auto&) -> TargetMarkState {
          return {};  // Stop and SetRunning mark nothing
        },
      },
      action);
}

}  // namespace

bool amount_prompt_live(const SessionState& state) {
  using enum AmountPromptKind;
  switch (state.amount_prompt.kind) {
    case Withdraw: case WithdrawIntoSlot: case UnopenedWithdraw: case Deposit: case TakeLoot:
      return state.bank_panel.has_value();
    // Two windows share these kinds, so an offer prompt lives on while either is open.
    case Offer: case RemoveFromOffer: return state.npc_trade_panel.has_value() || state.current_trade_offer.has_value();
    case OrderPrice: return state.market_panel.session.has_value();
    case None: return false;
  }
  return false;
}

void end_prompt_without_window(SessionState& state) {
  if (state.amount_prompt.kind != AmountPromptKind::None && !amount_prompt_live(state))
    state.amount_prompt = AmountPrompt{};
}

// Each prompt check has to follow the resets it depends on, since it looks at which windows are
// still open. An offer prompt survives this when current_trade_offer is set, as that is not
// cleared here.
void close_open_dialog(SessionState& state) {
  state.make_dialog.reset();
  flush_book_draft(state.town_book);
  state.npc_trade_panel.reset();
  end_prompt_without_window(state);
  state.bank_panel.reset();
  close_market(state);
  end_prompt_without_window(state);
  state.open_grave.reset();
  state.open_dialog.reset();
  state.quest_banner.reset();
}

void close_market(SessionState& state) {
  // Worked out before the reset, which destroys the session's shown item, and before the prompt
  // check, which may clear the OrderPrice kind.
  const bool watched = state.amount_prompt.kind == AmountPromptKind::OrderPrice ||
                       (state.market_panel.session && state.market_panel.session->shown != nullptr);
  state.market_panel.session.reset();
  if (watched) end_quote_watch(state);
  end_prompt_without_window(state);
}

void end_quote_watch(SessionState& state) {
  state.quote.reset();
  // The request with no item is the one that stops the quote.
  if (is_playing_in_world(state))
    state.market_requests.emplace_back(std::in_place_type<protocol::market_request::ShowItem>, std::nullopt);
}

// Outside play both slots get the empty mark, so an older order's mark does not linger. The age
// restarts with each order, even for the same target.
void act_target_mark(SessionState& state, const protocol::ClientAction& action) {
  const TargetMarkState mark = is_playing_in_world(state) ? mark_of(state, action) : TargetMarkState{};
  state.target_mark = mark;
  state.pending_target_mark = mark;
  state.target_mark_age = 0;
}

TargetMarkState target_of_activity(const HeaderActivity& activity) {
  const auto& d = activity.data;
  // Reads bytes lowest first: 0x34, 0x12 gives 0x1234. The caller keeps at + bytes within the
  // data.
  const auto word = [&](std::size_t at, std::size_t bytes) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < bytes; ++i) v |= std::uint64_t{d[at + i]} << (8 * i);
    return v;
  };
  if (activity.kind == 0) {
    // Four bytes of packed x and y, then two bytes of level.
    const Tile tile = unpack_xy(static_cast<std::uint32_t>(word(0, 4)), static_cast<game::Level>(word(4, 2)));
    return {0, tile, 0};
  }
  if (activity.kind >= 1 && activity.kind <= 4) return {activity.kind, Tile{}, word(0, 8)};
  // A creature's id takes only four bytes, so the ones after it must not be read into the entity.
  if (activity.kind == 5) return {5, Tile{}, word(0, 4)};
  if (activity.kind == 6) return {6, Tile{}, word(0, 8)};  // index | generation << 32, as act_target_mark has it
  return {};
}

}  // namespace dm::client
