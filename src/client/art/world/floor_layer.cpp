/*
 * Draws the passing effects in a fixed order, so that later kinds cover earlier ones. Positions
 * are converted to screen points here, and the drawing functions receive those points with the
 * tile size.
 */
#include "client/art/world/floor_layer.hpp"

#include <vector>

namespace dm::client {

void draw_floor_layer(const SceneContents& contents, const SceneView& view,
                      const std::optional<VisibleTileCorners>& corners) {
  const float ts = view.tile_size;
  // Takes the fractional positions of figures and missiles, while centre takes whole tiles and
  // yields the middle of the tile.
  const auto screen = [&](float x, float y) { return shapes::Point{screen_x(view, x), screen_y(view, y)}; };
  const auto centre = [&](game::Tile t) { return shapes::Point{column_centre_x(view, t.x), row_centre_y(view, t.y)}; };
  if (corners && !contents.work_strikes.empty()) {
    const game::Tile first = corners->first, last = corners->last;
    std::vector<StrikeParticle> particles;
    for (const WorkStrike& strike : contents.work_strikes) {
      const game::Tile t = strike.tile;
      // The bounds are inclusive. Testing them first spares the particle work for strikes out of
      // view.
      if (t.x < first.x || t.x > last.x || t.y < first.y || t.y > last.y) continue;
      const std::optional<WorkTarget> target = strike_target(strike);
      // A strike for which no target is found draws nothing.
      if (!target) continue;
      strike_particles(particles, strike, *target, centre(t), screen(strike.worker_x, strike.worker_y), ts);
      for (const StrikeParticle& p : particles) draw_strike_particle(p, ts);
    }
  }
  for (const WritingMark& mark : contents.writing_marks) draw_writing_mark(screen(mark.x, mark.y), mark.t, ts);
  for (const ItemFlight& flight : contents.item_flights) {
    // The other point is converted even when there is none; the flag beside it tells whether it
    // counts.
    const FlightPoints points{screen(flight.actor_x, flight.actor_y), screen(flight.other_x, flight.other_y),
                              flight.has_other == 1, centre(flight.tile)};
    draw_item_flight(flight, points, ts);
  }
  for (const Missile& m : contents.lists.missiles) {
    draw_missile(m, screen(m.from_x, m.from_y), screen(m.to_x, m.to_y), ts, contents.clock);
  }
  for (const Impact& im : contents.lists.impacts) draw_impact(im, screen(im.x, im.y), ts);
}

}  // namespace dm::client
