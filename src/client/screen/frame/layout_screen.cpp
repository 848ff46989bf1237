/*
 * Fills one ScreenLayout by running each row of the panel table over it in table order, and works
 * out where the player's own figure is drawn. Both only read the session.
 */
#include "client/screen/frame/layout_screen.hpp"

#include "client/screen/frame/panel_table.hpp"
#include "client/session/motion/tracks.hpp"

namespace dm::client {

ScreenLayout layout_screen(const SessionState& state, const ScreenRegions& regions, const PanelPlaces& places,
                           const shapes::Rect& screen) {
  const PanelSpace s{places, regions.world_view, screen};
  ScreenLayout layout;
  for (const PanelRow& row : panel_rows()) row.lay_out(s, state, layout);
  return layout;
}

std::array<float, 2> own_draw_position(const SessionState& state) {
  if (!state.world) return {0, 0};
  const WorldMirror& mirror = *state.world;
  // The player's own fallen body holds the position for 3.5 ticks, or 4.2 if it yielded: at age
  // 3.8 only a yielded body counts.
  for (const FallenFigure& body : state.fights.fallen_figures) {
    if (body.player != mirror.own_player) continue;
    const double age = state.display_tick - static_cast<double>(body.tick);
    if (age >= 0 && age <= (body.yielded ? 4.2 : 3.5)) return {body.roamer.x, body.roamer.y};
  }
  const MotionSample drawn = pawn_drawn_position(state, mirror, mirror.own_player);
  const Tile tile = mirror.header.own_tile;
  const float tx = static_cast<float>(tile.x);
  const float ty = static_cast<float>(tile.y);
  // The drawn position stays within 3 tiles of the mirror's tile on each axis: tile 10 with 14.5
  // drawn gives 13.
  return {max_num(tx - 3, min_num(drawn.x, tx + 3)), max_num(ty - 3, min_num(drawn.y, ty + 3))};
}

}  // namespace dm::client
