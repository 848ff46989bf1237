#pragma once
// A trade under way, shared by the session's offer tests and the trade
// window's drawing tests.
#include <optional>
#include <utility>
#include <vector>

#include "client/session/session_state.hpp"
#include "game/content/catalog.hpp"

namespace dm::client::testing_trade {

// A trade of revision 7 that both sides accepted, in which the player offers
// `mine` and the other 4 sinew, beside a pack holding 5 arrow shafts, 2 knives
// and a bound survey sheet.
inline SessionState trading(std::vector<game::ItemStack> mine) {
  namespace items = game::items;
  SessionState state = new_session_state();
  protocol::TradeOffer offer;
  offer.name = "Ann";
  offer.your_offer = std::move(mine);
  offer.their_offer = {{&items::sinew, 4}};
  offer.trade_number = 7;
  offer.you_accepted = true;
  offer.they_accepted = true;
  state.current_trade_offer = offer;
  InventoryView view;
  view.slots = {game::ItemStack{&items::arrow_shafts, 5}, game::ItemStack{&items::knife, 1}, std::nullopt,
                game::ItemStack{&items::knife, 1}, game::ItemStack{&items::survey_sheet, 1}};
  state.inventory_view.view = std::move(view);
  return state;
}

}  // namespace dm::client::testing_trade
