/*
 * Answers which decor, ground items, people, players and monsters lie at a tile or are drawn over
 * it, reading the session state and changing nothing in it. Two kinds of test run side by side:
 * the covers functions go by the tiles the mirror holds, while the drawn functions sample tracks
 * and body trails at the display tick. For monsters, living_place and the fall list yield places,
 * and drawn_over then tests each against the tile. The drawn queries first discard figures by
 * level or distance where they can, since sampling costs more, and the lists of people and
 * monsters are sorted at the end by keys gathered alongside them.
 */
#include "client/session/motion/world_queries.hpp"

#include <algorithm>
#include <cmath>

#include "client/session/motion/fights.hpp"
#include "client/session/motion/tracks.hpp"
#include "game/engine/body.hpp"
#include "game/engine/goals.hpp"
#include "game/special_figures.hpp"
#include "game/state/shape.hpp"

namespace dm::client {

namespace {

// Ticks a fallen monster stays drawn. The limit itself still counts, and hiding ground items,
// listing places and hit testing share it, so that a drop appears only once the body over it is
// gone.
constexpr double DEATH_SPAN = 3.5;
constexpr float NO_FACING = 1.5708f;


// Length shared by two intervals, zero when they are apart: 2.9 to 3.9 against 3.5 to 4.5 gives
// 0.4.
float overlap(float lo, float hi, float tile_lo, float tile_hi) {
  return std::max(0.0f, std::min(hi, tile_hi) - std::max(lo, tile_lo));
}

// True only for a body of exactly one link of size 1 with no offset, which covers just the
// monster's own tile. A definition without a body is not plain and goes the footprint way.
bool plain_link(const game::Monster& def) {
  return def.body && def.body->size() == 1 && (*def.body)[0].size == 1 && (*def.body)[0].ahead == 0 &&
         (*def.body)[0].right == 0;
}

bool footprint_covers(const game::BodyFootprint& grid, Tile tile) {
  if (tile.level != grid.level) return false;
  // Signed 64-bit differences make a tile before the origin come out negative, so the range test
  // below rejects it instead of meeting a wrapped value.
  const std::int64_t dx = std::int64_t{tile.x} - grid.origin_x;
  const std::int64_t dy = std::int64_t{tile.y} - grid.origin_y;
  if (dx < 0 || dx >= game::BodyFootprint::SIDE || dy < 0 || dy >= game::BodyFootprint::SIDE) return false;
  // Cells lie row by row: dx 2 and dy 1 give index SIDE + 2.
  return grid.cell(static_cast<int>(dy * game::BodyFootprint::SIDE + dx));
}

// The span looks into the definition's own list and must not outlive it; a missing body gives an
// empty span.
std::span<const game::BodyLink> links_of(const game::Monster& def) {
  if (!def.body) return {};
  return *def.body;
}

// Stable sort by a key, smallest first; the lists are a handful long.
template <class T>
void sort_by(std::vector<T>& items, const std::vector<float>& keys) {
  // The keys live in a list of their own, so indices are sorted and the items then copied in that
  // order. Keys 3, 1, 1 give the order 1, 2, 0: equal keys keep their list order. There must be a
  // key for each item.
  std::vector<std::size_t> order(items.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (std::size_t i : order) sorted.push_back(items[i]);
  items = std::move(sorted);
}

}  // namespace

std::optional<PlacedDecorAt> sector_entry_at_tile(const WorldMirror& mirror, Tile tile) {
  auto ref = mirror.decor_by_tile.find(tile);
  if (ref == mirror.decor_by_tile.end()) return std::nullopt;
  // The sector is packed with the level in the lowest 16 bits and its two coordinates in the next
  // two groups of 16. 0x000200050001 unpacks to level 1 and coordinates 5 and 2.
  const std::uint64_t packed = ref->second.sector;
  const SectorKey key{static_cast<game::Level>(packed & 0xffffu), static_cast<std::uint16_t>((packed >> 16) & 0xffffu),
                      static_cast<std::uint16_t>((packed >> 32) & 0xffffu)};
  auto list = mirror.decor_by_sector.find(key);
  // The tile index and the sector lists are separate maps, so a reference may name a sector or
  // position that is not there; that counts as no decor.
  if (list == mirror.decor_by_sector.end() || ref->second.index >= list->second.size()) return std::nullopt;
  const game::PlacedDecor& piece = list->second[ref->second.index];
  return PlacedDecorAt{piece.decor, piece.tile};
}

// An item is held back only if the fall lies on the same tile and lists that very item, so older
// items on the tile stay visible. A fall ahead of the display tick has a negative age and hides
// its items too, before the body starts to drop.
bool ground_item_shown(const SessionState& state, const GroundItem& item) {
  if (!state.world || item.tile.level != state.world->current_level.level.level) return false;
  return std::none_of(state.fights.monster_falls.begin(), state.fights.monster_falls.end(), [&](const MonsterFall& fall) {
    const double age = state.display_tick - static_cast<double>(fall.tick);
    return age <= DEATH_SPAN && fall.tile == item.tile &&
           std::find(fall.ground.begin(), fall.ground.end(), item) != fall.ground.end();
  });
}

std::vector<GroundItem> ground_items_shown(const SessionState& state) {
  std::vector<GroundItem> shown;
  if (!state.world) return shown;
  for (const GroundItem& item : state.world->ground_items)
    if (ground_item_shown(state, item)) shown.push_back(item);
  return shown;
}

// The kind is an index into the mirror's list, and the pointer looks into that list, so it holds
// only while the list is left unchanged.
const game::Monster* monster_def(const WorldMirror& mirror, const HeaderMonster& monster) {
  return monster.kind < mirror.monster_kinds.size() ? &mirror.monster_kinds[monster.kind] : nullptr;
}

namespace {

// Each better source overwrites the last: the header tile, then the motion track, then the blended
// body pose, which also sets the facing. With none of them the tile and the default facing stand.
// The caller must have checked that state.world is set.
RoamerPlace living_place(const SessionState& state, const HeaderMonster& m) {
  const FightMirror& fights = state.fights;
  const double t = state.display_tick;
  const game::Monster* def = monster_def(*state.world, m);
  RoamerPlace p;
  p.definition = def;
  p.monster = m.id;
  p.x = static_cast<float>(m.tile.x);
  p.y = static_cast<float>(m.tile.y);
  if (auto track = fights.monster_tracks.find(m.id); track != fights.monster_tracks.end()) {
    const MotionSample s = sample_track(track->second.track, t, std::nullopt);
    p.x = s.x;
    p.y = s.y;
  }
  if (auto facing = fights.monster_facing.find(m.id); facing != fights.monster_facing.end()) p.facing = facing->second;
  if (def != nullptr) {
    // The link count is checked before centres[0] is read; a pose with no links or more than the
    // limit leaves the track's position in place.
    if (auto pose = blend_body_poses(fights.body_trails, m.id, links_of(*def), t);
        pose && pose->links.count >= 1 && pose->links.count <= game::CREATURE_LINK_LIMIT) {
      p.x = pose->links.centres[0].x;
      p.y = pose->links.centres[0].y;
      p.facing = pose->heading;
    }
  }
  return p;
}

}  // namespace

std::vector<RoamerPlace> roamer_places(const SessionState& state) {
  std::vector<RoamerPlace> places;
  roamer_places(state, places);
  return places;
}

// Clearing keeps the list's capacity for the next frame. Living monsters come first, then falls,
// so a monster that is still in the header while it falls has two entries, told apart by dying.
void roamer_places(const SessionState& state, std::vector<RoamerPlace>& places) {
  places.clear();
  if (!state.world) return;
  const WorldMirror& mirror = *state.world;
  const FightMirror& fights = state.fights;
  const double t = state.display_tick;
  for (const HeaderMonster& m : mirror.header.monsters) places.push_back(living_place(state, m));
  for (const MonsterFall& fall : fights.monster_falls) {
    const double age = t - static_cast<double>(fall.tick);
    if (age > DEATH_SPAN) continue;
    RoamerPlace p;
    // A fall whose tick the display time has not reached is listed with dying 0 and age 0, so it
    // stands at its place of death until then.
    p.dying = age >= 0.0 ? 1 : 0;
    p.age = age >= 0.0 ? static_cast<float>(std::min(age, DEATH_SPAN)) : 0.0f;
    p.definition = fall.monster;
    p.monster = fall.id;
    p.facing = fall.facing;
    if (fall.has_pose != 0 && fall.pose.count >= 1 && fall.pose.count <= game::CREATURE_LINK_LIMIT) {
      p.x = fall.pose.centres[0].x;
      p.y = fall.pose.centres[0].y;
    } else {
      // Without a pose the position comes from the tile and the size of the first link. An odd
      // size has a middle tile and needs no shift; an even one has its centre half a tile on. Size
      // 3 gives s = 2 and 1.0 - 1 = 0, size 2 gives s = 1 and 0.5 - 0 = 0.5.
      std::uint32_t first = 0;
      if (fall.monster != nullptr && fall.monster->body && !fall.monster->body->empty())
        first = (*fall.monster->body)[0].size;
      // The zero case is kept apart because subtracting 1 from an unsigned 0 would wrap to a huge
      // size.
      const std::uint32_t s = first == 0 ? 0 : first - 1;
      const float shift = static_cast<float>(s) * 0.5f - static_cast<float>(s / 2);
      p.x = static_cast<float>(fall.tile.x) + shift;
      p.y = static_cast<float>(fall.tile.y) + shift;
    }
    places.push_back(p);
  }
}

// A track with no stops counts as no track, so callers fall back on the person's tile.
std::optional<std::array<float, 2>> tracked_position_of(const SessionState& state, std::uint64_t npc) {
  auto track = state.npc_motion.tracks.find(npc);
  if (track == state.npc_motion.tracks.end() || track->second.count == 0) return std::nullopt;
  const MotionSample s = sample_track(track->second, state.display_tick, std::nullopt);
  return std::array<float, 2>{s.x, s.y};
}

// The person's tile is the low corner of its turned shape and always counts as covered, even if
// the shape has nothing in that cell.
bool npc_covers_tile(const NpcEntry& npc, Tile tile) {
  const Tile at = unpack_xy(npc.tile_xy, npc.level);
  if (at == tile) return true;
  if (npc.look == nullptr || !game::shape_covers_several_tiles(npc.look->body)) return false;
  // Must come before the subtractions below, which are unsigned and would wrap for a tile before
  // the corner.
  if (tile.level != at.level || tile.x < at.x || tile.y < at.y) return false;
  const std::uint32_t col = tile.x - at.x;
  const std::uint32_t row = tile.y - at.y;
  const game::Shape& shape = npc.look->body;
  if (col >= game::rotated_width(shape, npc.rotation) || row >= game::rotated_height(shape, npc.rotation))
    return false;
  return game::shape_cell_at(shape, npc.rotation, static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row)) !=
         game::ShapeCell::Nothing;
}

bool monster_covers_tile(const HeaderMonster& monster, const game::Monster& def, Tile tile) {
  if (plain_link(def)) return monster.tile == tile;
  // A cheap test that spares building the footprint for monsters too far off to reach the tile.
  if (monster.tile.level != tile.level || game::chebyshev(monster.tile, tile) >= 9) return false;
  return footprint_covers(game::body_footprint(links_of(def), body_place(monster)), tile);
}

// One figure may cover two tiles. At x = 3.4 on the tile's row, the default box rounds to tile 3
// and overlaps tile 4 by 0.4, enough for both; at 3.3 the overlap is 0.3 and only tile 3 counts.
bool drawn_position_covers(float x, float y, const HitBox& box, Tile tile) {
  const float tx = static_cast<float>(tile.x);
  const float ty = static_cast<float>(tile.y);
  if (std::round(x) == tx && std::round(y) == ty) return true;
  const float w = overlap(x + box.dx, x + box.dx + box.w, tx - 0.5f, tx + 0.5f);
  const float h = overlap(y + box.dy, y + box.dy + box.h, ty - 0.5f, ty + 0.5f);
  return w * h >= 0.35f;
}

// The pointers look into the mirror's list and hold only until it changes. Without an own tile the
// nearness test cannot run, so the result is empty.
std::vector<const NpcEntry*> npcs_drawn_at(const SessionState& state, Tile tile) {
  std::vector<const NpcEntry*> found;
  if (!state.world) return found;
  const WorldMirror& mirror = *state.world;
  const std::optional<Tile> here = own_tile(mirror);
  if (!here) return found;
  std::vector<float> keys;
  for (const NpcEntry& npc : mirror.npcs) {
    // A person standing still is drawn on its own tile, its box at most
    // three rows up; only a walking one may be drawn away from it.
    if (!npc.roams && (npc.level != tile.level || game::chebyshev(unpack_xy(npc.tile_xy, npc.level), tile) > 3))
      continue;
    if (!target_tile_near(mirror, *here, npc)) continue;
    if (npc.look != nullptr && game::shape_covers_several_tiles(npc.look->body)) continue;
    std::optional<std::array<float, 2>> p;
    if (npc.roams) p = tracked_position_of(state, npc.id);
    // No track, or a person who does not roam: the figure stands in the middle of its turned
    // shape, so a width of 2 moves it half a tile on. tile_xy holds x in the low 16 bits and y in
    // the high ones.
    if (!p) {
      float w = 1.0f;
      float h = 1.0f;
      if (npc.look != nullptr) {
        w = static_cast<float>(game::rotated_width(npc.look->body, npc.rotation));
        h = static_cast<float>(game::rotated_height(npc.look->body, npc.rotation));
      }
      p = std::array<float, 2>{static_cast<float>(npc.tile_xy & 0xffffu) + std::max(w - 1.0f, 0.0f) / 2.0f,
                               static_cast<float>(npc.tile_xy >> 16) + std::max(h - 1.0f, 0.0f) / 2.0f};
    }
    HitBox box;
    if (npc.look != nullptr) {
      // This figure's box is wide and reaches far up: drawn at (5, 10) it spans y from 7.9 to
      // 10.45 and so covers rows 8 to 10 of its column.
      if (auto figure = game::special_figure_of(*npc.look); figure && figure->kind == game::FigureKind::Dormeur)
        box = HitBox{-0.9f, -2.1f, 1.8f, 2.55f};
    }
    if (npc.level != tile.level || !drawn_position_covers((*p)[0], (*p)[1], box, tile)) continue;
    found.push_back(&npc);
    keys.push_back(-(*p)[1]);  // the largest drawn y first
  }
  sort_by(found, keys);
  return found;
}

std::vector<PlayerId> players_drawn_at(const SessionState& state, Tile tile) {
  std::vector<PlayerId> found;
  if (!state.world || !std::holds_alternative<session_phase::Playing>(state.phase)) return found;
  const WorldMirror& mirror = *state.world;
  for (const HeaderPlayer& p : mirror.header.players) {
    // A track of four stops, each under three tiles apart, never draws a
    // player farther than this from its newest one.
    if (p.id == mirror.own_player || p.tile.level != tile.level || game::chebyshev(p.tile, tile) > 8) continue;
    // A player whose fallen figure is still showing is left out until its span is over.
    const bool fallen = std::any_of(
        state.fights.fallen_figures.begin(), state.fights.fallen_figures.end(), [&](const FallenFigure& f) {
          return f.player == p.id && state.display_tick - static_cast<double>(f.tick) <= fallen_figure_span(f);
        });
    if (fallen) continue;
    const MotionSample s = pawn_drawn_position(state, mirror, p.id);
    if (drawn_position_covers(s.x, s.y, HitBox{}, tile)) found.push_back(p.id);
  }
  return found;
}

namespace {

// Whether a monster drawn at the place covers the tile: by its body trail's
// place at this moment, else by its drawn position.
bool drawn_over(const SessionState& state, const RoamerPlace& place, Tile level_tile, Tile tile) {
  // When a trail exists its footprint alone decides, taken from whichever recorded state is nearer
  // in time; the drawn position is not tried as well. The definition is dereferenced here, so
  // consider turns away places without one first.
  if (auto trail = sample_body_trail(state.fights.body_trails, place.monster, state.display_tick)) {
    const game::BodyState* at = trail->fraction < 0.5f ? trail->earlier : trail->later;
    return at != nullptr && footprint_covers(game::body_footprint(links_of(*place.definition), *at), tile);
  }
  return level_tile.level == tile.level && drawn_position_covers(place.x, place.y, HitBox{}, tile);
}

// Farther than this from its tile no drawn body reaches: a body spans at
// most 8 tiles from its head, and a track of four stops, each under three
// tiles apart, lies at most 6 from its newest one.
constexpr int DRAWN_REACH = 16;

}  // namespace

std::vector<std::uint32_t> monsters_drawn_at(const SessionState& state, Tile tile) {
  std::vector<std::uint32_t> found;
  if (!state.world) return found;
  const WorldMirror& mirror = *state.world;
  std::vector<float> keys;
  // The squared distance from the drawn position orders the hits just as the distance itself
  // would, without a root.
  auto consider = [&](const RoamerPlace& place, Tile at) {
    if (place.definition == nullptr || !drawn_over(state, place, at, tile)) return;
    const float dx = place.x - static_cast<float>(tile.x);
    const float dy = place.y - static_cast<float>(tile.y);
    found.push_back(place.monster);
    keys.push_back(dx * dx + dy * dy);
  };
  for (const HeaderMonster& m : mirror.header.monsters) {
    if (m.tile.level != tile.level || game::chebyshev(m.tile, tile) > DRAWN_REACH) continue;
    consider(living_place(state, m), m.tile);
  }
  // A falling body whose id the list still holds is drawn too.
  for (const MonsterFall& fall : state.fights.monster_falls) {
    const double age = state.display_tick - static_cast<double>(fall.tick);
    if (age > DEATH_SPAN) continue;
    const auto listed = std::find_if(mirror.header.monsters.begin(), mirror.header.monsters.end(),
                                     [&](const HeaderMonster& m) { return m.id == fall.id; });
    if (listed == mirror.header.monsters.end()) continue;
    // The places are worked out again to find the falling entry; asking for dying skips the living
    // entry with the same id, which the loop above has dealt with.
    for (const RoamerPlace& place : roamer_places(state))
      if (place.dying != 0 && place.monster == fall.id) consider(place, fall.tile);
  }
  sort_by(found, keys);
  return found;
}

}  // namespace dm::client
