/*
 * Finds the body for the target ring in two steps: target_source picks a mark, which is a kind
 * with a tile or an entity id, and target_of_mark looks it up in the world mirror for a position
 * and a shape. shown_target chains the two. A thing that cannot be found gives nullopt at either
 * step, so the caller gets no target instead of an error. The session is only read.
 */
#include "client/screen/world/world_target.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "client/session/motion/world_queries.hpp"
#include "client/session/motion/fights.hpp"
#include "client/session/closers.hpp"
#include "game/state/shape.hpp"

namespace dm::client {
namespace {

// A binary search, so the list must be sorted by ascending id; null when the id is absent. The
// pointer goes into the list itself and is good only while the list stays unchanged.
template <class Entry>
const Entry* by_id(const std::vector<Entry>& sorted, std::uint64_t id) {
  const auto at = std::lower_bound(sorted.begin(), sorted.end(), id, [](const Entry& e, std::uint64_t v) { return e.id < v; });
  return at != sorted.end() && at->id == id ? &*at : nullptr;
}

SceneTarget at_point(std::uint16_t kind, float x, float y) {
  SceneTarget target;
  target.body.kind = kind;
  target.x = x;
  target.y = y;
  return target;
}

SceneTarget at_tile(std::uint16_t kind, Tile tile) {
  return at_point(kind, static_cast<float>(tile.x), static_cast<float>(tile.y));
}

SceneTarget footprint(const game::Shape& shape, std::uint8_t rotation, float x, float y) {
  // The cap at 65535 keeps the cast to 16 bits from wrapping a larger size round to a small one.
  SceneTarget target = at_point(TargetBody::FOOTPRINT, x, y);
  target.body.width = static_cast<std::uint16_t>(std::min<std::size_t>(game::rotated_width(shape, rotation), 65535));
  target.body.height = static_cast<std::uint16_t>(std::min<std::size_t>(game::rotated_height(shape, rotation), 65535));
  return target;
}

// The header's list only tells whether the creature is still there and which definition it has;
// its place comes from the fights' body pose at the display tick. Needs a world, which
// target_of_mark has checked.
std::optional<SceneTarget> monster_target(const SessionState& state, std::uint32_t id, ArtMonsters& art) {
  const WorldMirror& mirror = *state.world;
  const auto listed = std::find_if(mirror.header.monsters.begin(), mirror.header.monsters.end(),
                                   [&](const HeaderMonster& m) { return m.id == id; });
  if (listed == mirror.header.monsters.end()) return std::nullopt;  // gone or falling
  const game::Monster* def = monster_def(mirror, *listed);
  const game::MonsterDef* drawn = art.of(def);
  const std::optional<game::FigurePoint> at = monster_body_pose(state.fights, id, state.display_tick);
  if (def == nullptr || drawn == nullptr || !at) return std::nullopt;
  SceneTarget target = at_point(TargetBody::MONSTER, at->x, at->y);
  target.definition = drawn;
  // A view, not a copy: the text behind the key must outlive the target.
  target.body.monster = std::string_view(def->key);
  if (def->body && !game::is_plain_body(def->body)) {
    const auto pose = blend_body_poses(state.fights.body_trails, id, *def->body, state.display_tick);
    // Without a pose, or with a link count outside 1 to CREATURE_LINK_LIMIT, the target keeps the
    // plain MONSTER kind set above.
    if (pose && pose->links.count >= 1 && pose->links.count <= game::CREATURE_LINK_LIMIT) {
      target.body.kind = TargetBody::LINKED;
      target.body.link_count = pose->links.count;
      // Link centres are kept relative to the body's position: a centre at (12, 7) with the body
      // at (10, 6) becomes (2, 1).
      for (std::size_t i = 0; i < pose->links.count; ++i)
        target.body.links[i] = {pose->links.centres[i].x - at->x, pose->links.centres[i].y - at->y};
      target.body.body = drawn->body;
    }
  }
  return target;
}

}  // namespace

std::optional<TargetMarkState> target_source(const SessionState& state) {
  if (!std::holds_alternative<session_phase::Playing>(state.phase) || !state.world) return std::nullopt;
  const WorldMirror& mirror = *state.world;
  // A header from another tick does not describe the latest update, so the mark act_target_mark
  // stored with the order stands in.
  if (mirror.header.tick != state.last_tick) return state.pending_target_mark;
  const TargetMarkState named = target_of_activity(mirror.header.activity);
  if (named.kind != NO_MARK) return named;
  const std::vector<Tile>& walk = mirror.header.pending_steps;
  if (walk.empty()) return named;
  const Tile end{walk.back().x, walk.back().y, mirror.header.own_tile.level};
  const std::optional<game::FigurePoint> own = fighter_position(state, FighterKey{mirror.own_player});
  if (!own) return named;
  const float dx = own->x - static_cast<float>(end.x), dy = own->y - static_cast<float>(end.y);
  // The negated test also treats a NaN distance as arrived. Offsets of 0.3 and 0.4 give 0.5, so
  // the walk's end is still marked.
  if (!(std::sqrt(dx * dx + dy * dy) > 0.05f)) return named;
  return TargetMarkState{0, end, 0};
}

std::optional<SceneTarget> target_of_mark(const SessionState& state, const TargetMarkState& mark, ArtMonsters& art) {
  if (!state.world) return std::nullopt;
  const WorldMirror& mirror = *state.world;
  const game::Level level = mirror.header.own_tile.level;
  switch (mark.kind) {
    case 0: {
      // Kind 0 carries a tile and no id, so a grave is recognised by its tile alone; OpenGrave
      // orders are marked this way too.
      const bool grave = std::any_of(mirror.header.graves.begin(), mirror.header.graves.end(),
                                     [&](const GraveMark& g) { return g.tile == mark.tile; });
      return at_tile(grave ? 6 : TargetBody::NO_BODY, mark.tile);
    }
    case 1: {
      const std::optional<NodeAt> node = node_by_id(mirror, mark.entity);
      if (!node || node->tile.level != level) return std::nullopt;
      return at_tile(0, node->tile);
    }
    case 2: {
      const StationEntry* station = by_id(mirror.stations, mark.entity);
      // An entry can be listed with a null station, which has no shape to outline.
      if (station == nullptr || station->station == nullptr || station->level != level) return std::nullopt;
      return footprint(station->station->shape, station->rotation, station->x, station->y);
    }
    case 3: {
      const NpcEntry* npc = by_id(mirror.npcs, mark.entity);
      if (npc == nullptr || npc->level != level) return std::nullopt;
      const Tile tile = unpack_xy(npc->tile_xy, npc->level);
      float x = tile.x, y = tile.y;
      // The listed tile is the fallback; a tracked position, when there is one, replaces it.
      if (const auto tracked = tracked_position_of(state, npc->id)) {
        x = (*tracked)[0];
        y = (*tracked)[1];
      }
      // The person's own look goes before the outfit. With neither, or with a shape of a single
      // tile, the target is a point of kind 2.
      const game::Shape* shape =
          npc->look ? &npc->look->body : (npc->npc && npc->npc->outfit ? &npc->npc->outfit->body : nullptr);
      if (shape != nullptr && game::shape_covers_several_tiles(*shape)) return footprint(*shape, npc->rotation, x, y);
      return at_point(2, x, y);
    }
    case 4: {
      const PassageEntry* passage = by_id(mirror.passages, mark.entity);
      if (passage == nullptr) return std::nullopt;
      return at_tile(5, passage->tile);
    }
    case 5:
      return monster_target(state, static_cast<std::uint32_t>(mark.entity), art);
    case 6: {
      // Undoes player_word in closers.cpp: the entity 0x200000005 is index 5, generation 2.
      const PlayerId player{static_cast<std::uint32_t>(mark.entity), static_cast<std::uint32_t>(mark.entity >> 32)};
      const std::optional<game::FigurePoint> at = fighter_position(state, FighterKey{player});
      if (!at) return std::nullopt;
      return at_point(2, at->x, at->y);
    }
    default:
      return std::nullopt;
  }
}

std::optional<SceneTarget> shown_target(const SessionState& state, ArtMonsters& art) {
  const std::optional<TargetMarkState> mark = target_source(state);
  if (!mark) return std::nullopt;
  return target_of_mark(state, *mark, art);
}

}  // namespace dm::client
