#include "game/engine/search.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/invariant.hpp"
#include "base/numeric.hpp"

namespace dm::game {

namespace {

// Layers never exceed the radius, so one byte holds them.
constexpr std::uint8_t UNSEEN_LAYER = 0xFF;
static_assert(MAX_SEARCH_RADIUS < UNSEEN_LAYER);
constexpr std::uint32_t NO_ARRIVALS = 0xFFFFFFFF;
constexpr std::uint32_t NO_LAYER = 0xFFFFFFFF;
// Slot k of a tile holds arrivals by a last step in this direction.
constexpr std::array<Direction, 8> SLOT_DIRECTION = {0, 2, 4, 6, 1, 3, 5, 7};

constexpr std::uint8_t slot_of(Direction d) {
  return static_cast<std::uint8_t>(is_straight(d) ? d / 2 : 4 + d / 2);
}

constexpr std::uint32_t turn_steps(Direction a, Direction b) {
  const int diff = a > b ? a - b : b - a;
  return static_cast<std::uint32_t>(std::min(diff, 8 - diff));
}

// An arrival slot in 16 bits: its cost, above the slot of the arrival it came
// from in the record before (the tile it came from is one step back along the
// slot's direction). A walk costs at most 4 for its first step and 32 for each
// later one, so the cost fits in 13 bits and the unreached value stays above
// every cost.
using Arrival = std::uint16_t;
constexpr Arrival UNREACHED = 0xFFFF;
static_assert(4 + 32 * (MAX_SEARCH_RADIUS - 1) < (UNREACHED >> 3));
constexpr std::uint32_t arrival_cost(Arrival a) { return a >> 3; }
constexpr std::uint8_t arrival_from(Arrival a) { return static_cast<std::uint8_t>(a & 7); }

// An arrival's key, cost x 8 + slot, compares as the cost first and the slot
// second, so the least key of a tile's arrivals is its cheapest, the first of
// equals. By onward slot j and arrival slot k: what turning from the step of
// slot k to the step of slot j adds to the key (8 per eighth of a turn).
struct alignas(16) TurnRow {
  std::array<std::uint16_t, 8> added;
};
constexpr auto TURN_KEYS = [] {
  std::array<TurnRow, 8> table{};
  for (std::uint8_t j = 0; j < 8; ++j)
    for (std::uint8_t k = 0; k < 8; ++k)
      table[j].added[k] = static_cast<std::uint16_t>((8 * turn_steps(SLOT_DIRECTION[k], SLOT_DIRECTION[j])) << 3);
  return table;
}();
// The key bits above the slot number. Keys of unreached slots are at least
// this; reached ones, with a turn added, stay below it.
constexpr std::uint32_t UNREACHED_KEY = UNREACHED & ~7u;
static_assert(((4 + 32 * MAX_SEARCH_RADIUS) << 3) + 7 < UNREACHED_KEY);

// The keys of one tile's eight arrival slots, and the least key of an onward
// step in each direction. An unreached slot's key stays at or above
// UNREACHED_KEY whatever is added.
class ArrivalKeys {
 public:
#if defined(__SSE2__)
  explicit ArrivalKeys(const Arrival* slots) {
    const __m128i arrivals = _mm_loadu_si128(reinterpret_cast<const __m128i*>(slots));
    keys = _mm_or_si128(_mm_and_si128(arrivals, _mm_set1_epi16(static_cast<short>(UNREACHED_KEY))),
                        _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7));
  }
  std::uint32_t onward(std::uint8_t j) const {
    __m128i v = _mm_adds_epu16(keys, _mm_load_si128(reinterpret_cast<const __m128i*>(TURN_KEYS[j].added.data())));
    // The least of eight unsigned lanes, through the signed minimum.
    v = _mm_xor_si128(v, _mm_set1_epi16(static_cast<short>(0x8000)));
    v = _mm_min_epi16(v, _mm_shuffle_epi32(v, 0x4E));
    v = _mm_min_epi16(v, _mm_shuffle_epi32(v, 0xB1));
    v = _mm_min_epi16(v, _mm_shufflelo_epi16(v, 0xB1));
    return (static_cast<std::uint32_t>(_mm_cvtsi128_si32(v)) & 0xFFFF) ^ 0x8000;
  }

 private:
  __m128i keys;
#else
  explicit ArrivalKeys(const Arrival* slots) {
    for (std::uint32_t k = 0; k < 8; ++k) keys[k] = (slots[k] & UNREACHED_KEY) | k;
  }
  std::uint32_t onward(std::uint8_t j) const {
    std::uint32_t best = 0xFFFF;
    for (std::uint32_t k = 0; k < 8; ++k) best = std::min(best, keys[k] + TURN_KEYS[j].added[k]);
    return best;
  }

 private:
  std::array<std::uint32_t, 8> keys;
#endif
};

// Per-cell bits of the window grid.
constexpr std::uint8_t SIDE_BITS = 0x0F;
constexpr std::uint8_t STANDABLE = 0x10;
constexpr std::uint8_t INSIDE = 0x20;
constexpr std::uint8_t EXPANDED = 0x40;
constexpr std::uint8_t START = 0x80;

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

// The bits a ground kind byte gives a window cell.
constexpr auto GROUND_BITS = [] {
  std::array<std::uint8_t, 256> bits{};
  for (std::size_t k = 0; k < bits.size(); ++k)
    bits[k] = is_walkable_ground(static_cast<GroundKind>(k)) ? INSIDE | STANDABLE : INSIDE;
  return bits;
}();

constexpr std::uint32_t distance(std::uint32_t a, std::uint32_t b) { return a > b ? a - b : b - a; }

// Calls f with each of 0 .. N - 1 as a constant, so that the eight directions
// of a step each get their own code with its offsets and side bits fixed.
template <std::size_t... I, typename F>
inline void each_constant(std::index_sequence<I...>, F&& f) {
  (f(std::integral_constant<std::uint8_t, I>{}), ...);
}
template <typename F>
inline void each_slot(F&& f) {
  each_constant(std::make_index_sequence<8>{}, f);
}

// The window's cells with a border of outside cells, so that neighbours need
// no bounds test: the walking data (sides, standability), the layer map, the
// onward steps and the cell map. The cells are read from the map in square
// blocks as the search first comes near them, so a search that stays near the
// start reads little of a large window; a cell is looked at only once its
// block is read, so no memory is spent clearing the rest.
// Every rule a step between two window cells reads (the two tiles and, for a
// diagonal, the two tiles beside it) lies inside the window, so the answers
// equal those of can_step and side_open on the map.
class WindowGrid {
 public:
  const SearchWindow window;
  const std::uint32_t stride;

  WindowGrid(const AreaList& ground, const PathContext& context, const SearchWindow& w)
      : window(w),
        stride(std::uint32_t{w.width} + 2),
        rows(std::uint32_t{w.height} + 2),
        block_columns((stride + BLOCK - 1) / BLOCK),
        cells(std::size_t{stride} * rows),
        // One allocation for the four maps, filled block by block as they are read.
        storage(std::make_unique_for_overwrite<std::uint32_t[]>(cells + (3 * cells + 3) / 4)),
        block_read(std::size_t{block_columns} * ((rows + BLOCK - 1) / BLOCK), 0) {
    position = storage.get();
    info = reinterpret_cast<std::uint8_t*>(storage.get() + cells);
    layer = info + cells;
    onward = layer + cells;
    area = ground.area(w.level);
    base::require(area != nullptr, "start is on the map");
    if (context.closed && w.level < context.closed->levels.size() && context.closed->levels[w.level])
      closed = &*context.closed->levels[w.level];
    if (context.sides && w.level < context.sides->levels.size() && context.sides->levels[w.level])
      sides = &*context.sides->levels[w.level];
  }

  std::uint8_t* info = nullptr;
  std::uint8_t* layer = nullptr;
  std::uint32_t* position = nullptr;  // NO_ARRIVALS, or the tile's place in the layer records
  // By slot: the steps from the tile to a tile one layer nearer the goal,
  // gathered by the layer pass as it expands that tile.
  std::uint8_t* onward = nullptr;

  // Reads the cell at grid column col and row row (inside the window, so
  // both at least 1) and its eight neighbours: all that a step from it, or
  // toward it, looks at.
  void read_around(std::uint32_t col, std::uint32_t row) {
    const std::uint32_t c0 = (col - 1) / BLOCK;
    const std::uint32_t c1 = (col + 1) / BLOCK;
    const std::uint32_t r0 = (row - 1) / BLOCK;
    const std::uint32_t r1 = (row + 1) / BLOCK;
    std::uint8_t* flags = &block_read[std::size_t{r0} * block_columns];
    if (flags[c0] & flags[c1] & flags[c0 + (r1 - r0) * block_columns] & flags[c1 + (r1 - r0) * block_columns])
      return;
    read_block(c0, r0);
    read_block(c1, r0);
    read_block(c0, r1);
    read_block(c1, r1);
  }

  // read_around for a cell whose own block is read: away from the block's
  // edges its neighbours share that block.
  void read_around_read_cell(std::uint32_t col, std::uint32_t row) {
    if (((col + 1) % BLOCK) >= 2 && ((row + 1) % BLOCK) >= 2) return;
    read_around(col, row);
  }

  std::uint32_t cell(Tile t) const {
    return (std::uint32_t{t.y} - window.y0 + 1) * stride + (std::uint32_t{t.x} - window.x0 + 1);
  }
  Tile tile(std::uint32_t c) const {
    return Tile{static_cast<std::uint16_t>(window.x0 + c % stride - 1),
                static_cast<std::uint16_t>(window.y0 + c / stride - 1), window.level};
  }

  template <Direction D>
  std::int32_t offset_of() const {
    return DIRECTION_DY[D] * static_cast<std::int32_t>(stride) + DIRECTION_DX[D];
  }

  // can_step from cell c in direction D (which is side_open for a straight
  // step), the target being inside the window.
  template <Direction D>
  bool step_open(std::uint32_t c) const {
    const std::uint8_t own = info[c];
    if constexpr (is_straight(D)) {
      return (own & facing_bit(D)) == 0;
    } else {
      const std::uint8_t beside = info[c + DIRECTION_DX[D]];
      const std::uint8_t above = info[c + DIRECTION_DY[D] * static_cast<std::int32_t>(stride)];
      const std::uint8_t corner = info[c + offset_of<D>()];
      // Closed when either tile beside is not standable or a corner side is closed.
      const unsigned closed = ((beside & above & STANDABLE) ^ STANDABLE) | (own & corner_own(D)) |
                              (corner & corner_back(D));
      return closed == 0;
    }
  }

 private:
  static constexpr std::uint32_t BLOCK = 16;
  const std::uint32_t rows;
  const std::uint32_t block_columns;
  const std::size_t cells;
  std::unique_ptr<std::uint32_t[]> storage;
  std::vector<std::uint8_t> block_read;
  const Area* area = nullptr;
  const TileGrid* closed = nullptr;
  const SideGrid* sides = nullptr;

  void read_block(std::uint32_t bc, std::uint32_t br) {
    std::uint8_t& flag = block_read[std::size_t{br} * block_columns + bc];
    if (flag) return;
    flag = 1;
    const std::uint32_t first_col = bc * BLOCK;
    const std::uint32_t end_col = std::min(first_col + BLOCK, stride);
    for (std::uint32_t row = br * BLOCK; row < std::min((br + 1) * BLOCK, rows); ++row) {
      const std::size_t base = std::size_t{row} * stride;
      std::fill(layer + base + first_col, layer + base + end_col, UNSEEN_LAYER);
      std::fill(position + base + first_col, position + base + end_col, NO_ARRIVALS);
      std::fill(info + base + first_col, info + base + end_col, std::uint8_t{0});
      std::fill(onward + base + first_col, onward + base + end_col, std::uint8_t{0});
      if (row == 0 || row > window.height) continue;  // the border
      // Window columns of the block.
      const std::uint32_t first = std::max<std::uint32_t>(first_col, 1) - 1;
      const std::uint32_t end = std::min<std::uint32_t>(end_col - 1, window.width);
      if (first < end) fill_row(row - 1, first, end);
    }
  }

  // Window row j, window columns first .. end - 1.
  void fill_row(std::uint32_t j, std::uint32_t first, std::uint32_t end) {
    const SearchWindow& w = window;
    const auto y = static_cast<std::uint16_t>(w.y0 + j);
    std::uint8_t* row = &info[(j + 1) * stride + 1];
    const std::uint32_t block_row = (std::uint16_t(y - area->origin.y) % SECTOR_SIDE) * SECTOR_SIDE;
    for (std::uint32_t i = first; i < end;) {
      const auto x = static_cast<std::uint16_t>(w.x0 + i);
      // One 64-tile run of the ground block (blocks share the level's origin).
      const std::uint32_t in_block = std::uint16_t(x - area->origin.x) % SECTOR_SIDE;
      const std::uint32_t run_end = std::min<std::uint32_t>(end, i + (SECTOR_SIDE - in_block));
      if (const GroundBlock* block = area->block_at(x, y)) {
        const GroundKind* kinds = block->data() + block_row + in_block;
        for (std::uint32_t k = i; k < run_end; ++k)
          row[k] = GROUND_BITS[static_cast<std::uint8_t>(kinds[k - i])];
      } else {
        std::fill(row + i, row + run_end, INSIDE);
      }
      i = run_end;
    }
    if (closed) fill_closed(*closed, y, row, first, end);
    if (sides) fill_sides(*sides, y, row, first, end);
  }

  void fill_closed(const TileGrid& grid, std::uint16_t y, std::uint8_t* row, std::uint32_t first,
                   std::uint32_t end) const {
    const auto dy = static_cast<std::uint16_t>(y - grid.origin_y);
    if (grid.level != window.level || dy >= grid.height) return;
    // Copies, since the row's bytes could alias anything the grid holds.
    const std::uint64_t* const words = grid.words.data();
    const std::uint64_t bits = std::uint64_t{grid.words.size()} * 64;
    const std::uint32_t width = grid.width;
    const std::uint64_t row_bit = std::uint64_t{dy} * width;
    const std::uint32_t origin_x = grid.origin_x;
    const std::uint32_t x0 = window.x0;
    for (std::uint32_t i = first; i < end;) {
      const std::uint32_t dx = static_cast<std::uint16_t>(x0 + i - origin_x);
      const std::uint64_t bit = row_bit + dx;
      if (dx >= width || bit >= bits) {
        ++i;
        continue;
      }
      // The cells of this row that share the bit's word.
      const std::uint32_t run = std::min({static_cast<std::uint32_t>(64 - bit % 64), width - dx, end - i});
      std::uint64_t word = words[bit / 64] >> (bit % 64);
      for (; word != 0; word &= word - 1) {
        const auto k = static_cast<std::uint32_t>(std::countr_zero(word));
        if (k >= run) break;
        row[i + k] &= static_cast<std::uint8_t>(~STANDABLE);
      }
      i += run;
    }
  }

  void fill_sides(const SideGrid& grid, std::uint16_t y, std::uint8_t* row, std::uint32_t first,
                  std::uint32_t end) const {
    const auto dy = static_cast<std::uint16_t>(y - grid.origin_y);
    if (dy >= grid.height) return;
    for (std::uint32_t i = first; i < end;) {
      const auto dx = static_cast<std::uint16_t>(window.x0 + i - grid.origin_x);
      if (dx >= grid.width) {  // left of the grid or past it: no walls there
        ++i;
        continue;
      }
      const std::uint32_t run_end = std::min<std::uint32_t>(end, i + (SECTOR_SIDE - dx % SECTOR_SIDE));
      const std::size_t chunk = dx / SECTOR_SIDE + std::size_t{dy / SECTOR_SIDE} * grid.chunk_columns;
      const SideChunk* chunk_words =
          chunk < grid.chunks.size() && grid.chunks[chunk] ? grid.chunks[chunk].get() : nullptr;
      if (chunk_words) {
        // This row of the chunk: 64 tiles, four words of 16.
        const std::uint64_t* words = chunk_words->data() + (dy % SECTOR_SIDE) * (SECTOR_SIDE / 16);
        const std::uint32_t first_x = dx % SECTOR_SIDE;
        for (std::uint32_t k = i; k < run_end; ++k) {
          const std::uint32_t cx = first_x + (k - i);
          row[k] |= static_cast<std::uint8_t>((words[cx / 16] >> (4 * (cx % 16))) & SIDE_BITS);
        }
      }
      i = run_end;
    }
  }
};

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

// The layer records of the forward pass, kept in one pool: tile p of the pool
// has the arrival slots 8p..8p+7, and each layer's tiles follow the last
// layer's. The grid's cell map holds each tile's place in the pool.
struct LayerRecords {
  std::vector<std::uint32_t> tiles;  // cells of the window grid
  std::vector<Arrival> arrivals;
  std::size_t count = 0;              // tiles in use

  // Room for the tiles the layer pass expanded, which hold every tile of a
  // shortest walk.
  explicit LayerRecords(std::size_t room)
      : tiles(std::max<std::size_t>(room, 8)),
        arrivals(tiles.size() * 8, UNREACHED) {}

  // Records an arrival on a tile of the layer being built; on equal costs the
  // first arrival stays.
  [[gnu::always_inline]] void add_onward_tile(WindowGrid& grid, std::uint32_t cell, std::uint8_t slot,
                                              std::uint32_t cost, std::uint8_t from_slot) {
    if ((grid.info[cell] & INSIDE) == 0) base::stop_program("onward tiles are in the window");
    std::uint32_t& p = grid.position[cell];
    if (p == NO_ARRIVALS) {
      if (count >= NO_ARRIVALS / 8) base::stop_program("a window holds few tiles");
      if (count == tiles.size()) grow();
      p = static_cast<std::uint32_t>(count++);
      tiles[p] = cell;
    }
    Arrival& a = arrivals[std::size_t{p} * 8 + slot];
    if (arrival_cost(a) <= cost) return;
    a = static_cast<Arrival>(cost << 3 | from_slot);
  }

 private:
  [[gnu::noinline]] void grow() {
    tiles.resize(tiles.size() * 2);
    arrivals.resize(tiles.size() * 8, UNREACHED);
  }
};

std::optional<Path> attempt(const AreaList& ground, const PathContext& context, Tile start,
                            const PathGoal& goal, std::uint16_t radius) {
  const SearchWindow window = search_window(ground, start, radius);
  base::require(window_cell(window, start).has_value(), "the window is around the start");
  WindowGrid grid(ground, context, window);
  std::uint8_t* const info = grid.info;
  std::uint8_t* const layers = grid.layer;
  std::uint8_t* const onward = grid.onward;
  const std::uint32_t stride = grid.stride;
  const std::uint32_t s = grid.cell(start);
  const std::uint32_t sx = s % stride;
  const std::uint32_t sy = s / stride;
  const auto from_start = [&](std::uint32_t col, std::uint32_t row) {
    return std::max(distance(col, sx), distance(row, sy));
  };
  grid.read_around(sx, sy);
  info[s] |= START;

  // Layers: each tile's number of steps to the nearest goal tile, found
  // backwards from the goal tiles. The walk only ever looks at the layers of
  // tiles on shortest walks from the start, so the pass visits tiles in the
  // order of their layer plus their distance from the start, a bound that
  // never exceeds their distance along a walk, and stops once every tile
  // within the start's own layer by that bound is done. Every tile on a
  // shortest walk then holds its exact layer, as a plain breadth-first pass
  // would give it; a tile whose layer equals the radius is not expanded.
  struct Seed {
    std::uint32_t bound;
    std::uint32_t cell;
  };
  std::vector<Seed> seeds;
  for (const Tile& t : collect_goal_tiles(goal)) {
    if (!window_cell(window, t)) continue;
    const std::uint32_t c = grid.cell(t);
    const std::uint32_t cx = c % stride;
    const std::uint32_t cy = c / stride;
    grid.read_around(cx, cy);
    if (c == s || layers[c] != UNSEEN_LAYER) continue;
    if ((info[c] & STANDABLE) == 0 || !goal_reached(goal, context, t)) continue;
    layers[c] = 0;
    seeds.push_back({from_start(cx, cy), c});
  }
  std::stable_sort(seeds.begin(), seeds.end(), [](const Seed& a, const Seed& b) { return a.bound < b.bound; });

  // A step changes the bound by 0, 1 or 2, so three queues in turn hold every
  // bound still to come.
  std::array<std::vector<std::uint32_t>, 3> queues;
  for (auto& q : queues) q.reserve(1024);
  std::size_t next_seed = 0;
  std::uint32_t start_layer = NO_LAYER;
  std::size_t expanded = 0;
  for (std::uint32_t f = 0; f <= start_layer; ++f) {
    std::vector<std::uint32_t>& queue = queues[f % 3];
    while (next_seed < seeds.size() && seeds[next_seed].bound == f) queue.push_back(seeds[next_seed++].cell);
    if (queue.empty()) {
      if (next_seed == seeds.size() && queues[(f + 1) % 3].empty() && queues[(f + 2) % 3].empty()) break;
      continue;
    }
    for (std::size_t i = 0; i < queue.size(); ++i) {
      const std::uint32_t t = queue[i];
      if ((info[t] & INSIDE) == 0) base::stop_program("queued tiles are in the window");
      if (info[t] & EXPANDED) continue;
      const std::uint32_t tx = t % stride;
      const std::uint32_t ty = t / stride;
      const std::uint32_t layer = layers[t];
      const auto ex = static_cast<std::int32_t>(tx - sx);
      const auto ey = static_cast<std::int32_t>(ty - sy);
      if (layer + static_cast<std::uint32_t>(std::max(std::abs(ex), std::abs(ey))) != f)
        continue;  // queued again since with a smaller layer
      info[t] |= EXPANDED;
      ++expanded;
      if (layer == radius) continue;
      grid.read_around_read_cell(tx, ty);  // it was read when it was queued
      const auto next_layer = static_cast<std::uint8_t>(layer + 1);
      each_slot([&](auto order) {
        constexpr Direction d = SEARCH_ORDER[order];
        // The slot of the step from the neighbour back to this tile.
        constexpr std::uint8_t back = static_cast<std::uint8_t>(1u << slot_of(opposite(d)));
        const std::uint32_t n = t + grid.offset_of<d>();
        const std::uint8_t seen = layers[n];
        if (seen < next_layer) return;
        const std::uint8_t bits = info[n];
        if ((bits & (INSIDE | STANDABLE | START)) != (INSIDE | STANDABLE)) {
          // The start is never queued, standable or not.
          if ((bits & START) && seen > next_layer && grid.step_open<opposite(d)>(s)) {
            layers[n] = next_layer;
            start_layer = next_layer;
          }
          return;
        }
        if (!grid.step_open<opposite(d)>(n)) return;
        if (seen == next_layer) {
          onward[n] |= back;
          return;
        }
        layers[n] = next_layer;
        onward[n] = back;
        const std::uint32_t nf =
            next_layer + static_cast<std::uint32_t>(std::max(std::abs(ex + DIRECTION_DX[d]), std::abs(ey + DIRECTION_DY[d])));
        queues[nf % 3].push_back(n);
      });
    }
    queue.clear();
  }
  if (start_layer == NO_LAYER) return std::nullopt;

  // Forward: only along shortest walks, keeping the cheapest arrival per slot.
  // Its tiles were all expanded by the layer pass, so the blocks around them
  // are read and their onward steps are all known: a tile of a shortest walk
  // that touches one of them has a bound within the start's layer.
  const std::optional<Direction> preferred = preferred_direction(start, goal_centre(goal));
  const std::uint32_t total = layers[s];
  base::require(total >= 1, "the start is at least one step away");
  LayerRecords records(expanded);
  each_slot([&](auto slot) {
    constexpr Direction d = SLOT_DIRECTION[slot];
    const std::uint32_t n = s + grid.offset_of<d>();
    if (layers[n] != total - 1 || !grid.step_open<d>(s)) return;
    records.add_onward_tile(grid, n, slot, preferred ? turn_steps(*preferred, d) : 0, 0);
  });
  // One source tile at a time: for each onward step the cheapest of its
  // arrivals (the first of equals), which is what visiting the arrivals one
  // by one and keeping strictly cheaper ones gives. A tile's slot is reached
  // from one source only, the tile one step back. The onward steps are those
  // the plain pass allows: the source's side bit for a straight step,
  // can_step for a diagonal, toward a tile of the next layer.
  std::array<std::int32_t, 8> offsets;
  each_slot([&](auto slot) { offsets[slot] = grid.offset_of<SLOT_DIRECTION[slot]>(); });
  std::size_t sources_begin = 0;
  for (std::uint32_t l = total - 1; l-- > 0;) {
    const std::size_t sources_end = records.count;
    for (std::size_t p = sources_begin; p < sources_end; ++p) {
      const std::uint32_t source = records.tiles[p];
      const ArrivalKeys keys(&records.arrivals[p * 8]);
      for (std::uint32_t steps = onward[source]; steps != 0; steps &= steps - 1) {
        const auto slot = static_cast<std::uint8_t>(std::countr_zero(steps));
        const std::uint32_t best = keys.onward(slot);
        if (best >= UNREACHED_KEY) base::stop_program("a path goes through arrivals");
        if (layers[source + offsets[slot]] != l) base::stop_program("every layer leads on to the goal");
        records.add_onward_tile(grid, source + offsets[slot], slot, best >> 3, static_cast<std::uint8_t>(best & 7));
      }
    }
    sources_begin = sources_end;
  }

  std::optional<std::size_t> best;
  for (std::size_t e = sources_begin * 8; e < records.count * 8; ++e) {
    const Arrival a = records.arrivals[e];
    if (a != UNREACHED && (!best || arrival_cost(a) < arrival_cost(records.arrivals[*best]))) best = e;
  }
  base::require(best.has_value(), "every layer leads on to the goal");
  Path path;
  std::size_t position = *best / 8;
  std::uint8_t slot = static_cast<std::uint8_t>(*best % 8);
  for (std::uint32_t step = 0; step < total; ++step) {
    base::require(position < records.count, "a path goes through arrivals");
    const std::uint32_t cell = records.tiles[position];
    const Arrival a = records.arrivals[position * 8 + slot];
    base::require(a != UNREACHED, "a path goes through arrivals");
    path.push_front(grid.tile(cell));
    // The tile it came from lies one step back along the slot's direction.
    const Direction d = SLOT_DIRECTION[slot];
    position = grid.position[cell - (DIRECTION_DY[d] * static_cast<std::int32_t>(stride) + DIRECTION_DX[d])];
    slot = arrival_from(a);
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
