/*
 * Plans the walk for an order and does the bookkeeping that goes with it. plan_order_walk gets a
 * goal from order_goal and searches for a path; if there is none, closest_reachable_tile picks a
 * substitute tile and a second search leads there. walk_path_of then turns the tiles into step
 * codes. The planning functions only read the world copy, while settle_order and finish_order
 * change the order fields and call the services. They take a finished PlannedOrder, so planning
 * comes first.
 */
#include "game/engine/orders.hpp"

#include <algorithm>
#include <cmath>

#include "base/invariant.hpp"
#include "base/overloaded.hpp"
#include "game/state/shape.hpp"

namespace dm::game {

namespace {

// A linear scan that returns the first match, or null when the id is absent. The pointer leads
// into the list itself, so it must not outlive the list or a change to it.
template <class List, class Key>
auto find_by_id(const List& list, const Key& id) -> const typename List::value_type* {
  for (const auto& entry : list) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

std::uint8_t weapon_range(const WorldView& world) { return equipment_totals(world.worn).range; }

// Ranges 0 and 1 both mean standing next to the target. An InLine goal of range 0 could never be
// reached, because goal_reached needs a distance from 1 up to the range.
PathGoal attack_goal(Tile tile, std::uint8_t range) {
  if (range < 2) return goal::NextTo{tile};
  return goal::InLine{range, tile};
}

// 64 bits are needed: opposite corners of the largest map give 8,589,672,450, which is more than
// 32 bits hold. Levels are not compared.
std::uint64_t squared_distance(Tile a, Tile b) {
  const std::int64_t dx = std::int64_t{a.x} - b.x;
  const std::int64_t dy = std::int64_t{a.y} - b.y;
  return static_cast<std::uint64_t>(dx * dx + dy * dy);
}

}  // namespace

// The two layers of the result mean different things, so each branch wraps its goal in an inner
// optional explicitly. A bare nullopt is the outer layer and says the target is gone.
std::optional<std::optional<PathGoal>> order_goal(const WorldView& world, const OrderTarget& target) {
  using Result = std::optional<std::optional<PathGoal>>;
  using namespace order_target;
  return std::visit(
      base::overloaded{
        [&](const WalkTo& t) -> Result {
          return std::optional<PathGoal>(goal::GoalTile{t.tile});
        },
        [&](const Node& t) -> Result {
          const ThingPlace* node = find_by_id(world.nodes, t.id);
          if (!node) return std::nullopt;
          return std::optional<PathGoal>(goal::NextTo{node->tile});
        },
        [&](const Person& t) -> Result {
          const PersonPlace* person = find_by_id(world.people, t.id);
          if (!person) return std::nullopt;
          // Without a shape the person counts as one tile, the same goal goal_for_shape gives for
          // a shape that covers a single tile.
          if (!person->shape) return std::optional<PathGoal>(goal::WithinReach{person->tile});
          return std::optional<PathGoal>(goal_for_shape(person->tile, *person->shape, person->rotation));
        },
        [&](const GroundItem& t) -> Result {
          const ThingPlace* item = find_by_id(world.ground_items, t.id);
          if (!item) return std::nullopt;
          return std::optional<PathGoal>(goal::GoalTile{item->tile});
        },
        [&](const Station& t) -> Result {
          const StationPlace* station = find_by_id(world.stations, t.id);
          if (!station) return std::nullopt;
          if (!station->def) return std::optional<PathGoal>(goal::NextTo{station->tile});
          return std::optional<PathGoal>(goal_for_sized(station->tile, station->def->shape, station->rotation));
        },
        [&](const Player& t) -> Result {
          const PlayerPlace* player = find_by_id(world.players, t.id);
          if (!player) return std::nullopt;
          return std::optional<PathGoal>(goal::NextTo{player->tile});
        },
        [&](const AttackMonster& t) -> Result {
          const CreaturePlace* creature = find_by_id(world.creatures, t.id);
          // A creature naming a definition the welcome did not hold is as good as gone.
          if (!creature || creature->monster >= world.monsters.size()) return std::nullopt;
          const Monster& monster = world.monsters[creature->monster];
          const std::uint8_t range = weapon_range(world);
          // A creature on a single tile is aimed at through its head. Others need the footprint,
          // so that any covered tile can be attacked and none is stood on.
          if (!monster.body || is_plain_body(monster.body)) {
            return std::optional<PathGoal>(attack_goal(creature->body.head, range));
          }
          goal::NearBody near;
          near.mode = range < 2 ? ReachMode::Touch : ReachMode::Range;
          near.range = range < 2 ? 0 : range;
          near.footprint = body_footprint(*monster.body, creature->body);
          return std::optional<PathGoal>(near);
        },
        [&](const Grave& t) -> Result {
          const ThingPlace* grave = find_by_id(world.graves, t.id);
          if (!grave) return std::nullopt;
          return std::optional<PathGoal>(goal::NextTo{grave->tile});
        },
        [&](const Passage& t) -> Result {
          const ThingPlace* passage = find_by_id(world.passages, t.id);
          if (!passage) return std::nullopt;
          return std::optional<PathGoal>(goal::NextTo{passage->tile});
        },
        [&](const AttackPlayer& t) -> Result {
          const PlayerPlace* player = find_by_id(world.players, t.id);
          if (!player) return std::nullopt;
          return std::optional<PathGoal>(attack_goal(player->tile, weapon_range(world)));
        },
        [&](const Survey& t) -> Result {
          std::optional<DecorEntry> decor =
              world.lookups ? world.lookups->sector_entry_at_tile(t.tile) : std::nullopt;
          // Missing lookups, no decor at the tile and decor without a definition all end here. The
          // order keeps a goal, because a survey names a tile and not something that can leave.
          if (!decor || !decor->def) return std::optional<PathGoal>(goal::NextTo{t.tile});
          return std::optional<PathGoal>(goal_for_sized(t.tile, decor->def->shape, decor->rotation));
        },
        [&](const NoWalk&) -> Result {
          // An engaged outer optional around an empty inner one: the order stands but has no walk.
          return std::optional<PathGoal>();
        },
      },
      target);
}

// A breadth-first flood from the start that remembers the tile nearest the goal's centre. The
// start is the first best, so it is returned when nothing closer can be reached.
Tile closest_reachable_tile(const AreaList& ground, const PathContext& context, Tile start, const PathGoal& goal) {
  const Tile centre = goal_centre(goal);
  if (centre.level != start.level || !known_ground(ground, start)) return start;
  // The squared distance at which the search can stop. If the centre cannot be stood on, nothing
  // beats a straight neighbour at 1; a diagonal one is 2.
  const std::uint64_t enough = is_standable(context, centre) ? 0 : 1;
  Tile best = start;
  std::uint64_t best_distance = squared_distance(centre, start);
  if (best_distance <= enough) return best;

  const SearchWindow window = search_window(ground, start, MAX_SEARCH_RADIUS);
  // Steps from the start for each window cell, with 0xFFFF for cells not yet reached.
  std::vector<std::uint16_t> layer(std::size_t{window.width} * window.height, 0xFFFF);
  const std::optional<std::uint32_t> start_cell = window_cell(window, start);
  base::require(start_cell.has_value(), "the window is around the start");
  layer[*start_cell] = 0;
  std::vector<Tile> queue = {start};
  for (std::size_t front = 0; front < queue.size(); ++front) {
    // A copy, not a reference, because the push_back below can move the queue's storage.
    const Tile t = queue[front];
    const std::optional<std::uint32_t> cell = window_cell(window, t);
    base::require(cell.has_value(), "queued tiles are in the window");
    // Tiles at the full radius were already compared when they were queued; they are just not
    // expanded further.
    if (layer[*cell] == MAX_SEARCH_RADIUS) continue;
    for (Direction d : SEARCH_ORDER) {
      const std::optional<Tile> n = step_from(t, d);
      if (!n) continue;
      const std::optional<std::uint32_t> n_cell = window_cell(window, *n);
      if (!n_cell || layer[*n_cell] != 0xFFFF) continue;
      if (!is_standable(context, *n) || !can_step(context, t, d)) continue;
      // Marked before it is queued, so no tile enters the queue twice.
      layer[*n_cell] = static_cast<std::uint16_t>(layer[*cell] + 1);
      const std::uint64_t e = squared_distance(*n, centre);
      // Strictly less, so among equally near tiles the one found first wins, which is one with the
      // fewest steps.
      if (e < best_distance) {
        best = *n;
        best_distance = e;
        if (e <= enough) return best;
      }
      queue.push_back(*n);
    }
  }
  return best;
}

// The path does not include the start, so its first tile must touch it. An empty path gives a walk
// without steps.
WalkPath walk_path_of(Tile start, const Path& path) {
  WalkPath walk{start, {}};
  walk.steps.reserve(path.size());
  Tile previous = start;
  for (const Tile& t : path) {
    const Direction d = direction_between(previous, t);
    base::require(d < 8, "a path is made of touching tiles");
    walk.steps.push_back(d);
    previous = t;
  }
  return walk;
}

std::optional<PlannedOrder> plan_order_walk(const WorldView& world, const OrderTarget& target, bool pawn_moving) {
  std::optional<std::optional<PathGoal>> goal = order_goal(world, target);
  if (!goal) return std::nullopt;
  PlannedOrder planned;
  // No walk is needed, so this comes before the map check and such an order can be planned without
  // a map.
  if (!*goal) return planned;
  if (!world.ground || !world.sides) return std::nullopt;  // no map yet: nothing to walk on
  const PathContext context = world.path_context();
  const Tile start = world.own_tile;
  // Both searches take a start off the map: a goal it already satisfies still
  // needs no walk, and its only reachable tile is itself.
  std::optional<Path> path = find_path(*world.ground, context, start, **goal);
  if (!path) {
    const Tile nearest = closest_reachable_tile(*world.ground, context, start, **goal);
    std::optional<Path> closer = find_path(*world.ground, context, start, goal::GoalTile{nearest});
    // walk_to takes the tile the second path really ends on, or the start when there is no step to
    // take. It has to be read before closer is moved from below.
    planned.walk_to = closer && !closer->empty() ? closer->back() : start;
    // An empty path stands in when the second search fails too, so path always holds a value from
    // here on.
    path = closer ? std::move(closer) : Path{};
  }
  planned.walk = walk_path_of(start, *path);
  if (!pawn_moving && !path->empty()) {
    const float vx = static_cast<float>(int{path->front().x} - int{start.x});
    const float vy = static_cast<float>(int{path->front().y} - int{start.y});
    // The length cannot be 0, since walk_path_of has already required the first tile to be a real
    // step from the start. A step of (1, 1) gives about (0.71, 0.71).
    const float length = std::sqrt(vx * vx + vy * vy);
    planned.facing_hint = std::array<float, 2>{vx / length, vy / length};
  }
  return planned;
}

// Only the facing hint is taken from the plan; the walk and walk_to are left to the caller.
// Without a hint the earlier hint fields stay as they were.
void settle_order(OrderFields& fields, OrderServices& services, const PlannedOrder& planned) {
  if (planned.facing_hint) {
    fields.facing_hint = *planned.facing_hint;
    fields.facing_hint_present = true;
  }
  services.close_trade_window();
  fields.pending_order = false;
  fields.follow_up = false;
  fields.follow_up_values = {};
  services.close_open_dialog();
  fields.order_counter += 1;  // wraps: it only tells orders apart
  fields.attack_target_present = false;
  fields.attack_target = 0;
}

// The mark comes last, after settle_order has closed the windows and cleared the old attack
// target.
void finish_order(OrderFields& fields, InputServices& input, const PlannedOrder& planned, const TargetMark& mark) {
  settle_order(fields, input, planned);
  input.act_target_mark(mark);
}

}  // namespace dm::game
