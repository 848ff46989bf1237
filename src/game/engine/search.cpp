#include "game/engine/search.hpp"

#include <algorithm>
#include <cstdlib>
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

// 8 per eighth of a turn from the last step of slot k to direction d.
constexpr auto TURN_COST = [] {
  std::array<std::array<std::uint32_t, 8>, 8> table{};
  for (std::uint8_t k = 0; k < 8; ++k)
    for (Direction d = 0; d < 8; ++d) table[k][d] = 8 * turn_steps(SLOT_DIRECTION[k], d);
  return table;
}();

// One arrival slot; an unreached slot has the cost UNREACHED. Costs stay far
// below it (at most 32 per step over 128 steps, and 4).
constexpr std::uint32_t UNREACHED = 0xFFFFFFFF;
struct Arrival {
  std::uint32_t cost = UNREACHED;
  std::uint32_t link = 0;  // the entry it came from, over all layers
  bool reached() const { return cost != UNREACHED; }
};

// The layer records of the forward pass, kept in one pool: tile t of the pool
// has the arrival slots 8t..8t+7, and layer k holds the tiles from begin[k].
struct LayerRecords {
  std::vector<std::uint32_t> tiles;  // cells of the window grid
  std::vector<Arrival> arrivals;
  std::vector<std::size_t> begin;
};

// Per-cell bits of the window grid.
constexpr std::uint8_t SIDE_BITS = 0x0F;
constexpr std::uint8_t STANDABLE = 0x10;
constexpr std::uint8_t INSIDE = 0x20;

constexpr std::uint8_t facing_bit(Direction d) {
  constexpr std::uint8_t bits[8] = {SIDE_UP, 0, SIDE_RIGHT, 0, SIDE_DOWN, 0, SIDE_LEFT, 0};
  return bits[d];
}
// The bits of a tile toward a diagonal's corner, and of the diagonal neighbour facing back.
constexpr std::uint8_t corner_own(Direction d) {
  constexpr std::uint8_t bits[8] = {0, SIDE_UP | SIDE_RIGHT, 0, SIDE_DOWN | SIDE_RIGHT,
                                    0, SIDE_DOWN | SIDE_LEFT, 0, SIDE_UP | SIDE_LEFT};
  return bits[d];
}
constexpr std::uint8_t corner_back(Direction d) { return corner_own(opposite(d)); }

// The window's walking data, read row by row as the search first comes near a
// row: sides and standability of every cell, with a border of outside cells
// so that neighbours need no bounds test.
// Every rule a step between two window cells reads (the two tiles and, for a
// diagonal, the two tiles beside it) lies inside the window, so the answers
// equal those of can_step and side_open on the map.
struct WindowGrid {
  SearchWindow window;
  std::uint32_t stride = 0;
  std::vector<std::uint8_t> info;
  std::vector<std::uint16_t> layer;
  std::vector<std::uint32_t> position;
  // Cells are read in runs of SEGMENT columns of one row.
  static constexpr std::uint32_t SEGMENT = 32;
  std::uint32_t segments = 0;
  std::vector<bool> segment_read;
  std::array<std::int32_t, 8> offset{};

  WindowGrid(const AreaList& ground, const PathContext& context, const SearchWindow& w)
      : window(w), stride(std::uint32_t{w.width} + 2) {
    const std::size_t cells = std::size_t{stride} * (std::size_t{w.height} + 2);
    info.assign(cells, 0);
    layer.assign(cells, UNSEEN_LAYER);
    position.assign(cells, NO_ARRIVALS);
    segments = (std::uint32_t{w.width} + SEGMENT - 1) / SEGMENT;
    segment_read.assign(std::size_t{w.height} * segments, false);
    for (Direction d = 0; d < 8; ++d)
      offset[d] = DIRECTION_DY[d] * static_cast<std::int32_t>(stride) + DIRECTION_DX[d];
    area = ground.area(w.level);
    if (context.closed && w.level < context.closed->levels.size() && context.closed->levels[w.level])
      closed = &*context.closed->levels[w.level];
    if (context.sides && w.level < context.sides->levels.size() && context.sides->levels[w.level])
      sides = &*context.sides->levels[w.level];
  }

  // Reads the cells a step from the cell (or toward it) looks at: the cell
  // and its eight neighbours.
  void read_rows_around(std::uint32_t c) {
    const std::uint32_t r = c / stride;
    const std::uint32_t q = c % stride;
    // Window columns q - 2 .. q, clamped to the window.
    const std::uint32_t first_col = q < 2 ? 0 : std::min<std::uint32_t>(q - 2, window.width - 1);
    const std::uint32_t last_col = std::min<std::uint32_t>(q, window.width - 1);
    const std::uint32_t first_seg = first_col / SEGMENT;
    const std::uint32_t last_seg = last_col / SEGMENT;
    for (std::uint32_t k = r == 0 ? 0 : r - 1; k <= r + 1; ++k) {
      if (k < 1 || k > window.height) continue;
      for (std::uint32_t seg = first_seg; seg <= last_seg; ++seg) {
        const std::size_t flag = std::size_t{k - 1} * segments + seg;
        if (segment_read[flag]) continue;
        segment_read[flag] = true;
        fill_row(k - 1, seg * SEGMENT, std::min<std::uint32_t>(window.width, (seg + 1) * SEGMENT));
      }
    }
  }
  std::uint32_t distance_to(std::uint32_t c, std::uint32_t target) const {
    const std::int64_t dx = std::int64_t{c % stride} - target % stride;
    const std::int64_t dy = std::int64_t{c / stride} - target / stride;
    return static_cast<std::uint32_t>(std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy));
  }

  std::uint32_t cell(Tile t) const {
    return (std::uint32_t{t.y} - window.y0 + 1) * stride + (std::uint32_t{t.x} - window.x0 + 1);
  }
  std::optional<std::uint32_t> cell_of(Tile t) const {
    if (!window_cell(window, t)) return std::nullopt;
    return cell(t);
  }
  Tile tile(std::uint32_t c) const {
    return Tile{static_cast<std::uint16_t>(window.x0 + c % stride - 1),
                static_cast<std::uint16_t>(window.y0 + c / stride - 1), window.level};
  }

  // can_step from cell c in direction d, the target being inside the window.
  bool step_open(std::uint32_t c, Direction d) const {
    const std::uint8_t own = info[c];
    if (is_straight(d)) return (own & facing_bit(d)) == 0;
    const std::uint8_t beside = info[c + DIRECTION_DX[d]];
    const std::uint8_t above = info[c + DIRECTION_DY[d] * static_cast<std::int32_t>(stride)];
    if ((beside & STANDABLE) == 0 || (above & STANDABLE) == 0) return false;
    return (own & corner_own(d)) == 0 && (info[c + offset[d]] & corner_back(d)) == 0;
  }
  // side_open of a straight step, or can_step of a diagonal one.
  bool forward_open(std::uint32_t c, Direction d) const { return step_open(c, d); }

 private:
  const Area* area = nullptr;
  const TileGrid* closed = nullptr;
  const SideGrid* sides = nullptr;

  void fill_row(std::uint32_t j, std::uint32_t first, std::uint32_t end) {
    const SearchWindow& w = window;
    {
      const auto y = static_cast<std::uint16_t>(w.y0 + j);
      std::uint8_t* row = &info[(j + 1) * stride + 1];
      for (std::uint32_t i = first; i < end;) {
        const auto x = static_cast<std::uint16_t>(w.x0 + i);
        // One 64-tile run of the ground block (blocks and chunks share the level's origin).
        const std::uint32_t run_end =
            std::min<std::uint32_t>(end, i + (SECTOR_SIDE - (std::uint16_t(x - area->origin.x) % SECTOR_SIDE)));
        const GroundBlock* block = area ? area->block_at(x, y) : nullptr;
        const std::uint32_t block_row = (std::uint16_t(y - (area ? area->origin.y : 0)) % SECTOR_SIDE) * SECTOR_SIDE;
        for (std::uint32_t k = i; k < run_end; ++k) {
          const auto tx = static_cast<std::uint16_t>(w.x0 + k);
          std::uint8_t bits = INSIDE;
          if (block) {
            const GroundKind kind =
                (*block)[block_row + std::uint16_t(tx - area->origin.x) % SECTOR_SIDE];
            if (is_walkable_ground(kind)) bits |= STANDABLE;
          }
          row[k] = bits;
        }
        i = run_end;
      }
      if (closed) fill_closed(*closed, y, row, first, end);
      if (sides) fill_sides(*sides, y, row, first, end);
    }
  }

  void fill_closed(const TileGrid& closed, std::uint16_t y, std::uint8_t* row, std::uint32_t first,
                   std::uint32_t end) {
    const SearchWindow& w = window;
    const auto dy = static_cast<std::uint16_t>(y - closed.origin_y);
    if (closed.level != w.level || dy >= closed.height) return;
    for (std::uint32_t i = first; i < end; ++i) {
      const auto dx = static_cast<std::uint16_t>(w.x0 + i - closed.origin_x);
      if (dx >= closed.width) continue;
      const std::uint64_t bit = std::uint64_t{dy} * closed.width + dx;
      if (bit / 64 < closed.words.size() && ((closed.words[bit / 64] >> (bit % 64)) & 1u))
        row[i] &= static_cast<std::uint8_t>(~STANDABLE);
    }
  }

  void fill_sides(const SideGrid& sides, std::uint16_t y, std::uint8_t* row, std::uint32_t first,
                  std::uint32_t end) {
    const SearchWindow& w = window;
    const auto dy = static_cast<std::uint16_t>(y - sides.origin_y);
    if (dy >= sides.height) return;
    for (std::uint32_t i = first; i < end;) {
      const auto dx = static_cast<std::uint16_t>(w.x0 + i - sides.origin_x);
      const std::uint32_t run = SECTOR_SIDE - dx % SECTOR_SIDE;
      if (dx >= sides.width) break;
      const std::size_t chunk = dx / SECTOR_SIDE + std::size_t{dy / SECTOR_SIDE} * sides.chunk_columns;
      const SideChunk* words =
          chunk < sides.chunks.size() && sides.chunks[chunk] ? sides.chunks[chunk].get() : nullptr;
      const std::uint32_t run_end = std::min<std::uint32_t>(end, i + run);
      if (words) {
        for (std::uint32_t k = i; k < run_end; ++k) {
          const std::uint32_t cx = (dx + (k - i)) % SECTOR_SIDE;
          const std::uint32_t word = (cx + (dy % SECTOR_SIDE) * SECTOR_SIDE) / 16;
          row[k] |= static_cast<std::uint8_t>(((*words)[word] >> (4 * (cx % 16))) & SIDE_BITS);
        }
      }
      i = run_end;
    }
  }
};

inline void add_onward_tile(LayerRecords& records, WindowGrid& grid, std::uint32_t cell, std::uint8_t slot,
                            std::uint32_t cost, std::uint32_t link) {
  if ((grid.info[cell] & INSIDE) == 0) base::stop_program("onward tiles are in the window");
  std::uint32_t& position = grid.position[cell];
  if (position == NO_ARRIVALS) {
    if (records.tiles.size() >= NO_ARRIVALS / 8) base::stop_program("a window holds few tiles");
    position = static_cast<std::uint32_t>(records.tiles.size());
    records.tiles.push_back(cell);
    records.arrivals.resize(records.arrivals.size() + 8);
  }
  Arrival& a = records.arrivals[std::size_t{position} * 8 + slot];
  if (a.cost <= cost) return;  // an unreached slot has the highest cost
  a = Arrival{cost, link};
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
  WindowGrid grid(ground, context, search_window(ground, start, radius));

  // Layers: each tile's number of steps to the nearest goal tile, found
  // backwards from the goal tiles. The walk only ever looks at the layers of
  // tiles on shortest walks from the start, so the pass visits tiles in the
  // order of their layer plus their distance from the start, a bound that
  // never exceeds their distance along a walk, and stops once every tile
  // within the start's own layer by that bound is done. Every tile on a
  // shortest walk then holds its exact layer, as a plain breadth-first pass
  // would give it; a tile whose layer equals the radius is not expanded.
  const std::optional<std::uint32_t> start_cell = grid.cell_of(start);
  base::require(start_cell.has_value(), "the window is around the start");
  const std::uint32_t s = *start_cell;
  std::vector<std::vector<std::uint32_t>> buckets(std::size_t{radius} + 2u * MAX_SEARCH_RADIUS + 4);
  for (const Tile& t : collect_goal_tiles(goal)) {
    std::optional<std::uint32_t> c = grid.cell_of(t);
    if (!c || grid.layer[*c] != UNSEEN_LAYER || *c == s) continue;
    grid.read_rows_around(*c);
    if ((grid.info[*c] & STANDABLE) == 0 || !goal_reached(goal, context, t)) continue;
    grid.layer[*c] = 0;
    const std::uint32_t f = grid.distance_to(*c, s);
    if (f < buckets.size()) buckets[f].push_back(*c);
  }
  std::uint8_t* info = grid.info.data();
  std::uint16_t* layers = grid.layer.data();
  std::vector<bool> done(grid.info.size(), false);
  const auto sx = static_cast<std::int32_t>(s % grid.stride);
  const auto sy = static_cast<std::int32_t>(s / grid.stride);
  std::optional<std::uint32_t> start_bound;
  for (std::uint32_t f = 0; f < buckets.size(); ++f) {
    if (start_bound && f > *start_bound) break;
    for (std::size_t i = 0; i < buckets[f].size(); ++i) {
      const std::uint32_t t = buckets[f][i];
      base::require((info[t] & INSIDE) != 0, "queued tiles are in the window");
      const std::uint16_t layer = layers[t];
      if (done[t]) continue;
      const auto tx = static_cast<std::int32_t>(t % grid.stride);
      const auto ty = static_cast<std::int32_t>(t / grid.stride);
      const auto h = static_cast<std::uint32_t>(std::max(std::abs(tx - sx), std::abs(ty - sy)));
      if (layer + h != f) continue;  // queued again since with a smaller layer
      done[t] = true;
      if (layer == radius) continue;
      grid.read_rows_around(t);
      const auto next_layer = static_cast<std::uint16_t>(layer + 1);
      for (Direction d : SEARCH_ORDER) {
        const std::uint32_t n = t + grid.offset[d];
        if (layers[n] <= next_layer) continue;
        const std::uint8_t bits = info[n];
        if (n == s) {
          if ((bits & INSIDE) && grid.step_open(s, opposite(d))) {
            layers[n] = next_layer;
            start_bound = next_layer;
          }
          continue;
        }
        if ((bits & (INSIDE | STANDABLE)) != (INSIDE | STANDABLE)) continue;
        if (!grid.step_open(n, opposite(d))) continue;
        layers[n] = next_layer;
        const std::int32_t hx = std::abs(tx + DIRECTION_DX[d] - sx);
        const std::int32_t hy = std::abs(ty + DIRECTION_DY[d] - sy);
        const std::uint32_t nf = next_layer + static_cast<std::uint32_t>(std::max(hx, hy));
        if (nf < buckets.size()) buckets[nf].push_back(n);
      }
    }
  }
  if (!start_bound) return std::nullopt;

  // Forward: only along shortest walks, keeping the cheapest arrival per slot.
  const std::optional<Direction> preferred = preferred_direction(start, goal_centre(goal));
  const std::uint16_t total = grid.layer[s];
  base::require(total >= 1, "the start is at least one step away");
  LayerRecords records;
  records.tiles.reserve(4096);
  records.arrivals.reserve(4096 * 8);
  records.begin.reserve(std::size_t{total} + 1);
  // One source tile at a time: for each allowed step the cheapest of its
  // arrivals (the first of equals), which is what visiting the arrivals one
  // by one and keeping strictly cheaper ones gives.
  for (std::uint16_t step = 0; step < total; ++step) {
    const std::uint16_t l = static_cast<std::uint16_t>(total - 1 - step);
    const std::size_t sources_begin = step == 0 ? 0 : records.begin.back();
    const std::size_t sources_end = records.tiles.size();
    records.begin.push_back(records.tiles.size());
    if (step == 0) {
      grid.read_rows_around(s);
      for (Direction d : SLOT_DIRECTION) {
        const std::uint32_t n = s + grid.offset[d];
        if ((grid.info[n] & INSIDE) == 0 || grid.layer[n] != l || !grid.forward_open(s, d)) continue;
        add_onward_tile(records, grid, n, slot_of(d), preferred ? turn_steps(*preferred, d) : 0, 0);
      }
      continue;
    }
    for (std::size_t p = sources_begin; p < sources_end; ++p) {
      // Every source lies on a shortest walk, so the layer pass expanded it
      // and read the cells around it.
      const std::uint32_t source = records.tiles[p];
      // The source's reached arrivals, in slot order.
      std::array<std::uint32_t, 8> costs;
      std::array<std::uint8_t, 8> slots;
      std::size_t reached = 0;
      for (std::uint8_t k = 0; k < 8; ++k) {
        const Arrival& a = records.arrivals[p * 8 + k];
        if (!a.reached()) continue;
        costs[reached] = a.cost;
        slots[reached] = k;
        ++reached;
      }
      for (Direction d : SLOT_DIRECTION) {
        const std::uint32_t n = source + grid.offset[d];
        if ((grid.info[n] & INSIDE) == 0 || grid.layer[n] != l || !grid.forward_open(source, d)) continue;
        std::uint32_t best_cost = UNREACHED;
        std::uint8_t best_slot = 0;
        for (std::size_t r = 0; r < reached; ++r) {
          const std::uint32_t cost = costs[r] + TURN_COST[slots[r]][d];
          if (cost < best_cost) {
            best_cost = cost;
            best_slot = slots[r];
          }
        }
        if (best_cost != UNREACHED) {
          add_onward_tile(records, grid, n, slot_of(d), best_cost, static_cast<std::uint32_t>(p * 8 + best_slot));
        }
      }
    }
  }

  std::optional<std::uint32_t> best;
  for (std::size_t e = records.begin.back() * 8; e < records.arrivals.size(); ++e) {
    if (records.arrivals[e].reached() && (!best || records.arrivals[e].cost < records.arrivals[*best].cost))
      best = static_cast<std::uint32_t>(e);
  }
  base::require(best.has_value(), "every layer leads on to the goal");
  Path path;
  std::uint32_t entry = *best;
  for (std::uint16_t step = 0; step < total; ++step) {
    path.push_front(grid.tile(records.tiles[entry / 8]));
    const Arrival& a = records.arrivals[entry];
    base::require(a.reached(), "a path goes through arrivals");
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
