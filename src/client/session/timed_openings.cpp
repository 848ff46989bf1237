/*
 * Opens the trade window and the panel of a reached order once the display tick catches up with
 * the stored tick.
 */
#include "client/session/timed_openings.hpp"

#include "client/session/trade_window.hpp"

namespace dm::client {
namespace {

// Each thread has its own opener, null until installed.
thread_local ArrivalOpener arrival_opener = nullptr;

}  // namespace

void install_arrival_opener(ArrivalOpener open) { arrival_opener = open; }

void advance_orders(SessionState& state) {
  PendingTradeOpening& opening = state.pending_trade_opening;
  if (opening.due && state.display_tick >= static_cast<double>(opening.tick)) {
    opening = PendingTradeOpening{};
    state.trade_window.reset();
    if (state.current_trade_offer) {
      TradeWindow window;
      window.offer = *state.current_trade_offer;
      window.state = acceptance_state(window.offer);
      state.trade_window = std::move(window);
    }
  }
  PendingOrderArrival& arrival = state.pending_order_arrival;
  if (arrival_opener != nullptr && arrival.state == PendingOrderArrival::State::Arrived &&
      static_cast<double>(arrival.arrival_tick) <= state.display_tick) {
    // Copied and cleared before the call, so the opener can store a new pending order without it
    // being wiped afterwards.
    const PendingOrderArrival target = arrival;
    arrival = PendingOrderArrival{};
    arrival_opener(state, {target.target_kind, target.target_id, target.words[0], target.words[1]});
  }
}

}  // namespace dm::client
