/*
 * Draws the land of one map cell: filled ground tiles, inked borders between water and dry land,
 * and dotted lines running past the known edge. The three layer functions walk the cell's tiles
 * through for_sample_tiles, ask the grid for coverage or ground kind, and pass corners through
 * map_point before filling or stroking, so shapes that share a corner stay joined. No state is
 * kept here between calls. The ground and guess layers dereference the cell at (d.cx, d.cy), so it
 * must be in range and have a record; the coast layer only asks for ground kinds.
 */
#include "client/art/atlas/ground.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/state/map.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;
using game::GroundKind;

constexpr std::uint8_t kind(GroundKind g) { return static_cast<std::uint8_t>(g); }

const Colour GUESS{0.5921569f, 0.5333333f, 0.4392157f, 1.0f};
const Colour FLAGSTONE{0.60862744f, 0.53411764f, 0.42039216f, 1.0f};
const Colour RIPPLE_NEAR{0.45686275f, 0.45588234f, 0.41509804f, 1.0f};
const Colour RIPPLE_FAR{0.58431375f, 0.61764705f, 0.5847059f, 1.0f};

// How each ground kind darkens the parchment; grass and street are never
// filled.
std::array<float, 3> ground_delta(std::uint8_t g) {
  // The values are added to the parchment, so negative ones darken; water alone raises blue a
  // little. At full strength water comes out near (0.737, 0.812, 0.788). Marble, boards, yard and
  // cave floor break out to the shared tint at the end.
  switch (static_cast<GroundKind>(g)) {
    case GroundKind::Water: return {-0.21960783f, -0.09019607f, 0.019607842f};
    case GroundKind::Rock:
    case GroundKind::CaveRock: return {-0.13333333f, -0.14509803f, -0.14117646f};
    case GroundKind::Path:
    case GroundKind::Bridge: return {-0.07058823f, -0.13333333f, -0.2117647f};
    case GroundKind::Sand: return {-0.031372547f, -0.058823526f, -0.11764705f};
    case GroundKind::Bushes: return {-0.16862744f, -0.09019607f, -0.16470587f};
    case GroundKind::Grass: case GroundKind::Street: case GroundKind::Marble: case GroundKind::Boards:
    case GroundKind::Yard: case GroundKind::CaveFloor: break;
  }
  return {-0.09411764f, -0.12156862f, -0.14117646f};
}

// The kinds drawn when zoomed out or seen from afar.
bool coarse_kind(std::uint8_t g) {
  return g == kind(GroundKind::Water) || g == kind(GroundKind::Rock) || g == kind(GroundKind::Path) ||
         g == kind(GroundKind::Sand) || g == kind(GroundKind::Bridge) || g == kind(GroundKind::CaveRock);
}

bool floor_kind(std::uint8_t g) {
  return g == kind(GroundKind::Marble) || g == kind(GroundKind::Boards) || g == kind(GroundKind::Yard);
}

bool is_water(std::uint8_t g) { return g == kind(GroundKind::Water); }
bool is_way(std::uint8_t g) { return g == kind(GroundKind::Path) || g == kind(GroundKind::Bridge); }

Point tile_point(std::int32_t x, std::int32_t y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// Dereferences without a test, so the drawing's own cell must be one that map_cell_at finds.
const MapCell& this_cell(const MapDraw& d) { return *map_cell_at(d, d.cx, d.cy); }

// Calls visit(x, y) for the cell's sample tiles, row by row.
template <class Visit>
void for_sample_tiles(const MapDraw& d, std::int32_t step, Visit visit) {
  // Sampling is aligned to multiples of the step in world tiles, not to the cell's corner, so the
  // lattice runs on unbroken across cells. With step 3, cell 0 visits 0, 3 to 15 and cell 1 visits
  // 18, 21 to 30; the square at 15 covers tiles 16 and 17 of the next cell.
  const std::int32_t x0 = d.cx * 16;
  const std::int32_t y0 = d.cy * 16;
  for (std::int32_t y = y0; y < y0 + 16; ++y) {
    if (y % step != 0) continue;
    for (std::int32_t x = x0; x < x0 + 16; ++x) {
      if (x % step != 0) continue;
      visit(x, y);
      pass_map_pieces();
    }
  }
}

void stroke_through(const MapDraw& d, Point a, Point b, Point c, float width, const Colour& colour) {
  const std::array<Point, 3> pts{map_point(d, a), map_point(d, b), map_point(d, c)};
  shapes::stroke_polyline(pts, width, colour);
}

}  // namespace

void draw_map_edge(const MapDraw& d, Point a, Point b, float width, const Colour& colour) {
  // The midpoint gets its own displacement, which bends the line, while edges that meet in a tile
  // corner get the same end point there. The circles fill the notch that wide strokes would leave
  // at such a joint.
  const std::array<Point, 3> pts{map_point(d, a), map_point(d, {(a.x + b.x) / 2, (a.y + b.y) / 2}), map_point(d, b)};
  shapes::stroke_polyline(pts, width, colour);
  if (width >= 1.5f) {
    shapes::fill_circle(pts[0].x, pts[0].y, width / 2, colour);
    shapes::fill_circle(pts[2].x, pts[2].y, width / 2, colour);
  }
}

void draw_dotted_map_line(const MapDraw& d, Point a, Point b, const Colour& colour) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // An infinite length would keep the loop below from ending; zero and NaN fail the first test.
  if (!(length > 0) || !std::isfinite(length)) return;
  for (float m = 0; m < length;) {
    // The last dash is cut at the end of the line. For a length of 2.1 the dashes are 0 to 0.45,
    // 0.75 to 1.2 and 1.5 to 1.95; the next would start at 2.25, so the loop stops.
    const float end = std::min(m + 0.45f, length);
    const std::array<Point, 2> dash{map_point(d, {a.x + dx * m / length, a.y + dy * m / length}),
                                    map_point(d, {a.x + dx * end / length, a.y + dy * end / length})};
    shapes::stroke_polyline(dash, 1.0f, colour);
    m = end + 0.3f;
  }
}

void draw_map_ground(const MapDraw& d) {
  const MapCell& cell = this_cell(d);
  const std::int32_t step = map_sample_step(d.viewport.zoom);
  const bool far = cell.state == CellState::Far;
  const auto side = static_cast<float>(step);
  for_sample_tiles(d, step, [&](std::int32_t x, std::int32_t y) {
    const float c = map_coverage(d, x, y);
    if (!(c > 0)) return;
    const std::uint8_t g = detail_ground(*cell.detail, x, y);
    // Must come before the level lookup, since a kind past the count would index beyond
    // GROUND_LEVELS.
    if (g >= game::GROUND_KIND_COUNT) return;
    // A far cell is not held to the levels; the coarse test below limits what it shows instead.
    const bool visible = far || cell.level >= GROUND_LEVELS[g];
    if (!visible || g == kind(GroundKind::Grass) || g == kind(GroundKind::Street)) return;
    if ((step >= 2 || far) && !coarse_kind(g)) return;
    // At one tile per sample the tint fades with coverage, so a coverage of 0.5 gives half the
    // darkening. A coarser sample stands for several tiles and is tinted in full.
    const float s = step == 1 ? c : 1.0f;
    const std::array<float, 3> delta = ground_delta(g);
    const Colour fill{MAP_PARCHMENT.r + s * delta[0], MAP_PARCHMENT.g + s * delta[1], MAP_PARCHMENT.b + s * delta[2],
                      1.0f};
    const Point p = tile_point(x, y);
    // Neighbouring squares pass the same corners to map_point, so the wobble opens no gaps between
    // them.
    fill_map_quad(map_point(d, p), map_point(d, {p.x + side, p.y}), map_point(d, {p.x + side, p.y + side}),
                  map_point(d, {p.x, p.y + side}), fill);
    // One diagonal per floor tile, from its lower left to its upper right corner, left out where
    // coverage is below one half.
    if (step == 1 && cell.state == CellState::Known && cell.level >= 70 && c >= 0.5f && floor_kind(g))
      stroke_through(d, {p.x, p.y + 1}, {p.x + 0.5f, p.y + 0.5f}, {p.x + 1, p.y}, 0.45f, FLAGSTONE);
  });
}

void draw_map_coasts(const MapDraw& d) {
  const std::int32_t step = map_sample_step(d.viewport.zoom);
  const auto side = static_cast<float>(step);
  // The line grows with the drawn size of a sample, between 0.8 and 2.2 pixels. Zoom 10 with step
  // 1 gives 1.7; zoom 1 with step 3 gives 0.51, raised to 0.8.
  const float w = std::min(std::max(d.viewport.zoom * 0.17f * side, 0.8f), 2.2f);
  for_sample_tiles(d, step, [&](std::int32_t x, std::int32_t y) {
    const std::uint8_t u = map_kind_at(d, x, y);
    if (u == game::UNKNOWN_GROUND) return;
    const MapCell* own = map_cell_at(d, cell_of(x), cell_of(y));
    // The level of the cell holding this tile decides, even when the water lies in the
    // neighbouring cell.
    const bool ripples = step == 1 && known_at(own, 80);
    const Point p = tile_point(x, y);
    // The right side, then the lower side.
    for (int which = 0; which < 2; ++which) {
      // Looking only right and down draws each border once; the left and upper borders belong to
      // the visits of the tiles there. The neighbour is one step away, the next sample.
      const std::uint8_t v = which == 0 ? map_kind_at(d, x + step, y) : map_kind_at(d, x, y + step);
      if (v == game::UNKNOWN_GROUND || is_water(u) == is_water(v)) continue;
      const Point a = which == 0 ? Point{p.x + side, p.y} : Point{p.x, p.y + side};
      const Point b{p.x + side, p.y + side};
      draw_map_edge(d, a, b, w, MAP_INK);
      if (!ripples) continue;
      // Into the water: back towards this tile when it is the wet one.
      const float into = is_water(u) ? -1.0f : 1.0f;
      // Two fainter copies of the edge are moved into the water. With tile 4 wet and tile 5 dry
      // the coast is at x = 5 and the ripples at 4.68 and 4.3. At 0.6 w they are at most 1.32
      // wide, so they get no round ends.
      for (const auto& [shift, colour] : {std::pair{0.32f, RIPPLE_NEAR}, std::pair{0.7f, RIPPLE_FAR}}) {
        const Point o = which == 0 ? Point{into * shift, 0} : Point{0, into * shift};
        draw_map_edge(d, {a.x + o.x, a.y + o.y}, {b.x + o.x, b.y + o.y}, 0.6f * w, colour);
      }
    }
  });
}

void draw_map_guesses(const MapDraw& d) {
  const MapCell& cell = this_cell(d);
  if (d.viewport.zoom < 2.5f || !known_at(&cell, 90)) return;
  constexpr std::array<std::array<std::int32_t, 2>, 4> DIRECTIONS{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
  // With all four neighbours present every tile of the cell is fully
  // covered, so a tile off the cell's rim has nothing to guess towards.
  auto present = [&d](std::int32_t cx, std::int32_t cy) {
    const MapCell* n = map_cell_at(d, cx, cy);
    return n != nullptr && n->state != CellState::Absent;
  };
  const bool surrounded = present(d.cx - 1, d.cy) && present(d.cx + 1, d.cy) && present(d.cx, d.cy - 1) &&
                          present(d.cx, d.cy + 1);
  for_sample_tiles(d, 1, [&](std::int32_t x, std::int32_t y) {
    // The mask gives the place within the cell for negative tiles too: -1 & 15 is 15.
    const std::int32_t mx = x & 15;
    const std::int32_t my = y & 15;
    if (surrounded && mx >= 1 && mx <= 14 && my >= 1 && my <= 14) return;
    const std::uint8_t g = map_kind_at(d, x, y);
    if (g == game::UNKNOWN_GROUND) return;
    const Point m{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
    for (const auto& [ex, ey] : DIRECTIONS) {
      const std::int32_t nx = x + ex;
      const std::int32_t ny = y + ey;
      // A direction is skipped only when the next tile is at least half covered and its cell is
      // present; otherwise it counts as leading off the known map.
      if (map_coverage(d, nx, ny) >= 0.5f) {
        const MapCell* n = map_cell_at(d, cell_of(nx), cell_of(ny));
        if (n != nullptr && n->state != CellState::Absent) continue;
      }
      const auto fx = static_cast<float>(ex);
      const auto fy = static_cast<float>(ey);
      // The road must also come from the tile behind, so one that merely runs along the edge is
      // not carried outwards.
      if (is_way(g) && is_way(map_kind_at(d, x - ex, y - ey)))
        draw_dotted_map_line(d, {m.x + 0.5f * fx, m.y + 0.5f * fy}, {m.x + 2.6f * fx, m.y + 2.6f * fy}, GUESS);
      // Swapping ex and ey gives a neighbour to the side, and a shore between the two tiles runs
      // towards the edge. Only one side is tested per direction, so a shore is not guessed twice.
      // For land at (15, 4), water at (15, 5) and direction (1, 0) the line runs from (16, 5) to
      // (18.1, 5).
      const std::uint8_t s = map_kind_at(d, x + ey, y + ex);
      if (s != game::UNKNOWN_GROUND && is_water(g) != is_water(s)) {
        const Point base{m.x + 0.5f * fy, m.y + 0.5f * fx};
        draw_dotted_map_line(d, {base.x + 0.5f * fx, base.y + 0.5f * fy}, {base.x + 2.6f * fx, base.y + 2.6f * fy},
                             GUESS);
      }
    }
  });
}

}  // namespace dm::client
