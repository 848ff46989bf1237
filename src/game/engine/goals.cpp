/*
 * Handles each kind of goal by visiting the PathGoal variant, and keeps no state between calls.
 * The tiles from collect_goal_tiles come from geometry alone, so some can fail; goal_reached makes
 * the final decision from the open sides and clear lines in PathContext. goal_distance takes the
 * goal's reach off the plain distance, so it has to allow at least as much reach as goal_reached
 * does, and the candidates have to spread as far. A change to one kind's reach therefore touches
 * all three. goal_for_shape and goal_for_sized build goals for placed shapes.
 */
#include "game/engine/goals.hpp"

#include <algorithm>
#include <cstdlib>

#include "base/numeric.hpp"
#include "base/overloaded.hpp"
#include "game/state/shape.hpp"

namespace dm::game {

using base::saturating_add;
using base::saturating_sub;

namespace {

// The sum is made in 64 bits so that leaving the map shows as out of range: x 0 with dx -1 gives
// -1 and no tile, where 16 bits would wrap to 65535.
std::optional<Tile> offset(Tile t, std::int64_t dx, std::int64_t dy) {
  const std::int64_t x = std::int64_t{t.x} + dx;
  const std::int64_t y = std::int64_t{t.y} + dy;
  if (x < 0 || x > MAP_MAX || y < 0 || y > MAP_MAX) return std::nullopt;
  return Tile{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), t.level};
}

// Neighbours are added in the order of their step codes, and those off the map are left out, so
// tile (0, 0) adds three.
void push_neighbours(std::vector<Tile>& out, Tile t) {
  for (Direction d = 0; d < 8; ++d) {
    if (std::optional<Tile> n = step_from(t, d)) out.push_back(*n);
  }
}

// The four tiles two straight steps away: up, right, down, left.
constexpr std::array<std::array<int, 2>, 4> TWO_AWAY = {{{0, -2}, {2, 0}, {0, 2}, {-2, 0}}};

// How far beyond the covered tiles a mode can reach. Candidates and distance both use it, which
// keeps them in agreement. Range 0 counts as 1 because near_body_reached treats a Range below 2 as
// touching.
std::uint16_t slack(const goal::NearBody& g) {
  switch (g.mode) {
    case ReachMode::Touch: return 1;
    case ReachMode::Counter: return 2;
    case ReachMode::Range: break;
  }
  return std::max<std::uint16_t>(g.range, 1);
}

// A covered tile never counts as reached. Touching needs only the open sides, Counter adds the
// tiles two straight steps away, and a Range of 2 or more looks for a clear line instead.
bool near_body_reached(const goal::NearBody& g, const PathContext& context, Tile t) {
  if (footprint_contains(g.footprint, t)) return false;
  const bool touch_only = g.mode == ReachMode::Touch || (g.mode == ReachMode::Range && g.range < 2);
  if (touch_only) return context.sides && touches_footprint(*context.sides, t, g.footprint);
  if (g.mode == ReachMode::Counter) {
    if (context.sides && touches_footprint(*context.sides, t, g.footprint)) return true;
    for (const auto& [dx, dy] : TWO_AWAY) {
      std::optional<Tile> far = offset(t, dx, dy);
      // Halving the offset gives the tile in between: {0, -2} becomes {0, -1}. Both have to be on
      // the map before the far one is tested.
      if (!far || !offset(t, dx / 2, dy / 2)) continue;
      if (footprint_contains(g.footprint, *far) && step_between_open(context, t, *far)) return true;
    }
    return false;
  }
  // One covered tile in range with a clear line is enough, so a blocked line to one cell only
  // moves the scan on to the next.
  for (int n = 0; n < BodyFootprint::CELLS; ++n) {
    if (!g.footprint.cell(n)) continue;
    const Tile covered = g.footprint.cell_tile(n);
    if (covered.level != t.level) continue;
    const std::uint16_t c = chebyshev(t, covered);
    if (c >= 1 && c <= g.range && line_is_clear(context, t, covered)) return true;
  }
  return false;
}

}  // namespace

// A diagonal step counts as one: (10, 10) to (13, 11) is 3. Levels are ignored, so a caller that
// cares has to compare them itself.
std::uint16_t chebyshev(Tile a, Tile b) {
  const int dx = std::abs(int{a.x} - int{b.x});
  const int dy = std::abs(int{a.y} - int{b.y});
  return static_cast<std::uint16_t>(std::max(dx, dy));
}

// The ends are exclusive: corner x 10 with width 3 covers 10 to 12. They saturate because a
// wrapped end would fall below the corner. A width or height of 0 contains nothing.
bool rect_contains(const goal::Beside& r, Tile t) {
  if (t.level != r.corner.level) return false;
  const std::uint16_t x_end = saturating_add<std::uint16_t>(r.corner.x, r.width);
  const std::uint16_t y_end = saturating_add<std::uint16_t>(r.corner.y, r.height);
  return r.corner.x <= t.x && t.x < x_end && r.corner.y <= t.y && t.y < y_end;
}

bool goal_reached(const PathGoal& goal, const PathContext& context, Tile t) {
  return std::visit(
      base::overloaded{
        [&](const goal::GoalTile& g) -> bool {
          return t == g.tile;
        },
        [&](const goal::NextTo& g) -> bool {
          const Direction d = direction_between(t, g.tile);
          // The code is 8 for the goal tile itself and for anything farther than one step, so it
          // has to be ruled out before side_open is asked about it.
          return d < 8 && context.sides && side_open(*context.sides, t, d);
        },
        [&](const goal::Beside& g) -> bool {
          if (rect_contains(g, t) || !context.sides) return false;
          for (Direction d = 0; d < 8; ++d) {
            std::optional<Tile> n = step_from(t, d);
            if (n && rect_contains(g, *n) && side_open(*context.sides, t, d)) return true;
          }
          return false;
        },
        [&](const goal::WithinReach& g) -> bool {
          return step_between_open(context, t, g.tile);
        },
        [&](const goal::InLine& g) -> bool {
          if (t.level != g.tile.level) return false;
          const std::uint16_t c = chebyshev(t, g.tile);
          // On the goal's own tile c is 0 and c - 1 wraps to 65535, so one comparison rejects it
          // along with tiles too far off. Range 5 accepts c from 1 to 5.
          return static_cast<std::uint16_t>(c - 1) < g.range && line_is_clear(context, t, g.tile);
        },
        [&](const goal::NearBody& g) -> bool {
          return near_body_reached(g, context, t);
        },
      },
      goal);
}

std::vector<Tile> collect_goal_tiles(const PathGoal& goal) {
  std::vector<Tile> out;
  std::visit(
      base::overloaded{
        [&](const goal::GoalTile& g) {
          out.push_back(g.tile);
        },
        [&](const goal::NextTo& g) {
          push_neighbours(out, g.tile);
        },
        [&](const goal::Beside& g) {
          for (int j = -1; j <= g.height; ++j) {
            for (int i = -1; i <= g.width; ++i) {
              // Keeps only the ring around the rectangle: for 3 by 2 the loops visit 20 tiles,
              // skip the 6 inside and leave 14.
              if (i != -1 && j != -1 && i != g.width && j != g.height) continue;
              if (std::optional<Tile> c = offset(g.corner, i, j)) out.push_back(*c);
            }
          }
        },
        [&](const goal::WithinReach& g) {
          push_neighbours(out, g.tile);
          for (const auto& [dx, dy] : TWO_AWAY) {
            if (std::optional<Tile> c = offset(g.tile, dx, dy)) out.push_back(*c);
          }
        },
        [&](const goal::InLine& g) {
          const int r = g.range;
          // Room for the whole square, 49 tiles for range 3. The goal's own tile is among them,
          // although goal_reached turns it down.
          out.reserve(static_cast<std::size_t>((2 * r + 1) * (2 * r + 1)));
          for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
              if (std::optional<Tile> c = offset(g.tile, dx, dy)) out.push_back(*c);
            }
          }
        },
        [&](const goal::NearBody& g) {
          const std::uint16_t b = slack(g);
          auto [lo, hi] = footprint_bounds(g.footprint);
          const std::uint16_t x0 = saturating_sub(lo.x, b), y0 = saturating_sub(lo.y, b);
          const std::uint16_t x1 = saturating_add(hi.x, b), y1 = saturating_add(hi.y, b);
          // The counters are wider than a coordinate: with y1 at 65535 a 16-bit y would wrap to 0
          // and the loop would not end.
          for (std::uint32_t y = y0; y <= y1; ++y) {
            for (std::uint32_t x = x0; x <= x1; ++x) {
              const Tile c{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), lo.level};
              if (!footprint_contains(g.footprint, c)) out.push_back(c);
            }
          }
        },
      },
      goal);
  return out;
}

Tile goal_centre(const PathGoal& goal) {
  return std::visit(
      base::overloaded{
        [&](const goal::Beside& g) -> Tile {
          // Halving rounds down, so width 4 at x 10 gives 11. A size of 0 is treated like 1 and
          // gives the corner.
          return Tile{static_cast<std::uint16_t>(g.corner.x + std::max(g.width - 1, 0) / 2),
                      static_cast<std::uint16_t>(g.corner.y + std::max(g.height - 1, 0) / 2),
                      g.corner.level};
        },
        [&](const goal::NearBody& g) -> Tile {
          auto [lo, hi] = footprint_bounds(g.footprint);
          const Tile c{static_cast<std::uint16_t>(lo.x + (hi.x - lo.x) / 2),
                       static_cast<std::uint16_t>(lo.y + (hi.y - lo.y) / 2), lo.level};
          // The middle of the bounds can fall in a gap of the footprint, so the nearest covered
          // tile stands in for it; on a tie the lower cell number wins. An empty footprint keeps
          // the middle.
          std::optional<Tile> best;
          std::uint16_t best_distance = 0;
          for (int n = 0; n < BodyFootprint::CELLS; ++n) {
            if (!g.footprint.cell(n)) continue;
            const Tile covered = g.footprint.cell_tile(n);
            const std::uint16_t d = chebyshev(c, covered);
            if (!best || d < best_distance) {
              best = covered;
              best_distance = d;
            }
          }
          return best.value_or(c);
        },
        [&](const base::one_of<goal::GoalTile, goal::NextTo, goal::WithinReach, goal::InLine> auto& g) -> Tile {
          return g.tile;
        },
      },
      goal);
}

std::uint16_t goal_distance(const PathGoal& goal, Tile t) {
  return std::visit(
      base::overloaded{
        [&](const goal::GoalTile& g) -> std::uint16_t {
          return t.level != g.tile.level ? 65535 : chebyshev(t, g.tile);
        },
        [&](const goal::NextTo& g) -> std::uint16_t {
          // The values for another level are 65535 less the goal's reach, here 1, as if the plain
          // distance were the largest possible.
          return t.level != g.tile.level ? 65534 : saturating_sub<std::uint16_t>(chebyshev(t, g.tile), 1);
        },
        [&](const goal::Beside& g) -> std::uint16_t {
          if (t.level != g.corner.level) return 65535;
          auto outside = [](int v, int lo, int hi) { return v < lo ? lo - v : (v > hi ? v - hi : 0); };
          const int ox = outside(t.x, g.corner.x, g.corner.x + std::max(g.width - 1, 0));
          const int oy = outside(t.y, g.corner.y, g.corner.y + std::max(g.height - 1, 0));
          // With corner x 10 and width 3, a tile at x 15 in the same row is 3 outside, which gives
          // 2. Tiles inside also give 0, so 0 does not mean the goal is reached.
          return saturating_sub<std::uint16_t>(static_cast<std::uint16_t>(std::min(std::max(ox, oy), 65535)), 1);
        },
        [&](const goal::WithinReach& g) -> std::uint16_t {
          return t.level != g.tile.level ? 65533 : saturating_sub<std::uint16_t>(chebyshev(t, g.tile), 2);
        },
        [&](const goal::InLine& g) -> std::uint16_t {
          if (t.level != g.tile.level) return static_cast<std::uint16_t>(65535 - g.range);
          return saturating_sub<std::uint16_t>(chebyshev(t, g.tile), g.range);
        },
        [&](const goal::NearBody& g) -> std::uint16_t {
          const std::uint16_t b = slack(g);
          if (t.level != g.footprint.level) return static_cast<std::uint16_t>(65535 - b);
          std::optional<std::uint16_t> least;
          for (int n = 0; n < BodyFootprint::CELLS; ++n) {
            if (!g.footprint.cell(n)) continue;
            const std::uint16_t d = chebyshev(t, g.footprint.cell_tile(n));
            if (!least || d < *least) least = d;
          }
          if (!least) return static_cast<std::uint16_t>(65535 - b);
          return saturating_sub(*least, b);
        },
      },
      goal);
}

// A shape on several tiles becomes a Counter footprint holding just its occupied cells, so gaps in
// the shape stay open to stand on.
PathGoal goal_for_shape(Tile tile, const Shape& shape, std::uint8_t rotation) {
  if (!shape_covers_several_tiles(shape)) return goal::WithinReach{tile};
  goal::NearBody g;
  g.mode = ReachMode::Counter;
  g.range = 0;
  g.footprint.origin_x = tile.x;
  g.footprint.origin_y = tile.y;
  g.footprint.level = tile.level;
  // A row holds 17 cells. Without the cap, column 17 of row 0 would set cell 17, which is column 0
  // of row 1.
  const std::size_t w = std::min<std::size_t>(rotated_width(shape, rotation), 17);
  const std::size_t h = std::min<std::size_t>(rotated_height(shape, rotation), 17);
  for (std::size_t o = 0; o < h; ++o) {
    for (std::size_t i = 0; i < w; ++i) {
      if (!is_occupied(shape_cell_at(shape, rotation, static_cast<std::uint16_t>(i),
                                     static_cast<std::uint16_t>(o))))
        continue;
      // Cells past the map edge are dropped here, since cell_tile would clamp them onto edge tiles
      // the shape does not cover.
      if (tile.x + i > 65535 || tile.y + o > 65535) continue;
      g.footprint.set_cell(static_cast<int>(o * BodyFootprint::SIDE + i));
    }
  }
  return g;
}

// Only the turned width and height count here, not which cells are occupied. Sizes are capped at
// 255 to fit the goal's bytes.
PathGoal goal_for_sized(Tile tile, const Shape& shape, std::uint8_t rotation) {
  const std::size_t w = rotated_width(shape, rotation);
  const std::size_t h = rotated_height(shape, rotation);
  if (w == 1 && h == 1) return goal::NextTo{tile};
  return goal::Beside{static_cast<std::uint8_t>(std::min<std::size_t>(w, 255)),
                      static_cast<std::uint8_t>(std::min<std::size_t>(h, 255)), tile};
}

}  // namespace dm::game
