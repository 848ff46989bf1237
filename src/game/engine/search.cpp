#include "game/engine/search.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include "base/invariant.hpp"
#include "base/numeric.hpp"

namespace dm::game {

namespace {

constexpr std::uint16_t UNSEEN_LAYER = 0xFFFF;
constexpr std::uint32_t NO_ARRIVALS = 0xFFFFFFFF;
// Slot k of a tile holds arrivals by a last step in this direction.
constexpr std::array<Direction, 8> SLOT_DIRECTION = {0, 2, 4, 6, 1, 3, 5, 7};

constexpr std::uint8_t slot_of(Direction d) {
  return static_cast<std::uint8_t>(is_straight(d) ? d / 2 : 4 + d / 2);
}

constexpr std::uint32_t turn_steps(Direction a, Direction b) {
  const int diff = a > b ? a - b : b - a;
  return static_cast<std::uint32_t>(std::min(diff, 8 - diff));
}

struct Arrival {
  bool reached = false;
  std::uint32_t cost = 0;
  std::uint32_t link = 0;
};

struct LayerRecord {
  std::vector<Tile> tiles;
  std::vector<Arrival> arrivals;  // eight per tile
};

// The per-call maps of one attempt.
struct Grid {
  SearchWindow window;
  std::vector<std::uint16_t> layer;
  std::vector<std::uint32_t> cell;

  explicit Grid(const SearchWindow& w)
      : window(w),
        layer(std::size_t{w.width} * w.height, UNSEEN_LAYER),
        cell(std::size_t{w.width} * w.height, NO_ARRIVALS) {}

  std::optional<std::uint32_t> index(Tile t) const { return window_cell(window, t); }
};

void add_onward_tile(LayerRecord& record, Grid& grid, Tile tile, std::uint8_t slot,
                     std::uint32_t cost, std::uint32_t link) {
  std::optional<std::uint32_t> at = grid.index(tile);
  base::require(at.has_value(), "onward tiles are in the window");
  std::uint32_t& position = grid.cell[*at];
  if (position == NO_ARRIVALS) {
    base::require(record.tiles.size() < NO_ARRIVALS, "a window holds few tiles");
    position = static_cast<std::uint32_t>(record.tiles.size());
    record.tiles.push_back(tile);
    record.arrivals.resize(record.arrivals.size() + 8);
  }
  Arrival& a = record.arrivals[std::size_t{position} * 8 + slot];
  if (a.reached && a.cost <= cost) return;
  a = Arrival{true, cost, link};
}

// The eight-way direction from S toward C, or none when C is S.
std::optional<Direction> preferred_direction(Tile s, Tile c) {
  const std::int64_t dx = std::int64_t{c.x} - s.x;
  const std::int64_t dy = std::int64_t{c.y} - s.y;
  const std::int64_t a = dx < 0 ? -dx : dx;
  const std::int64_t b = dy < 0 ? -dy : dy;
  const std::int64_t sum2 = (a + b) * (a + b);
  const int px = sum2 > 2 * b * b ? static_cast<int>((dx > 0) - (dx < 0)) : 0;
  const int py = sum2 > 2 * a * a ? static_cast<int>((dy > 0) - (dy < 0)) : 0;
  for (Direction d = 0; d < 8; ++d) {
    if (DIRECTION_DX[d] == px && DIRECTION_DY[d] == py) return d;
  }
  return std::nullopt;
}

std::optional<Path> attempt(const AreaList& ground, const PathContext& context, Tile start,
                            const PathGoal& goal, std::uint16_t radius) {
  Grid grid(search_window(ground, start, radius));

  // Layers: breadth-first backwards from the goal tiles.
  std::vector<Tile> queue;
  for (const Tile& t : collect_goal_tiles(goal)) {
    std::optional<std::uint32_t> at = grid.index(t);
    if (!at || grid.layer[*at] != UNSEEN_LAYER) continue;
    if (!is_standable(context, t) || !goal_reached(goal, context, t)) continue;
    grid.layer[*at] = 0;
    queue.push_back(t);
  }
  const std::optional<std::uint32_t> start_cell = grid.index(start);
  base::require(start_cell.has_value(), "the window is around the start");
  bool reached_start = false;
  for (std::size_t front = 0; front < queue.size() && !reached_start; ++front) {
    const Tile t = queue[front];
    const std::optional<std::uint32_t> at = grid.index(t);
    base::require(at.has_value(), "queued tiles are in the window");
    const std::uint16_t layer = grid.layer[*at];
    if (layer == radius) continue;
    for (Direction d : SEARCH_ORDER) {
      const std::optional<Tile> n = step_from(t, d);
      if (!n) continue;
      const std::optional<std::uint32_t> n_at = grid.index(*n);
      if (!n_at || grid.layer[*n_at] != UNSEEN_LAYER) continue;
      if (*n == start) {
        if (can_step(context, start, opposite(d))) {
          grid.layer[*n_at] = static_cast<std::uint16_t>(layer + 1);
          reached_start = true;
          break;
        }
        continue;
      }
      if (!is_standable(context, *n) || !can_step(context, *n, opposite(d))) continue;
      grid.layer[*n_at] = static_cast<std::uint16_t>(layer + 1);
      queue.push_back(*n);
    }
  }
  if (!reached_start) return std::nullopt;

  // Forward: only along shortest walks, keeping the cheapest arrival per slot.
  const std::optional<Direction> preferred = preferred_direction(start, goal_centre(goal));
  const std::uint16_t total = grid.layer[*start_cell];
  base::require(total >= 1, "the start is at least one step away");
  std::vector<LayerRecord> records(total);
  auto expand = [&](LayerRecord& record, std::uint16_t l, Tile source,
                    std::optional<std::uint32_t> source_entry, const Arrival* source_arrival) {
    for (Direction d : SLOT_DIRECTION) {
      const std::optional<Tile> n = step_from(source, d);
      if (!n) continue;
      const std::optional<std::uint32_t> n_at = grid.index(*n);
      if (!n_at || grid.layer[*n_at] != l) continue;
      const bool allowed = is_straight(d) ? side_open(*context.sides, source, d)
                                          : can_step(context, source, d);
      if (!allowed) continue;
      std::uint32_t cost = 0;
      std::uint32_t link = 0;
      if (source_arrival == nullptr) {
        cost = preferred ? turn_steps(*preferred, d) : 0;
      } else {
        const Direction came = SLOT_DIRECTION[*source_entry % 8];
        cost = base::saturating_add(source_arrival->cost, 8 * turn_steps(came, d));
        link = *source_entry;
      }
      add_onward_tile(record, grid, *n, slot_of(d), cost, link);
    }
  };
  for (std::uint16_t step = 0; step < total; ++step) {
    const std::uint16_t l = static_cast<std::uint16_t>(total - 1 - step);
    LayerRecord& record = records[step];
    if (step == 0) {
      expand(record, l, start, std::nullopt, nullptr);
      continue;
    }
    const LayerRecord& previous = records[step - 1];
    for (std::size_t p = 0; p < previous.tiles.size(); ++p) {
      for (std::uint32_t k = 0; k < 8; ++k) {
        const std::uint32_t entry = static_cast<std::uint32_t>(p * 8 + k);
        const Arrival& a = previous.arrivals[entry];
        if (a.reached) expand(record, l, previous.tiles[p], entry, &a);
      }
    }
  }

  const LayerRecord& last = records.back();
  std::optional<std::uint32_t> best;
  for (std::uint32_t e = 0; e < last.arrivals.size(); ++e) {
    if (last.arrivals[e].reached && (!best || last.arrivals[e].cost < last.arrivals[*best].cost))
      best = e;
  }
  base::require(best.has_value(), "every layer leads on to the goal");
  Path path;
  std::uint32_t entry = *best;
  for (std::size_t r = records.size(); r-- > 0;) {
    const LayerRecord& record = records[r];
    path.push_front(record.tiles[entry / 8]);
    const Arrival& a = record.arrivals[entry];
    base::require(a.reached, "a path goes through arrivals");
    entry = a.link;
  }
  return path;
}

}  // namespace

SearchWindow search_window(const AreaList& ground, Tile tile, std::uint16_t radius) {
  const Area* area = ground.area(tile.level);
  base::require(area != nullptr, "start is on the map");
  const std::uint16_t first_x = area->origin.x;
  const std::uint16_t first_y = area->origin.y;
  const std::uint16_t last_level_x = static_cast<std::uint16_t>(
      std::min<std::uint32_t>(std::uint32_t{first_x} + area->level.width - 1, 65535));
  const std::uint16_t last_level_y = static_cast<std::uint16_t>(
      std::min<std::uint32_t>(std::uint32_t{first_y} + area->level.height - 1, 65535));
  SearchWindow w;
  w.radius = radius;
  w.level = tile.level;
  w.x0 = std::max(base::saturating_sub(tile.x, radius), first_x);
  w.y0 = std::max(base::saturating_sub(tile.y, radius), first_y);
  const std::uint16_t last_x = std::min(base::saturating_add(tile.x, radius), last_level_x);
  const std::uint16_t last_y = std::min(base::saturating_add(tile.y, radius), last_level_y);
  w.width = last_x >= w.x0 ? static_cast<std::uint16_t>(last_x - w.x0 + 1) : 0;
  w.height = last_y >= w.y0 ? static_cast<std::uint16_t>(last_y - w.y0 + 1) : 0;
  return w;
}

std::optional<std::uint32_t> window_cell(const SearchWindow& w, Tile t) {
  if (t.level != w.level) return std::nullopt;
  const std::uint32_t dx = static_cast<std::uint16_t>(t.x - w.x0);
  const std::uint32_t dy = static_cast<std::uint16_t>(t.y - w.y0);
  if (t.x < w.x0 || t.y < w.y0 || dx >= w.width || dy >= w.height) return std::nullopt;
  return dy * w.width + dx;
}

std::optional<Path> find_path(const AreaList& ground, const PathContext& context, Tile start,
                              const PathGoal& goal) {
  if (goal_reached(goal, context, start)) return Path{};
  if (!context.sides) return std::nullopt;
  if (goal_centre(goal).level != start.level) return std::nullopt;
  if (!known_ground(ground, start)) return std::nullopt;
  const std::uint16_t d = goal_distance(goal, start);
  if (d > MAX_SEARCH_RADIUS) return std::nullopt;
  const std::vector<Tile> candidates = collect_goal_tiles(goal);
  const bool any_usable = std::any_of(candidates.begin(), candidates.end(), [&](const Tile& t) {
    return is_standable(context, t) && goal_reached(goal, context, t);
  });
  if (!any_usable) return std::nullopt;
  const std::uint16_t first = static_cast<std::uint16_t>(std::clamp(2 * d, 16, 128));
  if (std::optional<Path> path = attempt(ground, context, start, goal, first)) return path;
  if (first < MAX_SEARCH_RADIUS) return attempt(ground, context, start, goal, MAX_SEARCH_RADIUS);
  return std::nullopt;
}

}  // namespace dm::game
