#include "client/session/timed_openings.hpp"

#include "client/session/pending_open_order_target.hpp"
#include "client/session/trade_window.hpp"

namespace dm::client {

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
  if (arrival.state == PendingOrderArrival::State::Arrived &&
      static_cast<double>(arrival.arrival_tick) <= state.display_tick) {
    const PendingOrderArrival target = arrival;
    arrival = PendingOrderArrival{};
    open_order_target(state, target);
  }
}

}  // namespace dm::client
