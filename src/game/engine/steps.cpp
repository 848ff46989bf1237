/*
 * Answers whether a body may stand on a tile, step off it, reach across a counter or see along a
 * line. Ground knowledge and the closed set decide what can be stood on, while side bits decide
 * what can be crossed. The two are tested separately, so a caller that moves a body needs both the
 * step and the destination checked. Nothing here keeps state; every answer comes from the
 * arguments, and missing data usually means no.
 */
#include "game/engine/steps.hpp"

#include <cstdlib>

#include "game/content/defs.hpp"

namespace dm::game {

namespace {

// The side bit of a tile facing each straight direction 0, 2, 4, 6.
constexpr std::uint8_t straight_facing_bit(Direction d) {
  switch (d) {
    case 0: return SIDE_UP;
    case 2: return SIDE_RIGHT;
    case 4: return SIDE_DOWN;
    default: return SIDE_LEFT;
  }
}

// For each diagonal: the bits of the tile toward the corner, and of the
// diagonal neighbour facing back.
struct CornerBits {
  std::uint8_t own;
  std::uint8_t neighbour;
};
constexpr CornerBits corner_bits(Direction d) {
  switch (d) {
    case 1: return {SIDE_UP | SIDE_RIGHT, SIDE_LEFT | SIDE_DOWN};
    case 3: return {SIDE_DOWN | SIDE_RIGHT, SIDE_UP | SIDE_LEFT};
    case 5: return {SIDE_DOWN | SIDE_LEFT, SIDE_UP | SIDE_RIGHT};
    default: return {SIDE_UP | SIDE_LEFT, SIDE_DOWN | SIDE_RIGHT};
  }
}

// A null set means no tile is closed.
bool closed_in(const TileSet* closed, Tile tile) { return closed && closed->tile_flag(tile); }

int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

// None covers a level without an area, a tile outside the area and a block that is absent, so
// callers can treat all three as unknown.
std::optional<GroundKind> known_ground(const AreaList& ground, Tile tile) {
  const Area* area = ground.area(tile.level);
  if (!area) return std::nullopt;
  const std::uint32_t dx = static_cast<std::uint16_t>(tile.x - area->origin.x);
  const std::uint32_t dy = static_cast<std::uint16_t>(tile.y - area->origin.y);
  // The 16-bit offsets wrap for a tile left of or above the origin, so the direct comparisons must
  // stay. With origin 100 and width 64, x 163 gives 63 and passes, while 164 gives 64 and is
  // refused.
  if (tile.x < area->origin.x || tile.y < area->origin.y || dx >= area->level.width ||
      dy >= area->level.height)
    return std::nullopt;
  if (!area->block_at(tile.x, tile.y)) return std::nullopt;
  return area->ground_at(tile.x, tile.y);
}

bool is_standable(const AreaList& ground, Tile tile, bool closed) {
  if (closed) return false;
  std::optional<GroundKind> kind = known_ground(ground, tile);
  return kind && is_walkable_ground(*kind);
}

bool is_standable(const PathContext& context, Tile tile) {
  return context.ground && is_standable(*context.ground, tile, closed_in(context.closed, tile));
}

// A straight step reads only the bits of the tile being left; a diagonal also reads the far tile's
// bits at the shared corner.
bool side_open(const Sides& sides, Tile tile, Direction d) {
  if (d >= 8) return false;
  const std::uint8_t own = sides.tile_sides(tile);
  if (is_straight(d)) return (own & straight_facing_bit(d)) == 0;
  const CornerBits bits = corner_bits(d);
  if ((own & bits.own) != 0) return false;
  std::optional<Tile> next = step_from(tile, d);
  if (!next) return true;
  return (sides.tile_sides(*next) & bits.neighbour) == 0;
}

// The destination is not tested for standing. A diagonal also needs both tiles flanking the corner
// to be standable, so a body cannot cut past a blocked one.
bool can_step(const PathContext& context, Tile tile, Direction d) {
  if (d >= 8 || !context.sides) return false;
  if (is_straight(d)) return side_open(*context.sides, tile, d);
  // Widened and signed, so stepping below 0 or above 65535 is refused instead of wrapping to the
  // far edge.
  const std::int32_t x = std::int32_t{tile.x} + DIRECTION_DX[d];
  if (x < 0 || x > 65535) return false;
  const Tile beside{static_cast<std::uint16_t>(x), tile.y, tile.level};
  if (!is_standable(context, beside)) return false;
  const std::int32_t y = std::int32_t{tile.y} + DIRECTION_DY[d];
  if (y < 0 || y > 65535) return false;
  const Tile above{tile.x, static_cast<std::uint16_t>(y), tile.level};
  if (!is_standable(context, above)) return false;
  return side_open(*context.sides, tile, d);
}

bool step_between_open(const PathContext& context, Tile from, Tile to) {
  if (!context.sides) return false;
  const Direction touching = direction_between(from, to);
  if (touching < 8) return side_open(*context.sides, from, touching);
  // The reach across a counter stays on one level: a counter on this level
  // says nothing about a tile above or below it.
  if (from.level != to.level) return false;
  const int dx = int{to.x} - from.x;
  const int dy = int{to.y} - from.y;
  const bool straight_two = (std::abs(dx) == 2 && dy == 0) || (dx == 0 && std::abs(dy) == 2);
  if (!straight_two) return false;
  Direction d = NO_STEP;
  // The sign turns an offset of 2 into the unit step held in the direction tables.
  for (Direction c = 0; c < 8; c += 2) {
    if (DIRECTION_DX[c] == sign(dx) && DIRECTION_DY[c] == sign(dy)) d = c;
  }
  std::optional<Tile> middle = step_from(from, d);
  if (!middle || !context.world) return false;
  std::optional<DecorEntry> decor = context.world->sector_entry_at_tile(*middle);
  if (!decor || !decor->def || !decor->def->counter) return false;
  // Both crossings must be open: onto the counter tile, then off it in the same direction.
  return side_open(*context.sides, from, d) && side_open(*context.sides, *middle, d);
}

namespace {

bool lets_sight_through(const PathContext& context, Tile tile) {
  const bool closed = closed_in(context.closed, tile);
  std::optional<GroundKind> kind =
      context.ground ? known_ground(*context.ground, tile) : std::nullopt;
  // Without sight data, only open, walkable ground lets the line pass.
  if (!context.sight) return !closed && kind && is_walkable_ground(*kind);
  if (!kind || *kind == GroundKind::Rock || *kind == GroundKind::CaveRock) return false;
  if (!closed) return true;
  // On a closed tile a node decides alone; the counter test runs only where there is none.
  if (const NodeDef* node = context.sight->node_at_tile(tile)) {
    return node->ground == NodeGround::Water;
  }
  std::optional<DecorEntry> decor = context.sight->sector_entry_at_tile(tile);
  return decor && decor->def && decor->def->counter;
}

}  // namespace

// Walks one tile per unit of the longer axis, checking each crossing. The tiles visited can depend
// on which end is first: (10,10) to (14,12) passes (11,11), (12,11), (13,12), but the reverse
// passes (13,11), (12,11), (11,10).
bool line_is_clear(const PathContext& context, Tile a, Tile b) {
  if (a.level != b.level || !context.sides) return false;
  // 64 bits matter because 2 * dx * u can exceed 32 bits on long lines.
  const std::int64_t dx = std::int64_t{b.x} - a.x;
  const std::int64_t dy = std::int64_t{b.y} - a.y;
  const std::int64_t g = std::max(std::abs(dx), std::abs(dy));
  if (g == 0) return true;
  const std::int64_t sx = (dx > 0) - (dx < 0);
  const std::int64_t sy = (dy > 0) - (dy < 0);
  Tile previous = a;
  for (std::int64_t u = 1; u <= g; ++u) {
    // dx * u / g rounded to nearest, halves away from zero (division truncates).
    const Tile point{static_cast<std::uint16_t>(a.x + (sx * g + 2 * dx * u) / (2 * g)),
                     static_cast<std::uint16_t>(a.y + (sy * g + 2 * dy * u) / (2 * g)), a.level};
    const Direction e = direction_between(previous, point);
    if (!side_open(*context.sides, previous, e)) return false;
    // The end tile is exempt, so a target that itself blocks sight can still be seen.
    if (u < g && !lets_sight_through(context, point)) return false;
    previous = point;
  }
  return true;
}

// Diagonal contact counts, and sides are read going outward from the tile.
bool touches_footprint(const Sides& sides, Tile tile, const BodyFootprint& footprint) {
  for (Direction d = 0; d < 8; ++d) {
    std::optional<Tile> next = step_from(tile, d);
    if (next && footprint_contains(footprint, *next) && side_open(sides, tile, d)) return true;
  }
  return false;
}

}  // namespace dm::game
