/*
 * Gathers what the world view needs for one frame and draws it. world_scene refills a reusable
 * scene in a fixed order: the fight index first, then the people, marks and fights that can do
 * without a world, then the nodes, stations, decor and walls read from the mirror.
 * draw_world_overlays fills that scene, draws it, and lays pulses, the hold fade, the banner,
 * skill marks and the heads-up gauges over it. Most of the small builders keep the entries whose
 * age at the display tick lies inside a window, and convert between ticks and seconds with the
 * nominal tick interval.
 */
#include "client/screen/world/world_overlays.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <variant>

#include "base/numeric.hpp"
#include "client/art/world/crossed_swords.hpp"
#include "client/art/world/scene_items.hpp"
#include "client/art/world/target_marks.hpp"
#include "client/session/motion/world_queries.hpp"
#include "client/session/mirror/chunk_range.hpp"
#include "client/session/mirror/mirror_tiles.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/session/motion/roamers.hpp"
#include "client/session/motion/tracks.hpp"
#include "client/session/duel_banner.hpp"
#include "client/screen/world/world_target.hpp"
#include "client/screen/world/heads_up.hpp"
#include "client/widgets/palette.hpp"
#include "game/content/registry.hpp"
#include "game/state/shape.hpp"
#include "shapes/prims.hpp"

namespace dm::client {
namespace {

constexpr double MARK_TICKS = 4.0;  // work pulses and skill marks
constexpr double ACTIVITY_TICKS = 5.0;
constexpr std::int32_t NEAR = 27;  // Chebyshev distance below which things count as near

// The seed of a stroke: its doubled tick rounded (halves up) and held to
// 32 bits, spread by a golden-ratio multiply, then keyed by the worked tile.
std::uint32_t stroke_seed(double tick, Tile work_tile) {
  // Tick 10.2 gives 20 and tick 10.25 gives 21, so strokes half a tick apart get different seeds.
  const std::uint32_t doubled = base::saturate_cast<std::uint32_t>(std::floor(2 * tick + 0.5));
  // The unsigned product simply wraps. The tile's x takes the upper 16 bits and y the lower, so
  // strokes at the same tick on different tiles differ as well.
  return (doubled * 2654435761u) ^ ((std::uint32_t{work_tile.x} << 16) | work_tile.y);
}

// Orders players by index, then generation, which makes the order of the strokes independent of
// how player_work is iterated.
bool player_before(const PlayerId& a, const PlayerId& b) {
  return a.index != b.index ? a.index < b.index : a.generation < b.generation;
}

bool near(Tile a, Tile b) {
  // The level is not compared, so callers check it themselves. A distance of 26 on either axis is
  // still near, 27 is not.
  return std::abs(std::int32_t{a.x} - std::int32_t{b.x}) < NEAR && std::abs(std::int32_t{a.y} - std::int32_t{b.y}) < NEAR;
}

std::uint64_t tile_key(Tile t) {
  // Each part has its own bits, so different tiles cannot share a key: level 1, x 2, y 3 gives
  // 4295098371.
  return (std::uint64_t{t.level} << 32) | (std::uint64_t{t.x} << 16) | t.y;
}

const HeaderPlayer* header_player(const WorldMirror& mirror, PlayerId id) {
  for (const HeaderPlayer& p : mirror.header.players)
    if (p.id == id) return &p;
  return nullptr;
}

// The level list of a scene without a world: one level of no tiles.
const game::AreaList& no_levels() {
  // Static, so the address put in a scene's map stays good after the call.
  static const game::AreaList empty{};
  return empty;
}

// The visible tiles' corners, the bottom edge moved down by `rows_below`;
// none when nothing is visible.
struct TileBox {
  // Both corners belong to the box, unlike the view's end column and row, which lie one past the
  // last tile.
  std::uint16_t x0, y0, x1, y1;
  game::Level level;
};
std::optional<TileBox> range_box(const VisibleTiles& v, std::uint64_t rows_below) {
  // An empty range is refused before the ends are lowered by one, so that subtraction cannot go
  // below zero. A start past 65535 does not fit a tile's coordinates.
  if (v.first_col >= v.end_col || v.first_row >= v.end_row || v.first_col > 65535 || v.first_row > 65535)
    return std::nullopt;
  const auto held = [](std::uint64_t n) { return static_cast<std::uint16_t>(std::min<std::uint64_t>(n, 65535)); };
  // Columns 10 to 30 and rows 5 to 20 (ends left out) with 6 rows below give x 10 to 29 and y 5 to
  // 25. The sum is made in 64 bits and then held to 65535, so it cannot wrap to the top of the
  // map.
  return TileBox{held(v.first_col), held(v.first_row), held(v.end_col - 1),
                 held(std::uint64_t{v.end_row} - 1 + rows_below), v.level};
}

// Footprint things are looked for six rows below the view, where tall
// pieces stand whose tops reach into it; point things only in the view.
constexpr std::uint64_t FOOTPRINT_ROWS_BELOW = 6;

// Empties every list of the contents, keeping their room, and puts back
// the defaults of the rest.
void clear_contents(SceneContents& c) {
  // The scene is reused from frame to frame, so whatever is not reset here would carry over. That
  // matters most for the fields world_scene sets only when there is a world.
  c.lists.creatures.clear();
  c.lists.tile_marks.clear();
  c.lists.highlight_tiles.clear();
  c.lists.hit_numbers.clear();
  c.lists.health_bars.clear();
  c.lists.missiles.clear();
  c.lists.impacts.clear();
  c.terrain_cache_key.reset();
  c.nodes.clear();
  c.stations.clear();
  c.decor.clear();
  c.walls.clear();
  c.passages.clear();
  c.ground_items.clear();
  c.people.clear();
  c.targets.clear();
  c.work_strikes.clear();
  c.item_flights.clear();
  c.writing_marks.clear();
  c.map = nullptr;
  c.tile_source = nullptr;
  c.path_tiles = {};
  c.clock = 0.0f;
  c.alt_palette = false;
  c.darkness = false;
}

}  // namespace

std::vector<WorkStrike> shown_work_strikes(const SessionState& state) {
  std::vector<WorkStrike> strikes;
  shown_work_strikes(state, strikes);
  return strikes;
}

void shown_work_strikes(const SessionState& state, std::vector<WorkStrike>& strikes) {
  strikes.clear();
  // The pointers lead into the session's work map and are good for this call only; the list is
  // kept for its room.
  thread_local std::vector<std::pair<PlayerId, const WorkRecord*>> workers;
  workers.clear();
  for (const auto& [player, record] : state.player_work) workers.emplace_back(player, &record);
  std::sort(workers.begin(), workers.end(), [](const auto& a, const auto& b) { return player_before(a.first, b.first); });

  const double seconds_per_tick = state.nominal_tick_interval;
  // 1.3 seconds in ticks: 2.6 ticks at an interval of 0.5 seconds.
  const double window = 1.3 / seconds_per_tick;
  for (const auto& [player, record] : workers) {
    for (const double t : record->strikes) {
      const double age = state.display_tick - t;
      if (!(age >= 0 && age <= window)) continue;
      WorkStrike strike;
      // A station sets the target kind to 1; a node leaves it at its default and fills the node
      // pointer instead.
      if (const auto* station = std::get_if<const game::StationDef*>(&record->place)) {
        strike.target_kind = 1;
        strike.station = *station;
      } else if (const auto* node = std::get_if<const game::NodeDef*>(&record->place)) {
        strike.node = *node;
      }
      // The worker stands on the tile recorded with the work, not on the place the pawn is drawn
      // now.
      strike.worker_x = static_cast<float>(record->player_tile.x);
      strike.worker_y = static_cast<float>(record->player_tile.y);
      strike.age = static_cast<float>(age * seconds_per_tick);
      // Seeded from the stroke's own time rather than its age, so the stroke looks the same in
      // each frame it is shown.
      strike.seed = stroke_seed(t, record->work_tile);
      strike.tile = record->work_tile;
      strikes.push_back(strike);
    }
  }
}

std::vector<ItemFlight> shown_item_flights(const SessionState& state, std::optional<game::FigurePoint> own) {
  std::vector<ItemFlight> flights;
  shown_item_flights(state, own, flights);
  return flights;
}

void shown_item_flights(const SessionState& state, std::optional<game::FigurePoint> own,
                        std::vector<ItemFlight>& flights) {
  flights.clear();
  const double seconds_per_tick = state.nominal_tick_interval;
  // When the caller found no own figure, the header's own tile stands in. Without a world either,
  // the actor's place keeps its defaults.
  if (!own && state.world) {
    const Tile tile = state.world->header.own_tile;
    own = game::FigurePoint{static_cast<float>(tile.x), static_cast<float>(tile.y)};
  }
  for (const ItemMark& mark : state.world_update_marks.item_marks) {
    // Larger codes have no flight kind, and dropping them here keeps the cast below within the
    // enum's known values.
    if (mark.code > static_cast<std::uint32_t>(ItemFlightKind::Received)) continue;
    const double age = state.display_tick - static_cast<double>(mark.tick);
    // Code 1 flies for 1.1 seconds and the others for 0.75: 2.2 and 1.5 ticks at an interval of
    // 0.5 seconds.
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
    // The packed tile has x in the low 16 bits and y in the high: 0x00050003 is x 3, y 5.
    flight.tile = Tile{static_cast<std::uint16_t>(mark.tile_xy & 0xFFFFu), static_cast<std::uint16_t>(mark.tile_xy >> 16),
                       mark.level};
    if (own) {
      flight.actor_x = own->x;
      flight.actor_y = own->y;
    }
    // A hand-over flies between the player and the partner where the partner stands.
    if (mark.code >= static_cast<std::uint32_t>(ItemFlightKind::Given))
      if (const auto at = fighter_position(state, FighterKey{mark.partner})) {
        // If the partner has no drawn place, the flight is still listed, just without the other
        // end.
        flight.has_other = 1;
        flight.other_x = at->x;
        flight.other_y = at->y;
      }
    flights.push_back(flight);
  }
}

std::vector<WritingMark> shown_timed_activities(const SessionState& state) {
  std::vector<WritingMark> marks;
  shown_timed_activities(state, marks);
  return marks;
}

void shown_timed_activities(const SessionState& state, std::vector<WritingMark>& marks) {
  marks.clear();
  // This check has to come before the world is dereferenced.
  if (!is_playing_in_world(state)) return;
  const WorldMirror& mirror = *state.world;
  const double t = state.display_tick;
  for (const HeaderPlayer& player : mirror.header.players) {
    const auto busy = state.hands_busy.find(player.id);
    if (busy == state.hands_busy.end()) continue;
    const double from = static_cast<double>(busy->second.from);
    // The start tick is included and the end tick is not, so the mark is gone at `until` itself.
    if (!(from <= t && t < static_cast<double>(busy->second.until))) continue;
    const MotionSample at = pawn_drawn_position(state, mirror, player.id);
    // Progress is the ticks passed over a fixed 5: a start at 100 seen at 102.5 gives 0.5. The end
    // tick does not stretch or shrink it.
    marks.push_back(WritingMark{at.x, at.y, static_cast<float>((t - from) / ACTIVITY_TICKS)});
  }
}

std::vector<SceneNode> shown_nodes(const WorldMirror& mirror) {
  std::vector<SceneNode> nodes;
  shown_nodes(mirror, nodes);
  return nodes;
}

void shown_nodes(const WorldMirror& mirror, std::vector<SceneNode>& nodes) {
  nodes.clear();
  const game::Level level = mirror.header.own_tile.level;
  thread_local std::vector<std::uint64_t> spent;  // tile keys, sorted
  spent.clear();
  // A node counts as depleted when the first entry of `leading` is not zero. The keys are
  // collected and sorted once so that each node below needs only a binary search.
  for (const NodeState& state : mirror.node_states)
    if (state.leading[0] != 0) spent.push_back(tile_key(unpack_xy(state.tile_xy, state.level)));
  std::sort(spent.begin(), spent.end());
  const SkillXp xp = skill_experience(mirror.header);
  for (const auto& [sector, node_tiles] : mirror.node_tiles_by_sector) {
    if (sector.level != level) continue;
    for (const Tile tile : node_tiles) {
      // A tile without a definition is skipped, since the action is read through that pointer.
      const auto found = mirror.nodes_by_tile.find(tile);
      if (found == mirror.nodes_by_tile.end() || found->second == nullptr) continue;
      const game::ActionDef& action = found->second->action;
      const auto skill = static_cast<std::size_t>(action.skill);
      // A skill outside the experience list counts as zero experience instead of reading past its
      // end.
      const std::uint8_t have = game::skill_level_for_xp(skill < xp.size() ? xp[skill] : 0);
      const bool depleted = std::binary_search(spent.begin(), spent.end(), tile_key(tile));
      // The last field marks a node above the player's skill. An equal level is enough: a node of
      // level 15 is not marked at skill level 15.
      nodes.push_back({found->second, tile, depleted, action.level > have});
    }
  }
}

std::vector<game::PlacedStation> stations_near(const WorldMirror& mirror) {
  std::vector<game::PlacedStation> stations;
  stations_near(mirror, stations);
  return stations;
}

void stations_near(const WorldMirror& mirror, std::vector<game::PlacedStation>& stations) {
  stations.clear();
  const Tile own = mirror.header.own_tile;
  for (const StationEntry& station : mirror.stations) {
    if (station.station == nullptr || station.level != own.level) continue;
    const Tile at{station.x, station.y, station.level};
    // A station may reach into range with only part of its shape, so each cell it covers is tested
    // and not just its anchor.
    game::ShapeTiles cells(station.station->shape, station.rotation, at);
    while (const std::optional<Tile> cell = game::next_shape_tile(cells)) {
      if (!near(*cell, own)) continue;
      // The anchor tile is stored, not the cell that was found near, and the break keeps a station
      // from being listed once per cell.
      stations.push_back({station.station, at, station.rotation});
      break;
    }
  }
}

std::vector<game::PlacedDecor> decor_in_range(const WorldMirror& mirror, const VisibleTiles& visible) {
  std::vector<game::PlacedDecor> decor;
  decor_in_range(mirror, visible, decor);
  return decor;
}

void decor_in_range(const WorldMirror& mirror, const VisibleTiles& visible, std::vector<game::PlacedDecor>& decor) {
  decor.clear();
  const std::optional<TileBox> box = range_box(visible, FOOTPRINT_ROWS_BELOW);
  if (!box) return;
  // The sectors give the candidates, and the footprint test then keeps the pieces that really
  // touch the box.
  const auto range = chunk_range(mirror.decor_by_sector, Tile{box->x0, box->y0, box->level},
                                 Tile{box->x1, box->y1, box->level});
  for_each_in_chunk_range(range, [&](const game::PlacedDecor& piece) {
    if (footprint_overlaps(piece, box->x0, box->y0, box->x1, box->y1)) decor.push_back(piece);
  });
}

std::vector<game::PlacedWall> walls_in_range(const WorldMirror& mirror, const VisibleTiles& visible) {
  std::vector<game::PlacedWall> walls;
  walls_in_range(mirror, visible, walls);
  return walls;
}

void walls_in_range(const WorldMirror& mirror, const VisibleTiles& visible, std::vector<game::PlacedWall>& walls) {
  walls.clear();
  // Walls are matched by their own tile, so the box is not extended below the view as it is for
  // decor.
  const std::optional<TileBox> box = range_box(visible, 0);
  if (!box) return;
  const auto range = chunk_range(mirror.sides.walls_by_sector, Tile{box->x0, box->y0, box->level},
                                 Tile{box->x1, box->y1, box->level});
  for_each_in_chunk_range(range, [&](const game::PlacedWall& wall) {
    const Tile t = wall.tile;
    if (t.x >= box->x0 && t.x <= box->x1 && t.y >= box->y0 && t.y <= box->y1) walls.push_back(wall);
  });
}

// Settles the player's own hitpoints for the display tick. A recent fall wins and shows zero, then
// comes the queue of timed values, and the header's number serves only when that queue is empty.
std::optional<OwnHitpoints> own_state_at_display_time(const SessionState& state) {
  if (!state.world) return std::nullopt;
  const WorldMirror& mirror = *state.world;
  OwnHitpoints own;
  bool fallen = false;
  for (const FallenFigure& body : state.fights.fallen_figures) {
    const double age = state.display_tick - static_cast<double>(body.tick);
    // A body that yielded holds the gauge at zero for 4.2 ticks, any other for 3.5.
    if (body.player == mirror.own_player && age >= 0 && age <= (body.yielded ? 4.2 : 3.5)) fallen = true;
  }
  const auto& queue = state.fights.own_hitpoints;
  if (fallen) {
    own.value = 0;
  } else if (queue.empty()) {
    own.value = mirror.header.hitpoints;
  } else {
    // The first value stands until a later entry's tick is reached: with (20, 9) and (22, 6), tick
    // 21 shows 9 and tick 22 shows 6.
    own.value = queue.front().second;
    for (const auto& [tick, value] : queue)
      if (static_cast<double>(tick) <= state.display_tick) own.value = value;
  }
  // The maximum is 10 plus the level of the first skill, so level 5 gives 15.
  own.maximum = 10 + game::skill_level_for_xp(skill_experience(mirror.header)[0]);
  for (const std::uint64_t t : state.fights.meal_ticks) {
    const double since = state.display_tick - static_cast<double>(t);
    // A meal marks the state as recent from its own tick until 2 ticks later, both ends included.
    if (since >= 0 && since <= 2) own.recent = true;
  }
  return own;
}

shapes::Colour gauge_colour(const OwnHitpoints& own) {
  // A recent meal comes first, so the gauge shows the good colour even when hitpoints are low.
  if (own.recent) return palette::GOOD;
  // True above a third of the maximum: of 30, 11 passes and 10 does not. The product saturates so
  // that a very large value cannot wrap round and look low.
  if (base::saturating_mul(own.value, std::uint32_t{3}) > own.maximum) return palette::LIGHT_TEXT;
  return palette::STOP;
}

float hold_fade_alpha(const SessionState& state) {
  if (state.held_updates.hold == HeldUpdates::Hold::NotHolding) return 0;
  // Runs on the session's `now`, not the display tick. The alpha climbs to 1 at 0.3 and sinks to 0
  // at 0.6, so 0.45 gives 0.5; the clamp holds it at 0 before and after.
  const double t = state.now - state.held_updates.hold_time;
  const double alpha = t < 0.3 ? t / 0.3 : 1 - (t - 0.3) / 0.3;
  return static_cast<float>(std::clamp(alpha, 0.0, 1.0));
}

std::vector<TilePulse> shown_work_pulses(const SessionState& state, const SceneView& view) {
  std::vector<TilePulse> pulses;
  if (!state.world) return pulses;
  const WorldMirror& mirror = *state.world;
  const double seconds_per_tick = state.nominal_tick_interval;
  // Here the window and the ages are in seconds: 4 ticks at 0.5 seconds make 2. The strikes and
  // flights above compare in ticks instead.
  const double window = MARK_TICKS * seconds_per_tick;
  thread_local FightIndex fights;
  bool indexed = false;
  for (const LevelUpMark& mark : state.world_update_marks.level_up_marks) {
    const double age = (state.display_tick - static_cast<double>(mark.tick)) * seconds_per_tick;
    if (!(age >= 0 && age < window)) continue;
    const HeaderPlayer* player = header_player(mirror, mark.player);
    if (player == nullptr) continue;
    // The index is built only once a mark passes the checks. The kept one may belong to an earlier
    // frame, so the flag starts false on each call.
    if (!indexed) fights.rebuild(state.fights, state.display_tick);
    indexed = true;
    const game::FigurePoint at = working_position(roamer_figure(state, mirror, *player, state.display_tick, fights));
    // The pulse is stored in screen coordinates, so it fits only the view it was worked out with.
    pulses.push_back({screen_x(view, at.x), screen_y(view, at.y), static_cast<float>(age), static_cast<float>(window)});
  }
  return pulses;
}

std::vector<SkillMark> shown_skill_marks(const SessionState& state) {
  const double seconds_per_tick = state.nominal_tick_interval;
  const double window = MARK_TICKS * seconds_per_tick;
  std::vector<SkillMark> marks;
  for (const LevelMark& mark : state.world_update_marks.level_marks) {
    const double age = (state.display_tick - static_cast<double>(mark.tick)) * seconds_per_tick;
    if (!(age >= 0 && age < window)) continue;
    marks.push_back({static_cast<float>(age), static_cast<float>(window), mark.level, mark.skill});
  }
  return marks;
}

std::optional<shapes::Colour> duel_icon_ring(const SessionState& state) {
  // No ring without a duel window whose timer is set; the colour then depends on whether both
  // sides have something at risk.
  if (!state.duel_window || !state.duel_window->timer) return std::nullopt;
  const bool both_at_risk = state.duel_window->risk_mine && state.duel_window->risk_theirs;
  return both_at_risk ? rgb(255, 107, 94) : rgb(125, 132, 140);
}

// The pointer leads into the list given, so it is good only until that list changes; null when the
// player's own figure is not in it.
const game::Roamer* own_figure(const std::vector<game::Roamer>& people) {
  for (const game::Roamer& person : people)
    if (person.kind == game::PersonKind::OwnPlayer) return &person;
  return nullptr;
}

// The scene returned still points at `tiles` and, with a world, at the mirror's levels, so both
// have to outlive it.
WorldScene world_scene(const SessionState& state, const SceneView& view, const game::TileSource& tiles, float now) {
  WorldScene scene;
  world_scene(state, view, tiles, now, scene);
  return scene;
}

void world_scene(const SessionState& state, const SceneView& view, const game::TileSource& tiles, float now,
                 WorldScene& scene) {
  // Last frame's creatures point at these records, which are about to be written over;
  // clear_contents drops those creatures before new ones are made.
  scene.monsters.clear();
  // collect_roamers and shown_creatures both read this index, so it has to be rebuilt for the
  // display tick before either runs.
  scene.fights.rebuild(state.fights, state.display_tick);
  SceneContents& contents = scene.contents;
  clear_contents(contents);
  contents.tile_source = &tiles;
  contents.clock = now;
  // An empty level list stands in so that the map is never null; it is replaced below when there
  // is a world.
  contents.map = &no_levels();
  collect_roamers(state, scene.fights, contents.people);
  // Stays empty when the people hold no own figure, and shown_item_flights then falls back to the
  // header's tile.
  std::optional<game::FigurePoint> own;
  if (const game::Roamer* figure = own_figure(contents.people)) own = game::FigurePoint{figure->x, figure->y};
  shown_work_strikes(state, contents.work_strikes);
  shown_item_flights(state, own, contents.item_flights);
  shown_timed_activities(state, contents.writing_marks);
  shown_creatures(state, scene.fights, scene.monsters, contents.lists.creatures);
  shown_health_bars(state, contents.lists.health_bars);
  shown_hit_numbers(state, contents.lists.hit_numbers);
  // The target shares the frame's monster definitions with the creatures, so a kind already made
  // is not made again.
  if (std::optional<SceneTarget> target = shown_target(state, scene.monsters)) contents.targets.push_back(std::move(*target));
  // What comes before copes with a missing world; what follows dereferences it.
  if (!state.world) return;

  const WorldMirror& mirror = *state.world;
  const Tile own_tile = mirror.header.own_tile;
  contents.terrain_cache_key = mirror.stamp;
  contents.map = &mirror.levels;
  contents.path_tiles = mirror.header.pending_steps;
  // One flag of the current level switches both the palette and the darkness.
  contents.alt_palette = mirror.current_level.flag;
  contents.darkness = mirror.current_level.flag;
  shown_nodes(mirror, contents.nodes);
  stations_near(mirror, contents.stations);
  const VisibleTiles visible = visible_tile_range(view);
  decor_in_range(mirror, visible, contents.decor);
  walls_in_range(mirror, visible, contents.walls);
  // A passage is judged by its single tile, unlike a station, whose whole shape is tested.
  for (const PassageEntry& passage : mirror.passages)
    if (passage.tile.level == own_tile.level && near(passage.tile, own_tile))
      contents.passages.push_back({passage.passage, passage.tile, passage.rotation, passage.flag});
  for (const GroundItem& ground : state.world->ground_items)
    if (ground_item_shown(state, ground))
      contents.ground_items.push_back({ground.item, ground.count, static_cast<std::uint32_t>(ground.id), ground.tile});
  for (const GraveMark& grave : mirror.header.graves) contents.lists.tile_marks.push_back(grave.tile);
}

void draw_world_overlays(const SessionState& state, const SceneView& view, const HeadsUpLayout& hud, float now) {
  const game::EmptyTileSource empty;
  // The scene keeps a pointer to the tile source, so both possible sources are locals that last
  // until drawing is done.
  std::optional<MirrorTileSource> mirror_tiles;
  if (state.world) mirror_tiles.emplace(*state.world);
  const game::TileSource& tiles = mirror_tiles ? static_cast<const game::TileSource&>(*mirror_tiles) : empty;
  // Kept from frame to frame, so a warm frame makes no fresh lists.
  thread_local WorldScene scene;
  // The kept scene still holds a pointer to an earlier call's tile source, so it has to be
  // refilled before anything reads it.
  world_scene(state, view, tiles, now, scene);
  // The outlines are worked out on the scene's own targets and must be in place before the scene
  // is drawn.
  for (SceneTarget& target : scene.contents.targets) outline_linked_target(target, view, now);
  draw_world_scene(scene.contents, view);

  const float t = view.tile_size;
  for (const TilePulse& pulse : shown_work_pulses(state, view)) draw_tile_pulse(pulse.x, pulse.y, t, pulse.age, pulse.window);

  const shapes::Rect& v = view.viewport;
  // Covers the viewport in black over the scene and the pulses, while the banner, skill marks and
  // gauges drawn later stay clear of it.
  if (const float alpha = hold_fade_alpha(state); alpha > 0) shapes::fill_rect(v.x, v.y, v.w, v.h, shapes::Colour{0, 0, 0, alpha});

  // The banner and the skill marks hang over the player's own figure, so neither is drawn when it
  // is missing.
  if (const game::Roamer* own = own_figure(scene.contents.people)) {
    if (const std::optional<DuelBanner> banner = duel_banner(state))
      draw_world_banner(screen_x(view, own->x), screen_y(view, own->y) - 0.96f * t, banner->text, banner->alpha);
    const std::vector<SkillMark> marks = shown_skill_marks(state);
    if (!marks.empty()) {
      const game::FigurePoint at = working_position(*own);
      // Rounding happens before the fixed offsets come off. With a tile size of 48 and a screen y
      // of 300, 272.32 rounds to 272 and the result is 232.46.
      const float y = std::round(screen_y(view, at.y) - 0.66f * t + 4.0f) - 13.0f - 3.0f - 23.54f;
      draw_skill_marks(screen_x(view, at.x), y, marks);
    }
  }

  const shapes::Point gauge = hud.own_state_centre;
  // The hitpoints come ready from the layout and are not worked out again here; only the colour is
  // chosen now.
  if (const std::optional<OwnHitpoints>& own = hud.own_state)
    draw_round_gauge(gauge.x, gauge.y, own->value, own->maximum, gauge_colour(*own));
  for (const XpMark& mark : hud.xp_marks) {
    // Stops at the first mark not shown instead of skipping it, so the layout has to put the shown
    // marks first.
    if (mark.levelled_up == LevelledUp::NotShown) break;
    const shapes::Point c = xp_mark_centre(hud, mark.slot);
    draw_xp_badge(c.x, c.y, mark);
  }
  if (const std::optional<shapes::Colour> ring = duel_icon_ring(state)) {
    const float x = hud.duel_timer_centre.x, y = hud.duel_timer_centre.y;
    // The filled shape ends at 15.75, where the ring begins, so the two meet without a gap. The
    // swords come last and lie on top.
    shapes::fill_ring(x, y, 15.75f, 18.25f, *ring);
    shapes::fill_regular_polygon(x, y, 72, 15.75f, palette::FRAME);
    draw_crossed_swords(x, y + 1.0f, 22.0f);
  }
}

}  // namespace dm::client
