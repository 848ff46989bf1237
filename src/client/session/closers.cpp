#include "client/session/closers.hpp"

#include <type_traits>
#include <variant>

#include "client/session/town_book.hpp"

namespace dm::client {
namespace {

std::uint64_t player_word(PlayerId player) {
  return std::uint64_t{player.index} | (std::uint64_t{player.generation} << 32);
}

TargetMarkState mark_of(const SessionState& state, const protocol::ClientAction& action) {
  namespace ca = protocol::client_action;
  const WorldMirror& mirror = *state.world;
  return std::visit(
      [&](const auto& a) -> TargetMarkState {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, ca::WalkTo>) {
          if (a.tile == mirror.header.own_tile) return {};
          return {0, a.tile, 0};
        } else if constexpr (std::is_same_v<A, ca::Gather>) {
          return {1, Tile{}, a.node};
        } else if constexpr (std::is_same_v<A, ca::UseItemOn>) {
          return {1, Tile{}, a.target};
        } else if constexpr (std::is_same_v<A, ca::TalkTo> || std::is_same_v<A, ca::TradeNpc> ||
                             std::is_same_v<A, ca::BankAt> || std::is_same_v<A, ca::MarketAt>) {
          return {3, Tile{}, a.person};
        } else if constexpr (std::is_same_v<A, ca::MakeRecipe>) {
          if (!a.station) return {};
          return {2, Tile{}, *a.station};
        } else if constexpr (std::is_same_v<A, ca::UseStation>) {
          return {2, Tile{}, a.station};
        } else if constexpr (std::is_same_v<A, ca::TradeWith> || std::is_same_v<A, ca::Follow> ||
                             std::is_same_v<A, ca::AttackPlayer>) {
          return {6, Tile{}, player_word(a.player)};
        } else if constexpr (std::is_same_v<A, ca::AttackMonster>) {
          return {5, Tile{}, a.creature};
        } else if constexpr (std::is_same_v<A, ca::Pass>) {
          return {4, Tile{}, a.passage};
        } else if constexpr (std::is_same_v<A, ca::Survey>) {
          return {0, a.tile, 0};
        } else if constexpr (std::is_same_v<A, ca::TakeGround>) {
          for (const GroundItem& ground : mirror.ground_items)
            if (ground.id == a.ground_item) return {0, ground.tile, 0};
          return {};
        } else if constexpr (std::is_same_v<A, ca::OpenGrave>) {
          for (const GraveMark& grave : mirror.header.graves)
            if (grave.id == a.grave) return {0, grave.tile, 0};
          return {};
        } else {
          return {};  // Stop and SetRunning mark nothing
        }
      },
      action);
}

}  // namespace

bool amount_prompt_live(const SessionState& state) {
  switch (state.amount_prompt.kind) {
    case 0: case 1: case 4: case 5: case 7: return state.bank_panel.has_value();
    case 2: case 3: return state.npc_trade_panel.has_value() || state.current_trade_offer.has_value();
    case ORDER_PRICE_PROMPT: return state.market_panel.session.has_value();
    default: return false;
  }
}

void end_prompt_without_window(SessionState& state) {
  if (state.amount_prompt.kind != NO_AMOUNT_PROMPT && !amount_prompt_live(state)) state.amount_prompt = AmountPrompt{};
}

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
  const bool watched = state.amount_prompt.kind == ORDER_PRICE_PROMPT ||
                       (state.market_panel.session && state.market_panel.session->shown != nullptr);
  state.market_panel.session.reset();
  if (watched) end_quote_watch(state);
  end_prompt_without_window(state);
}

void end_quote_watch(SessionState& state) {
  state.quote.reset();
  if (is_playing_in_world(state))
    state.market_requests.emplace_back(std::in_place_type<protocol::market_request::ShowItem>, std::nullopt);
}

void act_target_mark(SessionState& state, const protocol::ClientAction& action) {
  const TargetMarkState mark = is_playing_in_world(state) ? mark_of(state, action) : TargetMarkState{};
  state.target_mark = mark;
  state.pending_target_mark = mark;
  state.target_mark_age = 0;
}

TargetMarkState target_of_activity(const HeaderActivity& activity) {
  const auto& d = activity.data;
  const auto word = [&](std::size_t at, std::size_t bytes) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < bytes; ++i) v |= std::uint64_t{d[at + i]} << (8 * i);
    return v;
  };
  if (activity.kind == 0) {
    const Tile tile = unpack_xy(static_cast<std::uint32_t>(word(0, 4)), static_cast<game::Level>(word(4, 2)));
    return {0, tile, 0};
  }
  if (activity.kind >= 1 && activity.kind <= 4) return {activity.kind, Tile{}, word(0, 8)};
  if (activity.kind == 5) return {5, Tile{}, word(0, 4)};
  if (activity.kind == 6) return {6, Tile{}, word(0, 8)};  // index | generation << 32, as act_target_mark has it
  return {};
}

}  // namespace dm::client
