/*
 * Answers with neutral values whatever the session holds: a value-initialised layout for the whole
 * screen, and the point 0, 0 for the own draw position.
 */
#include "client/layout/layout_screen.hpp"

namespace dm::client {

ScreenLayout layout_screen(const SessionState& state, const ScreenRegions& regions, const PanelPlaces& places,
                           const shapes::Rect& screen) {
  (void)state;
  (void)regions;
  (void)places;
  (void)screen;
  return {};
}

std::array<float, 2> own_draw_position(const SessionState& state) {
  (void)state;
  return {0, 0};
}

}  // namespace dm::client
