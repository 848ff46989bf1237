#include "client/panels/screen/game_screen.hpp"

namespace dm::client {

void draw_game_screen(SessionState& state, const GameScreenInputs& inputs) {
  (void)state;
  (void)inputs;
}

}  // namespace dm::client
