/*
 * Turns the session into the picture in the world view: it gathers the scene's contents, has them
 * drawn, then lays the hold fade and the hit-point gauge over them. Strikes, flights and hit
 * points are picked by comparing recorded ticks with the display tick, so a record appears, ages
 * and drops out without being removed here. The contents borrow the tile source and the mirror's
 * levels, so both must stay in place until the scene is drawn. Without a world the map is empty
 * and there is no gauge.
 */
#include "client/panels/screen/world_overlays.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <variant>

#include "base/numeric.hpp"
#include "shapes/prims.hpp"
#include "client/art/world/overlays.hpp"
#include "client/mirror/mirror_tiles.hpp"
#include "client/motion/inventory_view.hpp"
#include "client/motion/roamers.hpp"
#include "client/session/first_quest.hpp"
#include "game/content/registry.hpp"

namespace dm::client {
namespace {


// The seed of a stroke: its doubled tick rounded (halves up) and held to
// 32 bits, spread by a golden-ratio multiply, then keyed by the worked tile.
std::uint32_t stroke_seed(double tick, Tile work_tile) {
  // Doubling keeps half ticks apart: tick 10 gives 20 and tick 10.5 gives 21, so two strokes half
  // a tick apart get different seeds.
  const std::uint32_t doubled = base::saturate_cast<std::uint32_t>(std::floor(2 * tick + 0.5));
  // The product wraps at 32 bits by design of unsigned arithmetic. x is widened before the shift
  // and fills the upper half, y the lower: tile (3, 5) gives 0x00030005. The level takes no part.
  return (doubled * 2654435761u) ^ ((std::uint32_t{work_tile.x} << 16) | work_tile.y);
}

bool player_before(const PlayerId& a, const PlayerId& b) {
  return a.index != b.index ? a.index < b.index : a.generation < b.generation;
}

// The contents keep a pointer to their map, so the empty list has to outlive the call; a static
// one does.
const game::AreaList& no_levels() {
  static const game::AreaList empty{};
  return empty;
}

}  // namespace

std::vector<WorkStrike> shown_work_strikes(const SessionState& state) {
  // Sorting pointers to the records gives the strikes a stable order from frame to frame, whatever
  // order player_work is walked in, and copies no record. They are valid as long as player_work is
  // not changed.
  std::vector<std::pair<PlayerId, const WorkRecord*>> workers;
  for (const auto& [player, record] : state.player_work) workers.emplace_back(player, &record);
  std::sort(workers.begin(), workers.end(), [](const auto& a, const auto& b) { return player_before(a.first, b.first); });

  const double seconds_per_tick = state.nominal_tick_interval;
  // 1.3 s in ticks, for instance 2.6 ticks at 0.5 s per tick. The interval must be above zero.
  const double window = 1.3 / seconds_per_tick;
  std::vector<WorkStrike> strikes;
  for (const auto& [player, record] : workers) {
    for (const double t : record->strikes) {
      const double age = state.display_tick - t;
      // A negative age means the stroke lies ahead of the display tick; it is held back until the
      // tick gets there.
      if (!(age >= 0 && age <= window)) continue;
      WorkStrike strike;
      if (const auto* station = std::get_if<const game::StationDef*>(&record->place)) {
        strike.target_kind = 1;
        strike.station = *station;
      } else if (const auto* node = std::get_if<const game::NodeDef*>(&record->place)) {
        strike.node = *node;
      }
      strike.worker_x = static_cast<float>(record->player_tile.x);
      strike.worker_y = static_cast<float>(record->player_tile.y);
      strike.age = static_cast<float>(age * seconds_per_tick);
      strike.seed = stroke_seed(t, record->work_tile);
      strike.tile = record->work_tile;
      strikes.push_back(strike);
    }
  }
  return strikes;
}

std::vector<ItemFlight> shown_item_flights(const SessionState& state) {
  const double seconds_per_tick = state.nominal_tick_interval;
  std::vector<ItemFlight> flights;
  for (const ItemMark& mark : state.world_update_marks.item_marks) {
    // Tested before the cast further down, so only codes up to Received become an ItemFlightKind.
    if (mark.code > static_cast<std::uint32_t>(ItemFlightKind::Received)) continue;
    const double age = state.display_tick - static_cast<double>(mark.tick);
    // At 0.5 s per tick, code 1 lasts 2.2 ticks and the others 1.5.
    const double window = (mark.code == 1 ? 1.1 : 0.75) / seconds_per_tick;
    if (!(age >= 0 && age <= window)) continue;
    ItemFlight flight;
    flight.item = mark.item;
    flight.count = mark.count;
    flight.kind = static_cast<ItemFlightKind>(mark.code);
    if (const auto* station = std::get_if<const game::StationDef*>(&mark.place)) {
      flight.target_kind = 1;
      flight.station = *station;
    } else if (const auto* node = std::get_if<const game::NodeDef*>(&mark.place)) {
      flight.node = *node;
    }
    flight.age = static_cast<float>(age * seconds_per_tick);
    // x sits in the low 16 bits and y in the high ones: 0x00050003 is x 3, y 5. stroke_seed packs
    // its tile the other way round, so the two are not interchangeable.
    flight.tile = Tile{static_cast<std::uint16_t>(mark.tile_xy & 0xFFFFu), static_cast<std::uint16_t>(mark.tile_xy >> 16),
                       mark.level};
    if (state.world) {
      const Tile own = state.world->header.own_tile;
      flight.actor_x = static_cast<float>(own.x);
      flight.actor_y = static_cast<float>(own.y);
    }
    flights.push_back(flight);
  }
  return flights;
}

// Chooses the value in a fixed order: zero while the player's own body is shown, then the queue at
// the display tick, and the header only when the queue is empty.
std::optional<OwnHitpoints> own_state_at_display_time(const SessionState& state) {
  if (!state.world) return std::nullopt;
  const WorldMirror& mirror = *state.world;
  OwnHitpoints own;
  bool fallen = false;
  for (const FallenFigure& body : state.fights.fallen_figures) {
    // A yielded body counts for 4.2 ticks, any other for 3.5.
    const double age = state.display_tick - static_cast<double>(body.tick);
    if (body.player == mirror.own_player && age >= 0 && age <= (body.yielded != 0 ? 4.2 : 3.5)) fallen = true;
  }
  const auto& queue = state.fights.own_hitpoints;
  if (fallen) {
    own.value = 0;
  } else if (queue.empty()) {
    own.value = mirror.header.hitpoints;
  } else {
    // With entries (9, 30) and (11, 24), display tick 10 shows 30 and tick 11 shows 24; before
    // tick 9 the first value stands in.
    own.value = queue.front().second;
    for (const auto& [tick, value] : queue)
      if (static_cast<double>(tick) <= state.display_tick) own.value = value;
  }
  // The maximum is 10 plus the level of the first skill: level 5 gives 15.
  own.maximum = 10 + game::skill_level_for_xp(skill_experience(mirror.header)[0]);
  for (const std::uint64_t t : state.fights.meal_ticks) {
    const double since = state.display_tick - static_cast<double>(t);
    if (since >= 0 && since <= 2) own.recent = true;
  }
  return own;
}

// The meal is tested first, so it shows green even at low hit points. Multiplying by three avoids
// the rounding of a division: of 20, 7 gives 21 and stays light, 6 gives 18 and warns. The
// saturating multiply keeps a huge value from wrapping round to a small one.
shapes::Colour gauge_colour(const OwnHitpoints& own) {
  if (own.recent) return {90.0f / 255, 160.0f / 255, 74.0f / 255, 1};
  if (base::saturating_mul(own.value, std::uint32_t{3}) > own.maximum) return {235.0f / 255, 231.0f / 255, 220.0f / 255, 1};
  return {1, 140.0f / 255, 102.0f / 255, 1};
}

// Rises for 0.3 s and falls for 0.3 s: 0.5 at 0.15 s, 1 at 0.3 s, 0.5 again at 0.45 s. From 0.6 s
// on the clamp holds it at 0, even if the hold goes on.
float hold_fade_alpha(const SessionState& state) {
  if (state.held_updates.hold == HeldUpdates::Hold::NotHolding) return 0;
  const double t = state.now - state.held_updates.hold_time;
  const double alpha = t < 0.3 ? t / 0.3 : 1 - (t - 0.3) / 0.3;
  return static_cast<float>(std::clamp(alpha, 0.0, 1.0));
}

SceneContents world_scene_contents(const SessionState& state, const game::TileSource& tiles, float now) {
  SceneContents contents;
  contents.tile_source = &tiles;
  contents.clock = now;
  contents.map = &no_levels();
  contents.people = collect_roamers(state);
  contents.work_strikes = shown_work_strikes(state);
  contents.item_flights = shown_item_flights(state);
  if (!state.world) return contents;

  const WorldMirror& mirror = *state.world;
  const game::Level level = mirror.header.own_tile.level;
  contents.terrain_cache_key = mirror.stamp;
  contents.map = &mirror.levels;
  contents.path_tiles = mirror.header.pending_steps;
  contents.alt_palette = mirror.current_level.flag;
  contents.darkness = mirror.current_level.flag;
  for (const auto& [sector, node_tiles] : mirror.node_tiles_by_sector) {
    if (sector.level != level) continue;
    // A listed tile with no entry in nodes_by_tile is passed over.
    for (const Tile tile : node_tiles)
      if (const auto found = mirror.nodes_by_tile.find(tile); found != mirror.nodes_by_tile.end())
        contents.nodes.push_back({found->second, tile, 0, 0});
  }
  for (const StationEntry& station : mirror.stations)
    if (station.level == level) contents.stations.push_back({station.station, Tile{station.x, station.y, station.level}, station.rotation});
  for (const auto& [sector, pieces] : mirror.decor_by_sector)
    if (sector.level == level) contents.decor.insert(contents.decor.end(), pieces.begin(), pieces.end());
  for (const auto& [sector, walls] : mirror.sides.walls_by_sector)
    if (sector.level == level) contents.walls.insert(contents.walls.end(), walls.begin(), walls.end());
  const Tile own = mirror.header.own_tile;
  for (const PassageEntry& passage : mirror.passages) {
    if (passage.tile.level != level) continue;
    // Keeps passages at most 26 tiles away on each axis, a square around the player: from x 100
    // that is 74 to 126.
    if (std::abs(int{passage.tile.x} - int{own.x}) < 27 && std::abs(int{passage.tile.y} - int{own.y}) < 27)
      contents.passages.push_back({passage.passage, passage.tile, passage.rotation, passage.flag});
  }
  for (const GroundItem& ground : mirror.ground_items)
    if (ground.tile.level == level)
      contents.ground_items.push_back({ground.item, ground.count, static_cast<std::uint32_t>(ground.id), ground.tile});
  for (const GraveMark& grave : mirror.graves) contents.lists.tile_marks.push_back(grave.tile);
  return contents;
}

void draw_world_overlays(const SessionState& state, const SceneView& view, float now) {
  // Both sources are locals of this function because contents keeps the address of the chosen one
  // until the scene is drawn.
  const game::EmptyTileSource empty;
  std::optional<MirrorTileSource> mirror_tiles;
  if (state.world) mirror_tiles.emplace(*state.world);
  const game::TileSource& tiles = mirror_tiles ? static_cast<const game::TileSource&>(*mirror_tiles) : empty;
  const SceneContents contents = world_scene_contents(state, tiles, now);
  draw_world_scene(contents, view);

  const shapes::Rect& v = view.viewport;
  // Comes after the scene and before the gauge, so the fade darkens the world but leaves the gauge
  // readable.
  if (const float alpha = hold_fade_alpha(state); alpha > 0) shapes::fill_rect(v.x, v.y, v.w, v.h, shapes::Colour{0, 0, 0, alpha});

  // The map switch and its ring reach down to 47.5, so the gauge starts at 54 once the switch is
  // shown and at 15 before. Its centre is 29.5 lower, at 83.5 or 44.5, the heights hit_xp_marks
  // uses for its row.
  const float top = v.y + (mind_the_paces_done(state) ? 54.0f : 15.0f);
  const float gauge_x = v.x + v.w - 58.5f;
  if (const std::optional<OwnHitpoints> own = own_state_at_display_time(state)) {
    draw_round_gauge(gauge_x, top + 29.5f, own->value, own->maximum, gauge_colour(*own));
  }
}

}  // namespace dm::client
