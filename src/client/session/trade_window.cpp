/*
 * Keeps the trade window in step with the offers and trade events that arrive. An opened trade
 * only notes the tick at which the window is due; offers received before then are stored in
 * current_trade_offer, from which the window is later made. Once it is open, each new offer is
 * compared with the one shown to find what the partner changed. Every ending goes through
 * release_trade_window, which also drops an opening still waiting.
 */
#include "client/session/trade_window.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/overloaded.hpp"
#include "client/session/closers.hpp"

namespace dm::client {

namespace {

namespace ts = game::trade_stage;

constexpr float CHANGE_SHOWN = 1.2f;

// Compares pile by pile in order, so the same piles in another order count as different.
bool same_piles(const std::vector<game::ItemStack>& a, const std::vector<game::ItemStack>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const game::ItemStack& x, const game::ItemStack& y) {
    return x.item == y.item && x.count == y.count;
  });
}

// Goes over the old piles only and records their old counts: 5 becoming 3 gives CountChanged with
// 5, and a vanished pile gives Removed. An item new to the offer gets no entry.
std::vector<TradeChange> changes_between(const std::vector<game::ItemStack>& before,
                                         const std::vector<game::ItemStack>& after) {
  std::vector<TradeChange> changes;
  for (const game::ItemStack& pile : before) {
    const auto now = std::find_if(after.begin(), after.end(), [&](const game::ItemStack& s) { return s.item == pile.item; });
    if (now == after.end())
      changes.push_back(TradeChange{TradeChange::Tag::Removed, pile.item, pile.count});
    else if (now->count != pile.count)
      changes.push_back(TradeChange{TradeChange::Tag::CountChanged, pile.item, pile.count});
  }
  return changes;
}

const HeaderPlayer* listed(const WorldMirror& mirror, PlayerId id) {
  const auto found = std::ranges::find(mirror.header.players, id, &HeaderPlayer::id);
  return found == mirror.header.players.end() ? nullptr : &*found;
}

std::array<float, 2> unit_towards(Tile from, Tile to) {
  const float dx = static_cast<float>(to.x) - static_cast<float>(from.x);
  const float dy = static_cast<float>(to.y) - static_cast<float>(from.y);
  const float length = std::sqrt(dx * dx + dy * dy);
  // Two players on one tile give no direction, and the division would yield NaN.
  if (!(length > 0.0f)) return {0.0f, 0.0f};
  return {dx / length, dy / length};
}

// The facings need both players in the header, but the rest happens regardless. Dropping the
// pending arrival keeps an earlier order from opening its panel over the trade.
void trade_started(SessionState& state, const WorldMirror& mirror, PlayerId other) {
  const HeaderPlayer* me = listed(mirror, mirror.own_player);
  const HeaderPlayer* them = listed(mirror, other);
  if (me != nullptr && them != nullptr) {
    const std::array<float, 2> towards = unit_towards(me->tile, them->tile);
    state.facing_hints.insert_or_assign(me->id, towards);
    // The partner looks the opposite way, so the same vector is negated instead of worked out
    // again.
    state.facing_hints.insert_or_assign(them->id, std::array<float, 2>{-towards[0], -towards[1]});
  }
  state.pending_trade_opening = PendingTradeOpening{true, mirror.header.tick};
  state.trade_window.reset();
  state.pending_order_arrival = PendingOrderArrival{};
  close_open_dialog(state);
  state.selected_pack_slot.reset();
}

// Marks each traded pile at the partner's tile, with code 4 for what the player gave and 5 for
// what came back. Without a listed partner or a stored offer there are no marks, but the window is
// still released.
void trade_done(SessionState& state, const WorldMirror& mirror, PlayerId other) {
  const HeaderPlayer* them = listed(mirror, other);
  if (them != nullptr && state.current_trade_offer) {
    auto mark = [&](std::uint32_t code, const game::ItemStack& pile) {
      ItemMark m;
      m.code = code;
      m.partner = other;
      m.item = pile.item;
      m.count = pile.count;
      m.tick = mirror.header.tick;
      m.tile_xy = pack_xy(them->tile);
      m.level = them->tile.level;
      state.world_update_marks.item_marks.push_back(m);
    };
    for (const game::ItemStack& pile : state.current_trade_offer->your_offer) mark(4, pile);
    for (const game::ItemStack& pile : state.current_trade_offer->their_offer) mark(5, pile);
  }
  release_trade_window(state);
}

}  // namespace

TradeWindowState acceptance_state(const protocol::TradeOffer& offer) {
  using enum TradeWindowState;
  // Both flags set gives Silent just as neither does; only a single acceptance leaves someone to
  // wait for.
  if (offer.you_accepted) return offer.they_accepted ? Silent : WaitingForPartner;
  return offer.they_accepted ? PartnerAccepted : Silent;
}

void release_trade_window(SessionState& state) {
  state.trade_window.reset();
  // Without this, advance_orders would build the window again from the offer still stored.
  state.pending_trade_opening = PendingTradeOpening{};
  // The window is gone even while the server's last offer is kept: an offer
  // amount stays only for the sell window.
  const bool offer_prompt = state.amount_prompt.kind == AmountPromptKind::Offer ||
                            state.amount_prompt.kind == AmountPromptKind::RemoveFromOffer;
  if (offer_prompt && !state.npc_trade_panel) state.amount_prompt = AmountPrompt{};
  end_prompt_without_window(state);
}

void receive_trade_offer(SessionState& state, std::optional<protocol::TradeOffer> offer) {
  // Returns before current_trade_offer is assigned, so the last offer stays stored after the
  // window has gone.
  if (!offer) {
    release_trade_window(state);
    return;
  }
  if (state.trade_window) {
    TradeWindow& window = *state.trade_window;
    protocol::TradeOffer copy = *offer;
    if (same_piles(copy.their_offer, window.offer.their_offer)) {
      // The state is worked out again only when a flag differs, so a repeated offer leaves
      // PartnerChanged or OutOfRoom standing.
      if (copy.you_accepted != window.offer.you_accepted || copy.they_accepted != window.offer.they_accepted)
        window.state = acceptance_state(copy);
    } else {
      window.changes = changes_between(window.offer.their_offer, copy.their_offer);
      window.previous = window.offer.their_offer;
      window.change_countdown = CHANGE_SHOWN;
      // A change in the partner's piles takes precedence over the acceptance flags, which are not
      // looked at here.
      window.state = TradeWindowState::PartnerChanged;
    }
    // Must follow the comparisons above, which read the previous offer from the window.
    window.offer = std::move(copy);
  }
  state.current_trade_offer = std::move(offer);
}

void apply_trade_events(SessionState& state, std::span<const game::WorldEvent> events) {
  for (const game::WorldEvent& event : events) {
    if (!state.world) return;
    const auto* news = std::get_if<game::world_event::TradeNews>(&event);
    if (news == nullptr) continue;
    const WorldMirror& mirror = *state.world;
    std::visit(
        base::overloaded{
          [&](const ts::Opened& stage) {
            trade_started(state, mirror, stage.with);
          },
          [&](const ts::Done& stage) {
            trade_done(state, mirror, stage.with);
          },
          [&](const base::one_of<ts::Declined, ts::PartnerLeft> auto&) {
            release_trade_window(state);
          },
          [&](const ts::NoRoom& stage) {
            // Lack of room changes only the state of an open window; the trade is not released.
            if (state.trade_window) state.trade_window->state =
                  stage.who == mirror.own_player ? TradeWindowState::OutOfRoom : TradeWindowState::PartnerOutOfRoom;
          },
          [](const base::one_of<ts::Requested, ts::Sent> auto&) {},
        },
        news->stage);
  }
}

}  // namespace dm::client
