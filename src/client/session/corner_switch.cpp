#include "client/session/corner_switch.hpp"

#include "client/session/first_quest.hpp"

namespace dm::client {

void toggle_corner_switch(SessionState& state) {
  if (state.map_open) {
    state.map_open = false;
    state.map_sketches.map_requests.emplace_back(protocol::round_order::RoundsOff{});
    return;
  }
  if (state.quest_book && !mind_the_paces_done(state)) return;
  state.map_open = true;
  state.map_sketches.map_requests.emplace_back(protocol::round_order::RoundsOn{});
}

}  // namespace dm::client
