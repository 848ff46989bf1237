/*
 * Opens or closes the map, keeps the sketching flag in step with it and queues the matching round
 * order.
 */
#include "client/session/corner_switch.hpp"

#include "client/session/first_quest.hpp"

namespace dm::client {

void toggle_corner_switch(SessionState& state) {
  MapSketches& sketches = state.map_sketches;
  if (state.map_open) {
    state.map_open = false;
    sketches.sketching = false;
    sketches.map_requests.emplace_back(protocol::round_order::RoundsOff{});
    return;
  }
  // Only opening is held back, since an open map was already closed above.
  if (state.quest_book && !mind_the_paces_done(state)) return;
  state.map_open = true;
  sketches.sketching = true;
  sketches.map_requests.emplace_back(protocol::round_order::RoundsOn{});
}

}  // namespace dm::client
