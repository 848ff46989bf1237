/*
 * Works out which tiles a many-linked body covers. The head tile, facing and trail of past steps
 * give each link a place in body_link_places; body_footprint then stamps a disc per link into a
 * bit grid around the head, and the bounds and contains queries read that grid. Places may lie off
 * the map, and only the footprint drops such tiles.
 */
#include "game/engine/body.hpp"

#include <algorithm>

namespace dm::game {

namespace {

bool on_map(std::int64_t v) { return v >= 0 && v <= MAP_MAX; }

std::uint16_t clamp_coord(std::int64_t v) {
  return static_cast<std::uint16_t>(std::clamp<std::int64_t>(v, 0, MAP_MAX));
}

}  // namespace

std::optional<Tile> step_from(Tile tile, Direction d) {
  if (d >= 8) return std::nullopt;
  // Signed arithmetic lets a step from 0 give -1 and fail the map test; narrowed first, it would
  // become 65535.
  std::int32_t x = tile.x + DIRECTION_DX[d];
  std::int32_t y = tile.y + DIRECTION_DY[d];
  if (!on_map(x) || !on_map(y)) return std::nullopt;
  tile.x = static_cast<std::uint16_t>(x);
  tile.y = static_cast<std::uint16_t>(y);
  return tile;
}

// Matches one of the eight single-tile offsets exactly; a longer move or a change of level gives
// NO_STEP.
Direction direction_between(Tile from, Tile to) {
  if (from.level != to.level) return NO_STEP;
  std::int32_t dx = std::int32_t{to.x} - from.x;
  std::int32_t dy = std::int32_t{to.y} - from.y;
  for (Direction d = 0; d < 8; ++d) {
    if (DIRECTION_DX[d] == dx && DIRECTION_DY[d] == dy) return d;
  }
  return NO_STEP;
}

std::expected<Trail, std::string_view> trail_from_bytes(std::span<const std::uint8_t> bytes) {
  Trail trail;
  // Checked before the copy, since steps has a fixed size. The step values are not checked here;
  // trail_places treats 8 and above as standing still.
  if (bytes.size() > trail.steps.size()) return std::unexpected(TRAIL_TOO_LONG);
  std::copy(bytes.begin(), bytes.end(), trail.steps.begin());
  trail.count = static_cast<std::uint8_t>(bytes.size());
  return trail;
}

namespace {

// Entry 0 is the head and entry j + 1 lies one trail step from entry j. A bad or off-map step
// repeats the previous place, so later steps carry on from there.
std::array<LinkPlace, 9> trail_places(const BodyState& body) {
  std::array<LinkPlace, 9> places;
  places.fill({body.head.x, body.head.y});
  int count = std::min<int>(body.trail.count, 8);
  for (int j = 0; j < count; ++j) {
    places[j + 1] = places[j];
    Direction d = body.trail.steps[j];
    if (d >= 8) continue;
    std::int32_t x = places[j].x + DIRECTION_DX[d];
    std::int32_t y = places[j].y + DIRECTION_DY[d];
    if (on_map(x) && on_map(y)) places[j + 1] = {x, y};
  }
  return places;
}

}  // namespace

LinkPlaces body_link_places(std::span<const BodyLink> links, const BodyState& body) {
  const LinkPlace head{body.head.x, body.head.y};
  LinkPlaces out;
  out.fill(head);
  const auto trail = trail_places(body);
  const int trail_count = std::min<int>(body.trail.count, 8);
  const Direction f = body.facing & 7;  // a checked facing is 0..7 already
  // Two eighth-turns from the facing, the axis that right is measured along.
  const Direction g = static_cast<Direction>((f + 2) % 8);
  const std::size_t n = std::min(links.size(), MAX_BODY_LINKS);
  for (std::size_t i = 0; i < n; ++i) {
    const BodyLink& link = links[i];
    switch (link.kind) {
      case LinkKind::Head:
        out[i] = head;
        break;
      case LinkKind::By: {
        // Links are placed in order, so only an earlier one has its place ready; any other index
        // falls back to the head.
        LinkPlace base = link.index < i ? out[link.index] : head;
        out[i] = {base.x + DIRECTION_DX[f] * link.ahead + DIRECTION_DX[g] * link.right,
                  base.y + DIRECTION_DY[f] * link.ahead + DIRECTION_DY[g] * link.right};
        break;
      }
      case LinkKind::Behind:
        // With a trail shorter than the index, the link stands at the trail's last place, or on
        // the head when there is no trail.
        out[i] = trail[std::min<int>(link.index, trail_count)];
        break;
    }
  }
  return out;
}

bool BodyFootprint::empty() const {
  return std::all_of(bits.begin(), bits.end(), [](std::uint64_t w) { return w == 0; });
}

Tile BodyFootprint::cell_tile(int n) const {
  return Tile{clamp_coord(std::int64_t{origin_x} + n % SIDE),
              clamp_coord(std::int64_t{origin_y} + n / SIDE), level};
}

BodyFootprint body_footprint(std::span<const BodyLink> links, const BodyState& body) {
  BodyFootprint fp;
  // Puts the head in column 8, row 8 of the grid.
  fp.origin_x = std::int32_t{body.head.x} - 8;
  fp.origin_y = std::int32_t{body.head.y} - 8;
  fp.level = body.head.level;
  const LinkPlaces places = body_link_places(links, body);
  const std::size_t n = std::min(links.size(), MAX_BODY_LINKS);
  for (std::size_t i = 0; i < n; ++i) {
    const int s = links[i].size;
    // An even size has no middle tile: size 4 gives 1, so it covers -1 to +2 around its place.
    const int c = (s - 1) / 2;
    const std::int64_t corner_x = std::int64_t{places[i].x} - c;
    const std::int64_t corner_y = std::int64_t{places[i].y} - c;
    for (int a = 0; a < s; ++a) {
      for (int b = 0; b < s; ++b) {
        const int u = 2 * a + 1 - s;
        const int v = 2 * b + 1 - s;
        // u and v are twice the tile's offset from the centre of the square, which keeps the disc
        // test in whole numbers. For size 3 a corner gives 4 + 4 = 8, within 9, and stays; for
        // size 4 it gives 9 + 9 = 18, over 16, and is cut.
        if (u * u + v * v > s * s) continue;
        const std::int64_t tx = corner_x + b;
        const std::int64_t ty = corner_y + a;
        if (!on_map(tx) || !on_map(ty)) continue;
        const std::int64_t cx = tx - fp.origin_x;
        const std::int64_t cy = ty - fp.origin_y;
        // Tiles outside the grid are dropped; otherwise their index would land in another row or
        // past the end.
        if (cx < 0 || cx >= BodyFootprint::SIDE || cy < 0 || cy >= BodyFootprint::SIDE) continue;
        fp.set_cell(static_cast<int>(cy * BodyFootprint::SIDE + cx));
      }
    }
  }
  return fp;
}

// Returns the lowest and highest corners, which need not be covered themselves. An empty footprint
// gives the head tile twice, moved onto the map if needed.
std::pair<Tile, Tile> footprint_bounds(const BodyFootprint& fp) {
  bool any = false;
  Tile lo{}, hi{};
  for (int n = 0; n < BodyFootprint::CELLS; ++n) {
    if (!fp.cell(n)) continue;
    Tile t = fp.cell_tile(n);
    if (!any) {
      lo = hi = t;
      any = true;
      continue;
    }
    lo.x = std::min(lo.x, t.x);
    lo.y = std::min(lo.y, t.y);
    hi.x = std::max(hi.x, t.x);
    hi.y = std::max(hi.y, t.y);
  }
  if (!any) {
    Tile head{clamp_coord(std::int64_t{fp.origin_x} + 8), clamp_coord(std::int64_t{fp.origin_y} + 8),
              fp.level};
    return {head, head};
  }
  return {lo, hi};
}

bool footprint_contains(const BodyFootprint& fp, Tile tile) {
  if (tile.level != fp.level) return false;
  const std::int64_t cx = std::int64_t{tile.x} - fp.origin_x;
  const std::int64_t cy = std::int64_t{tile.y} - fp.origin_y;
  // Tested before flattening: column -1 of row 1 would otherwise read the last cell of row 0.
  if (cx < 0 || cx > 16 || cy < 0 || cy > 16) return false;
  return fp.cell(static_cast<int>(cy * BodyFootprint::SIDE + cx));
}

}  // namespace dm::game
