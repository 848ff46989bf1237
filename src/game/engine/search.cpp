#include "game/engine/search.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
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
constexpr std::uint32_t NO_PLACE = 0xFFFFFFFF;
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
    return least_of(_mm_xor_si128(v, _mm_set1_epi16(static_cast<short>(0x8000))));
  }
  // The least key.
  std::uint32_t least() const { return least_of(_mm_xor_si128(keys, _mm_set1_epi16(static_cast<short>(0x8000)))); }

 private:
  __m128i keys;

  // The least of eight unsigned lanes, flipped to signed.
  static std::uint32_t least_of(__m128i v) {
    v = _mm_min_epi16(v, _mm_shuffle_epi32(v, 0x4E));
    v = _mm_min_epi16(v, _mm_shuffle_epi32(v, 0xB1));
    v = _mm_min_epi16(v, _mm_shufflelo_epi16(v, 0xB1));
    return (static_cast<std::uint32_t>(_mm_cvtsi128_si32(v)) & 0xFFFF) ^ 0x8000;
  }
#else
  explicit ArrivalKeys(const Arrival* slots) {
    for (std::uint32_t k = 0; k < 8; ++k) keys[k] = (slots[k] & UNREACHED_KEY) | k;
  }
  std::uint32_t onward(std::uint8_t j) const {
    std::uint32_t best = 0xFFFF;
    for (std::uint32_t k = 0; k < 8; ++k) best = std::min(best, keys[k] + TURN_KEYS[j].added[k]);
    return best;
  }
  std::uint32_t least() const { return *std::min_element(keys.begin(), keys.end()); }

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

// The bits a ground kind byte gives a window cell.
constexpr auto GROUND_BITS = [] {
  std::array<std::uint8_t, 256> bits{};
  for (std::size_t k = 0; k < bits.size(); ++k)
    bits[k] = is_walkable_ground(static_cast<GroundKind>(k)) ? INSIDE | STANDABLE : INSIDE;
  return bits;
}();

// The grid is read in square blocks, or row by row, as the search needs it.
constexpr std::uint32_t BLOCK = 16;
// The grid's rows have one fixed length, so that every neighbour lies at a
// constant offset; not a power of two, so that the rows of a window spread
// over the cache's sets.
constexpr std::uint32_t ROW = 18 * BLOCK;
// The blocks of the window's columns and a border column on each side.
static_assert(((2 * MAX_SEARCH_RADIUS + 2) / BLOCK + 1) * BLOCK <= ROW);

constexpr std::int32_t offset_of(Direction d) {
  return DIRECTION_DY[d] * static_cast<std::int32_t>(ROW) + DIRECTION_DX[d];
}
constexpr auto SLOT_OFFSET = [] {
  std::array<std::int32_t, 8> offsets{};
  for (std::uint32_t k = 0; k < 8; ++k) offsets[k] = offset_of(SLOT_DIRECTION[k]);
  return offsets;
}();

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

// can_step from the cell at p in direction D (which is side_open for a
// straight step), the target being inside the window.
template <Direction D>
inline bool step_open(const std::uint8_t* p) {
  const std::uint8_t own = p[0];
  if constexpr (is_straight(D)) {
    return (own & facing_bit(D)) == 0;
  } else {
    const std::uint8_t beside = p[DIRECTION_DX[D]];
    const std::uint8_t above = p[DIRECTION_DY[D] * static_cast<std::int32_t>(ROW)];
    const std::uint8_t corner = p[offset_of(D)];
    // Closed when either tile beside is not standable or a corner side is closed.
    const unsigned closed = ((beside & above & STANDABLE) ^ STANDABLE) | (own & corner_own(D)) |
                            (corner & corner_back(D));
    return closed == 0;
  }
}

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

// The eight neighbours of a cell by lane, for the sweeps: the row above
// (NW, N, NE), the two beside (W, E), the row below (SW, S, SE).
constexpr std::array<Direction, 8> LANE_DIRECTION = {7, 0, 1, 6, 2, 5, 4, 3};
constexpr auto LANE_OFFSET = [] {
  std::array<std::int32_t, 8> offsets{};
  for (std::uint32_t i = 0; i < 8; ++i) offsets[i] = offset_of(LANE_DIRECTION[i]);
  return offsets;
}();
constexpr auto LANE_SLOT_BIT = [] {
  std::array<std::uint8_t, 8> bits{};
  for (std::uint32_t i = 0; i < 8; ++i) bits[i] = static_cast<std::uint8_t>(1u << slot_of(LANE_DIRECTION[i]));
  return bits;
}();

// The steps a cell may take, by lane: step_open in each direction. Only a
// standable cell or the start takes steps. p points at the cell's walking
// bits, with all eight neighbours read.
inline std::uint8_t cell_steps(const std::uint8_t* p) {
  if ((p[0] & (STANDABLE | START)) == 0) return 0;
  unsigned steps = 0;
  each_constant(std::make_index_sequence<8>{}, [&](auto lane) {
    steps |= unsigned{step_open<LANE_DIRECTION[lane]>(p)} << lane;
  });
  return static_cast<std::uint8_t>(steps);
}

#if defined(__SSE2__)
// cell_steps of 16 cells in a row at once.
inline void sixteen_cell_steps(const std::uint8_t* p, std::uint8_t* out) {
  const auto load = [p](std::int32_t offset) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + offset));
  };
  const auto bytes = [](std::uint8_t b) { return _mm_set1_epi8(static_cast<char>(b)); };
  const __m128i zero = _mm_setzero_si128();
  const __m128i own = load(0);
  const auto open = [&](std::uint8_t bits) { return _mm_cmpeq_epi8(_mm_and_si128(own, bytes(bits)), zero); };
  __m128i steps = zero;
  each_constant(std::make_index_sequence<8>{}, [&](auto lane) {
    constexpr Direction d = LANE_DIRECTION[lane];
    __m128i can;
    if constexpr (is_straight(d)) {
      can = open(facing_bit(d));
    } else {
      const __m128i both = _mm_and_si128(_mm_and_si128(load(DIRECTION_DX[d]), load(DIRECTION_DY[d] * static_cast<std::int32_t>(ROW))),
                                         bytes(STANDABLE));
      const __m128i corner = _mm_cmpeq_epi8(_mm_and_si128(load(offset_of(d)), bytes(corner_back(d))), zero);
      can = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(both, bytes(STANDABLE)), open(corner_own(d))), corner);
    }
    steps = _mm_or_si128(steps, _mm_and_si128(can, bytes(static_cast<std::uint8_t>(1u << lane))));
  });
  const __m128i stays = _mm_cmpeq_epi8(_mm_and_si128(own, bytes(STANDABLE | START)), zero);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_andnot_si128(stays, steps));
}
#endif

constexpr std::uint32_t distance(std::uint32_t a, std::uint32_t b) { return a > b ? a - b : b - a; }

// The window's cells with a border of outside cells, so that neighbours need
// no bounds test: the walking bits, the layer map, each cell's onward steps
// (by slot, toward tiles one layer nearer the goal), the steps the sweeps use
// (by lane) and each tile's place among the tiles a walk may use. The cells
// are read from the map as the search first comes near them, so a search
// that stays near the start reads little of a large window; a cell is looked
// at only once it is read, so no memory is spent clearing the rest.
// Every rule a step between two window cells reads (the two tiles and, for a
// diagonal, the two tiles beside it) lies inside the window, so the answers
// equal those of can_step and side_open on the map.
class WindowGrid {
 public:
  const SearchWindow window;
  const std::uint32_t start;

  WindowGrid(const AreaList& ground, const PathContext& context, const SearchWindow& w, Tile start_tile)
      : window(w),
        start(cell_of(w, start_tile)),
        block_columns((std::uint32_t{w.width} + 2 + BLOCK - 1) / BLOCK),
        block_rows((std::uint32_t{w.height} + 2 + BLOCK - 1) / BLOCK),
        cells(std::size_t{block_rows} * BLOCK * ROW),
        // One allocation for the five maps, filled as they are read.
        storage(std::make_unique_for_overwrite<std::uint32_t[]>(cells * 2)),
        block_read(std::size_t{block_columns} * block_rows, 0) {
    place = storage.get();
    info = reinterpret_cast<std::uint8_t*>(storage.get() + cells);
    layer = info + cells;
    onward = layer + cells;
    steps = onward + cells;
    area = ground.area(w.level);
    base::require(area != nullptr, "start is on the map");
    if (context.closed && w.level < context.closed->levels.size() && context.closed->levels[w.level])
      closed = &*context.closed->levels[w.level];
    if (context.sides && w.level < context.sides->levels.size() && context.sides->levels[w.level])
      sides = &*context.sides->levels[w.level];
  }

  std::uint8_t* info = nullptr;
  std::uint8_t* layer = nullptr;
  std::uint8_t* onward = nullptr;
  std::uint8_t* steps = nullptr;
  std::uint32_t* place = nullptr;  // NO_PLACE, or the tile's place among the tiles a walk may use

  static std::uint32_t cell_of(const SearchWindow& w, Tile t) {
    return (std::uint32_t{t.y} - w.y0 + 1) * ROW + (std::uint32_t{t.x} - w.x0 + 1);
  }
  Tile tile(std::uint32_t c) const {
    return Tile{static_cast<std::uint16_t>(window.x0 + c % ROW - 1),
                static_cast<std::uint16_t>(window.y0 + c / ROW - 1), window.level};
  }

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

  // Reads grid row `row`, grid columns first .. last, for the sweeps. The
  // border reads as outside.
  void read_row(std::uint32_t row, std::uint32_t first, std::uint32_t last) {
    clear_cells(std::size_t{row} * ROW + first, last - first + 1);
    std::fill_n(steps + std::size_t{row} * ROW + first, last - first + 1, std::uint8_t{0});
    if (row == 0 || row > window.height) return;
    const std::uint32_t from = std::max<std::uint32_t>(first, 1) - 1;
    const std::uint32_t end = std::min<std::uint32_t>(last, window.width);
    if (from < end) fill_row(row - 1, from, end);
    if (start / ROW == row && start % ROW >= first && start % ROW <= last) info[start] |= START;
  }

  // The sweeps' steps of grid row `row`, grid columns first .. last, all
  // inside the window; the cells around them are read.
  void find_row_steps(std::uint32_t row, std::uint32_t first, std::uint32_t last) {
    std::uint32_t col = first;
    const std::size_t base = std::size_t{row} * ROW;
#if defined(__SSE2__)
    for (; col + BLOCK <= last + 1; col += BLOCK) sixteen_cell_steps(info + base + col, steps + base + col);
    // The rest as the last sixteen of the row, again for some.
    if (col <= last && last + 1 >= first + BLOCK) {
      sixteen_cell_steps(info + base + last + 1 - BLOCK, steps + base + last + 1 - BLOCK);
      col = last + 1;
    }
#endif
    for (; col <= last; ++col) steps[base + col] = cell_steps(info + base + col);
  }

 private:
  const std::uint32_t block_columns;
  const std::uint32_t block_rows;
  const std::size_t cells;
  std::unique_ptr<std::uint32_t[]> storage;
  std::vector<std::uint8_t> block_read;
  const Area* area = nullptr;
  const TileGrid* closed = nullptr;
  const SideGrid* sides = nullptr;

  void clear_cells(std::size_t at, std::size_t count) {
    std::fill_n(layer + at, count, UNSEEN_LAYER);
    std::fill_n(place + at, count, NO_PLACE);
    std::fill_n(info + at, count, std::uint8_t{0});
    std::fill_n(onward + at, count, std::uint8_t{0});
  }

  void read_block(std::uint32_t bc, std::uint32_t br) {
    std::uint8_t& flag = block_read[std::size_t{br} * block_columns + bc];
    if (flag) return;
    flag = 1;
    const std::uint32_t first_col = bc * BLOCK;
    for (std::uint32_t row = br * BLOCK; row < (br + 1) * BLOCK; ++row) {
      clear_cells(std::size_t{row} * ROW + first_col, BLOCK);
      if (row == 0 || row > window.height) continue;  // the border
      // Window columns of the block.
      const std::uint32_t first = std::max<std::uint32_t>(first_col, 1) - 1;
      const std::uint32_t end = std::min<std::uint32_t>(first_col + BLOCK - 1, window.width);
      if (first < end) fill_row(row - 1, first, end);
    }
    if ((start % ROW) / BLOCK == bc && (start / ROW) / BLOCK == br) info[start] |= START;
  }

  // Window row j, window columns first .. end - 1.
  void fill_row(std::uint32_t j, std::uint32_t first, std::uint32_t end) {
    const SearchWindow& w = window;
    const auto y = static_cast<std::uint16_t>(w.y0 + j);
    std::uint8_t* row = &info[(j + 1) * ROW + 1];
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
      if (const SideChunk* chunk_words = grid.chunks.at(dy / SECTOR_SIDE, dx / SECTOR_SIDE).get()) {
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

// The layer pass, breadth-first: each tile's number of steps to the nearest
// goal tile, found backwards from the goal tiles, and each tile's onward
// steps toward tiles one layer nearer. The walk only ever looks at the
// layers of tiles on shortest walks from the start, so the pass visits tiles
// in the order of their layer plus their distance from the start, a bound
// that never exceeds their distance along a walk, and stops once every tile
// within the start's own layer by that bound is done. Every tile on a
// shortest walk then holds its exact layer, as a plain breadth-first pass
// would give it; a tile whose layer equals the radius is not expanded.
// Appends the tiles it expanded, which hold every tile of a shortest walk, to
// `tiles`; gives false when the start is out of reach.
bool breadth_first_layers(WindowGrid& grid, const std::vector<std::uint32_t>& goal_cells, std::uint32_t radius,
                          std::vector<std::uint32_t>& tiles) {
  std::uint8_t* const info = grid.info;
  std::uint8_t* const layers = grid.layer;
  std::uint8_t* const onward = grid.onward;
  const std::uint32_t s = grid.start;
  const std::uint32_t sx = s % ROW;
  const std::uint32_t sy = s / ROW;
  const auto from_start = [&](std::uint32_t col, std::uint32_t row) {
    return std::max(distance(col, sx), distance(row, sy));
  };
  grid.read_around(sx, sy);

  struct Seed {
    std::uint32_t bound;
    std::uint32_t cell;
  };
  std::vector<Seed> seeds;
  for (const std::uint32_t c : goal_cells) {
    const std::uint32_t cx = c % ROW;
    const std::uint32_t cy = c / ROW;
    grid.read_around(cx, cy);
    if (layers[c] != UNSEEN_LAYER || (info[c] & STANDABLE) == 0) continue;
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
      const std::uint32_t tx = t % ROW;
      const std::uint32_t ty = t / ROW;
      const std::uint32_t layer = layers[t];
      const auto ex = static_cast<std::int32_t>(tx - sx);
      const auto ey = static_cast<std::int32_t>(ty - sy);
      if (layer + static_cast<std::uint32_t>(std::max(std::abs(ex), std::abs(ey))) != f)
        continue;  // queued again since with a smaller layer
      info[t] |= EXPANDED;
      tiles.push_back(t);
      if (layer == radius) continue;
      grid.read_around_read_cell(tx, ty);  // it was read when it was queued
      const auto next_layer = static_cast<std::uint8_t>(layer + 1);
      each_slot([&](auto order) {
        constexpr Direction d = SEARCH_ORDER[order];
        // The slot of the step from the neighbour back to this tile.
        constexpr std::uint8_t back = static_cast<std::uint8_t>(1u << slot_of(opposite(d)));
        const std::uint32_t n = t + offset_of(d);
        const std::uint8_t seen = layers[n];
        if (seen < next_layer) return;
        const std::uint8_t bits = info[n];
        if ((bits & (INSIDE | STANDABLE | START)) != (INSIDE | STANDABLE)) {
          // The start is never queued, standable or not.
          if ((bits & START) && seen > next_layer && step_open<opposite(d)>(info + s)) {
            layers[n] = next_layer;
            start_layer = next_layer;
          }
          return;
        }
        if (!step_open<opposite(d)>(info + n)) return;
        if (seen == next_layer) {
          onward[n] |= back;
          return;
        }
        layers[n] = next_layer;
        onward[n] = back;
        const std::uint32_t nf = next_layer + static_cast<std::uint32_t>(std::max(
                                                  std::abs(ex + DIRECTION_DX[d]), std::abs(ey + DIRECTION_DY[d])));
        queues[nf % 3].push_back(n);
      });
    }
    queue.clear();
  }
  return start_layer != NO_LAYER;
}

#if defined(__SSE2__)
// The lanes moved s places the way a sweep runs (toward higher lanes going
// forward), the lanes left open filled with zeros, or with ones.
template <bool FORWARD, int S>
inline __m128i moved(__m128i v) {
  if constexpr (FORWARD) {
    return _mm_slli_si128(v, S);
  } else {
    return _mm_srli_si128(v, S);
  }
}
template <bool FORWARD, int S>
inline __m128i moved_filled(__m128i v) {
  const __m128i ones = _mm_set1_epi8(-1);
  return _mm_or_si128(moved<FORWARD, S>(v), _mm_andnot_si128(moved<FORWARD, S>(ones), ones));
}
template <bool FORWARD, int S>
inline void spread_by(__m128i& layers, __m128i& run, __m128i& prefix) {
  const __m128i ones = _mm_set1_epi8(-1);
  const __m128i reach = _mm_adds_epu8(moved_filled<FORWARD, S>(layers), _mm_set1_epi8(S));
  layers = _mm_min_epu8(layers, _mm_or_si128(reach, _mm_xor_si128(run, ones)));
  run = _mm_and_si128(run, moved<FORWARD, S>(run));
  prefix = _mm_and_si128(prefix, moved_filled<FORWARD, S>(prefix));
}

// Sixteen layers of a row along the row, the way a sweep runs: each at most
// one more than the lane before when its step there is open (`open`), the
// lane before the first being `before`. In four doubling rounds: after the
// round of s each lane holds the best of the 2s lanes up to it.
template <bool FORWARD>
inline __m128i spread_along(__m128i layers, __m128i open, std::uint32_t before) {
  __m128i run = open;     // open over the last s steps
  __m128i prefix = open;  // open all the way from the first lane
  spread_by<FORWARD, 1>(layers, run, prefix);
  spread_by<FORWARD, 2>(layers, run, prefix);
  spread_by<FORWARD, 4>(layers, run, prefix);
  spread_by<FORWARD, 8>(layers, run, prefix);
  const __m128i distance = FORWARD ? _mm_setr_epi8(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16)
                                   : _mm_setr_epi8(16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
  const __m128i from_before = _mm_adds_epu8(_mm_set1_epi8(static_cast<char>(before)), distance);
  return _mm_min_epu8(layers, _mm_or_si128(from_before, _mm_xor_si128(prefix, _mm_set1_epi8(-1))));
}
#endif

// Layers by sweeps: the layer pass's answer for the tiles a walk can use, by
// relaxing every tile from its neighbours in raster order, forward then
// backward, until nothing changes. On open ground a sweep each way settles a
// whole window's layers, with no queue and no branch that depends on the
// map; where walls make the walk wind, the breadth-first pass takes over.
//
// The sweeps cover only an area around the start: the tiles whose distance
// to the box around the goal tiles plus their distance from the start is at
// most the start's own distance to the box. A walk that short goes through
// such tiles only, and each tile on it is as far from the goal as its layer
// says, so its layer comes out exact. When the start's layer is larger,
// walls make the walk longer than any straight one, and the breadth-first
// pass takes over.
class LayerSweeps {
 public:
  enum class Result { Found, NoWalk, GaveUp };

  // Whether the goal tiles lie far enough from the start for the sweeps: a
  // short walk's area is small, and there the breadth-first pass is as quick
  // and never has to give up first.
  static bool worth_trying(const std::vector<std::uint32_t>& goal_cells, std::uint32_t start) {
    std::uint32_t nearest = std::numeric_limits<std::uint32_t>::max();
    for (const std::uint32_t c : goal_cells)
      nearest = std::min(nearest, std::max(distance(c % ROW, start % ROW), distance(c / ROW, start / ROW)));
    return !goal_cells.empty() && nearest >= static_cast<std::uint32_t>(MIN_BOUND);
  }

  LayerSweeps(WindowGrid& grid, const std::vector<std::uint32_t>& goal_cells, std::uint32_t radius)
      : grid(grid),
        width(static_cast<std::int32_t>(grid.window.width)),
        height(static_cast<std::int32_t>(grid.window.height)),
        radius(radius),
        start_col(static_cast<std::int32_t>(grid.start % ROW)),
        start_row(static_cast<std::int32_t>(grid.start / ROW)),
        area(static_cast<std::size_t>(height) + 2),
        read(static_cast<std::size_t>(height) + 2),
        goal_cells(goal_cells) {
    for (const std::uint32_t c : goal_cells) {
      box_x0 = std::min(box_x0, static_cast<std::int32_t>(c % ROW));
      box_x1 = std::max(box_x1, static_cast<std::int32_t>(c % ROW));
      box_y0 = std::min(box_y0, static_cast<std::int32_t>(c / ROW));
      box_y1 = std::max(box_y1, static_cast<std::int32_t>(c / ROW));
    }
  }

  Result run() {
    if (goal_cells.empty()) return Result::NoWalk;
    const std::int32_t bound = std::max(box_distance_x(start_col), box_distance_y(start_row));
    const Result result = settle(bound);
    grid.steps[grid.start] = start_steps;
    if (result == Result::Found) {
      grid.layer[grid.start] = static_cast<std::uint8_t>(layer_of_start);
      collect_tiles();
    }
    return result;
  }

  std::uint32_t layer_of_start = 0;
  // The tiles with a layer that a walk may use: the area's, row by row, then
  // the goal tiles just outside it.
  std::vector<std::uint32_t> tiles;

 private:
  // Past these the walk winds, and the breadth-first pass is quicker.
  static constexpr std::uint32_t MAX_SWEEPS = 6;
  static constexpr std::int32_t MIN_BOUND = 32;
  // Grid columns first .. last of one row; empty when first > last.
  struct Span {
    std::int32_t first = 1;
    std::int32_t last = 0;
    bool empty() const { return first > last; }
  };

  WindowGrid& grid;
  const std::int32_t width;
  const std::int32_t height;
  const std::uint32_t radius;
  const std::int32_t start_col;
  const std::int32_t start_row;
  std::vector<Span> area;     // by grid row: the tiles the sweeps cover
  std::vector<Span> read;     // by grid row: the cells read
  const std::vector<std::uint32_t>& goal_cells;
  std::int32_t box_x0 = std::numeric_limits<std::int32_t>::max();
  std::int32_t box_x1 = std::numeric_limits<std::int32_t>::min();
  std::int32_t box_y0 = std::numeric_limits<std::int32_t>::max();
  std::int32_t box_y1 = std::numeric_limits<std::int32_t>::min();
  std::int32_t first_row = 1;
  std::int32_t last_row = 0;
  std::uint8_t start_steps = 0;

  // Sweeps the area of the bound until nothing changes.
  Result settle(std::int32_t bound) {
    const bool whole_window = mark_area(bound);
    prepare();
    start_steps = grid.steps[grid.start];
    grid.steps[grid.start] = 0;
    // Settled once no tile is farther than one more than a neighbour it may
    // step to; the check also finds each tile's onward steps. When the start
    // is still out of reach, or farther than the bound, after the first two
    // sweeps, walls stand in the way: the breadth-first pass takes over then.
    for (std::uint32_t sweeps = 2;; sweeps += 2) {
      if (sweeps > MAX_SWEEPS) return Result::GaveUp;
      sweep_forward();
      sweep_backward();
      if (sweeps == 2 && !whole_window && start_layer() > static_cast<std::uint32_t>(bound)) return Result::GaveUp;
      if (check_and_find_onward()) break;
    }
    const std::uint32_t found = start_layer();
    if (found != UNSEEN_LAYER && (whole_window || static_cast<std::int32_t>(found) <= bound)) {
      layer_of_start = found;
      return Result::Found;
    }
    return whole_window ? Result::NoWalk : Result::GaveUp;
  }

  std::int32_t box_distance_x(std::int32_t x) const { return std::max({box_x0 - x, 0, x - box_x1}); }
  std::int32_t box_distance_y(std::int32_t y) const { return std::max({box_y0 - y, 0, y - box_y1}); }

  // The area for a bound, row by row. Both distances are the larger of an x
  // part and a y part, so their sum is within the bound when each of the
  // four sums of one part of each is; on one row that is an interval of x.
  // Gives whether the area is the whole window.
  bool mark_area(std::int32_t bound) {
    // |x - start x| + box distance in x is convex, least at m.
    const std::int32_t m = std::clamp(start_col, box_x0, box_x1);
    const auto along_x = [&](std::int32_t x) { return std::abs(x - start_col) + box_distance_x(x); };
    std::int32_t lo = 1;
    for (std::int32_t hi = m; lo < hi;) {  // the first x at most m within the bound
      const std::int32_t mid = lo + (hi - lo) / 2;
      if (along_x(mid) <= bound) hi = mid; else lo = mid + 1;
    }
    std::int32_t hi = width;
    for (std::int32_t l = m; l < hi;) {  // the last x at least m within the bound
      const std::int32_t mid = l + (hi - l + 1) / 2;
      if (along_x(mid) <= bound) l = mid; else hi = mid - 1;
    }
    // Rows past these are empty.
    const std::int32_t top = std::max({1, start_row - bound, box_y0 - bound});
    const std::int32_t bottom = std::min({height, start_row + bound, box_y1 + bound});
    bool whole = top == 1 && bottom == height;
    first_row = height + 1;
    last_row = 0;
    for (std::int32_t row = top; row <= bottom; ++row) {
      const std::int32_t ay = std::abs(row - start_row);
      const std::int32_t by = box_distance_y(row);
      Span span;
      if (ay + by <= bound) {
        span.first = std::max({lo, start_col - (bound - by), box_x0 - (bound - ay)});
        span.last = std::min({hi, start_col + (bound - by), box_x1 + (bound - ay)});
      }
      area[static_cast<std::size_t>(row)] = span;
      whole = whole && span.first == 1 && span.last == width;
      if (span.empty()) continue;
      first_row = std::min(first_row, row);
      last_row = row;
    }
    return whole;
  }

  // Reads the area and the cells around it, finds the area's steps and seeds
  // the goal tiles it reaches.
  void prepare() {
    // Each row with the cells around the area's rows next to it.
    for (std::int32_t row = first_row - 1; row <= last_row + 1; ++row) {
      Span need;
      for (std::int32_t r = std::max(row - 1, first_row); r <= std::min(row + 1, last_row); ++r) {
        const Span span = area[static_cast<std::size_t>(r)];
        if (span.empty()) continue;
        need.first = need.empty() ? span.first - 1 : std::min(need.first, span.first - 1);
        need.last = std::max(need.last, span.last + 1);
      }
      if (need.empty()) continue;
      need.first = std::max(need.first, 0);
      need.last = std::min(need.last, width + 1);
      grid.read_row(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(need.first),
                    static_cast<std::uint32_t>(need.last));
      read[static_cast<std::size_t>(row)] = need;
    }
    for (std::int32_t row = first_row; row <= last_row; ++row) {
      const Span span = area[static_cast<std::size_t>(row)];
      if (!span.empty())
        grid.find_row_steps(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(span.first),
                            static_cast<std::uint32_t>(span.last));
    }
    for (const std::uint32_t c : goal_cells) {
      const Span span = read[c / ROW];
      const auto col = static_cast<std::int32_t>(c % ROW);
      if (col >= span.first && col <= span.last && (grid.info[c] & STANDABLE) != 0) grid.layer[c] = 0;
    }
  }

  // A neighbour's layer when the tile may step to it, else unseen.
  static std::uint32_t through(std::uint32_t layer, std::uint32_t steps, std::uint32_t lane) {
    return layer | (((steps >> lane) & 1u) - 1u);
  }
  // One more than the nearest such neighbour, unless that one lies at the
  // radius, which is never passed.
  std::uint32_t onward_layer(std::uint32_t nearest) const { return nearest < radius ? nearest + 1 : UNSEEN_LAYER; }

  // One row of a sweep: each tile from the three neighbours in the row
  // already swept and from the tile before it in the order of the sweep,
  // sixteen at a time. Along the row a layer past the radius may pass on to
  // the next tile: it only grows, and every such layer is written as unseen.
  // The start takes no steps while the sweeps run, so it takes no part: it
  // is never expanded.
  template <bool FORWARD>
  void sweep_row(std::int32_t row, Span span) {
    std::uint8_t* const layers = grid.layer + static_cast<std::size_t>(row) * ROW;
    const std::uint8_t* const swept = FORWARD ? layers - ROW : layers + ROW;
    const std::uint8_t* const steps = grid.steps + static_cast<std::size_t>(row) * ROW;
    // Lanes of the row swept, left to right, and of the tile before.
    constexpr std::uint32_t left_lane = FORWARD ? 0 : 5;
    constexpr std::uint32_t before_lane = FORWARD ? 3 : 4;
    // The tile before the next, kept as written: past the radius it is unseen.
    std::uint32_t before = FORWARD ? layers[span.first - 1] : layers[span.last + 1];
    const auto one_tile = [&](std::int32_t x) {
      const std::uint32_t st = steps[x];
      const std::uint32_t nearest =
          std::min({through(swept[x - 1], st, left_lane), through(swept[x], st, left_lane + 1),
                    through(swept[x + 1], st, left_lane + 2), through(before, st, before_lane)});
      const std::uint32_t now = std::min<std::uint32_t>(layers[x], onward_layer(nearest));
      layers[x] = static_cast<std::uint8_t>(now);
      before = now;
    };
#if defined(__SSE2__)
    constexpr auto WIDE = static_cast<std::int32_t>(BLOCK);
    if (span.last - span.first + 1 >= WIDE) {
      const __m128i zero = _mm_setzero_si128();
      const __m128i beyond = _mm_set1_epi8(static_cast<char>(radius));
      const __m128i past_radius = _mm_set1_epi8(static_cast<char>(radius + 1));
      const __m128i before_bit = _mm_set1_epi8(static_cast<char>(1u << before_lane));
      const auto sixteen = [&](std::int32_t x) {
        const auto load = [](const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
        const __m128i st = load(steps + x);
        const auto through_lane = [&](const std::uint8_t* p, std::uint32_t lane) {
          const __m128i bit = _mm_set1_epi8(static_cast<char>(1u << lane));
          return _mm_or_si128(load(p), _mm_cmpeq_epi8(_mm_and_si128(st, bit), zero));
        };
        const __m128i nearest = _mm_min_epu8(_mm_min_epu8(through_lane(swept + x - 1, left_lane),
                                                          through_lane(swept + x, left_lane + 1)),
                                             through_lane(swept + x + 1, left_lane + 2));
        // Unseen where the nearest lies at the radius or beyond.
        const __m128i passed = _mm_cmpeq_epi8(_mm_min_epu8(nearest, beyond), beyond);
        const __m128i onward = _mm_or_si128(_mm_add_epi8(nearest, _mm_set1_epi8(1)), passed);
        const __m128i old = load(layers + x);
        const __m128i open = _mm_cmpeq_epi8(_mm_and_si128(st, before_bit), before_bit);
        __m128i now = spread_along<FORWARD>(_mm_min_epu8(old, onward), open, before);
        now = _mm_or_si128(now, _mm_cmpeq_epi8(_mm_max_epu8(now, past_radius), now));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(layers + x), now);
        before = FORWARD ? static_cast<std::uint32_t>(_mm_extract_epi16(now, 7)) >> 8
                         : static_cast<std::uint32_t>(_mm_cvtsi128_si32(now)) & 0xFF;
      };
      // Sixteen at a time; the rest as the last sixteen of the row, again
      // for some, which changes nothing they hold.
      if constexpr (FORWARD) {
        std::int32_t x = span.first;
        for (; x + WIDE - 1 <= span.last; x += WIDE) sixteen(x);
        if (x <= span.last) {
          before = layers[span.last - WIDE];
          sixteen(span.last - WIDE + 1);
        }
      } else {
        std::int32_t x = span.last - WIDE + 1;
        for (; x >= span.first; x -= WIDE) sixteen(x);
        if (x + WIDE > span.first) {
          before = layers[span.first + WIDE];
          sixteen(span.first);
        }
      }
      return;
    }
#endif
    if constexpr (FORWARD) {
      for (std::int32_t x = span.first; x <= span.last; ++x) one_tile(x);
    } else {
      for (std::int32_t x = span.last; x >= span.first; --x) one_tile(x);
    }
  }

  void sweep_forward() {
    for (std::int32_t row = first_row; row <= last_row; ++row) {
      const Span span = area[static_cast<std::size_t>(row)];
      if (!span.empty()) sweep_row<true>(row, span);
    }
  }

  void sweep_backward() {
    for (std::int32_t row = last_row; row >= first_row; --row) {
      const Span span = area[static_cast<std::size_t>(row)];
      if (!span.empty()) sweep_row<false>(row, span);
    }
  }

  // Whether every tile of the area is as near as its neighbours allow (the
  // sweeps have settled), and each tile's onward steps: by slot, those to a
  // neighbour one layer nearer. Sixteen tiles at a time.
  bool check_and_find_onward() {
    std::uint32_t farther = 0;
    for (std::int32_t row = first_row; row <= last_row; ++row) {
      const Span span = area[static_cast<std::size_t>(row)];
      if (span.empty()) continue;
      const std::size_t base = static_cast<std::size_t>(row) * ROW;
      const std::uint8_t* const layers = grid.layer + base;
      const std::uint8_t* const steps = grid.steps + base;
      std::uint8_t* const onward = grid.onward + base;
      std::int32_t x = span.first;
#if defined(__SSE2__)
      const __m128i zero = _mm_setzero_si128();
      const __m128i beyond = _mm_set1_epi8(static_cast<char>(radius));
      __m128i any_farther = zero;
      const auto sixteen = [&](std::int32_t x) {
        const auto load = [](const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
        const __m128i own = load(layers + x);
        const __m128i st = load(steps + x);
        const __m128i one_nearer = _mm_sub_epi8(own, _mm_set1_epi8(1));
        __m128i nearest = _mm_set1_epi8(static_cast<char>(0xFF));
        __m128i slots = zero;
        each_constant(std::make_index_sequence<8>{}, [&](auto lane) {
          const __m128i neighbour = load(layers + x + LANE_OFFSET[lane]);
          const __m128i barred = _mm_cmpeq_epi8(_mm_and_si128(st, _mm_set1_epi8(static_cast<char>(1u << lane))), zero);
          nearest = _mm_min_epu8(nearest, _mm_or_si128(neighbour, barred));
          const __m128i next = _mm_andnot_si128(barred, _mm_cmpeq_epi8(neighbour, one_nearer));
          slots = _mm_or_si128(slots, _mm_and_si128(next, _mm_set1_epi8(static_cast<char>(LANE_SLOT_BIT[lane]))));
        });
        const __m128i passed = _mm_cmpeq_epi8(_mm_min_epu8(nearest, beyond), beyond);
        const __m128i reach = _mm_or_si128(_mm_add_epi8(nearest, _mm_set1_epi8(1)), passed);
        // Farther than a neighbour allows: reach below own.
        any_farther = _mm_or_si128(any_farther, _mm_xor_si128(_mm_cmpeq_epi8(_mm_max_epu8(reach, own), reach),
                                                              _mm_set1_epi8(static_cast<char>(0xFF))));
        // A goal tile (layer 0) takes no onward steps.
        slots = _mm_andnot_si128(_mm_cmpeq_epi8(own, zero), slots);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(onward + x), slots);
      };
      for (; x + static_cast<std::int32_t>(BLOCK) <= span.last + 1; x += BLOCK) sixteen(x);
      // The rest as the last sixteen of the row, again for some.
      if (x <= span.last && span.last + 1 >= span.first + static_cast<std::int32_t>(BLOCK)) {
        sixteen(span.last + 1 - static_cast<std::int32_t>(BLOCK));
        x = span.last + 1;
      }
      farther |= static_cast<std::uint32_t>(_mm_movemask_epi8(any_farther));
#endif
      for (; x <= span.last; ++x) {
        const std::uint32_t own = layers[x];
        const std::uint32_t st = steps[x];
        std::uint32_t nearest = UNSEEN_LAYER;
        std::uint32_t slots = 0;
        for (std::uint32_t lane = 0; lane < 8; ++lane) {
          const std::uint32_t neighbour = layers[x + LANE_OFFSET[lane]];
          if (((st >> lane) & 1u) == 0) continue;
          nearest = std::min(nearest, neighbour);
          if (own != 0 && neighbour + 1 == own) slots |= LANE_SLOT_BIT[lane];
        }
        farther |= onward_layer(nearest) < own ? 1u : 0u;
        onward[x] = static_cast<std::uint8_t>(slots);
      }
    }
    return farther == 0;
  }

  void collect_tiles() {
    for (std::int32_t row = first_row; row <= last_row; ++row) {
      const Span span = area[static_cast<std::size_t>(row)];
      for (std::int32_t x = span.first; x <= span.last; ++x) {
        const std::uint32_t c = static_cast<std::uint32_t>(row) * ROW + static_cast<std::uint32_t>(x);
        if (grid.layer[c] != UNSEEN_LAYER) tiles.push_back(c);
      }
    }
    for (const std::uint32_t c : goal_cells) {
      const Span in_area = area[c / ROW];
      const Span in_read = read[c / ROW];
      const auto col = static_cast<std::int32_t>(c % ROW);
      if (col >= in_read.first && col <= in_read.last && grid.layer[c] == 0 &&
          (col < in_area.first || col > in_area.last) && (grid.info[c] & EXPANDED) == 0) {
        grid.info[c] |= EXPANDED;  // listed
        tiles.push_back(c);
      }
    }
  }

  // The start's layer: one more than its nearest neighbour it may step to.
  std::uint32_t start_layer() const {
    const std::uint32_t st = start_steps;
    std::uint32_t nearest = UNSEEN_LAYER;
    for (std::uint32_t lane = 0; lane < 8; ++lane)
      nearest = std::min(nearest, through(grid.layer[grid.start + LANE_OFFSET[lane]], st, lane));
    return onward_layer(nearest);
  }
};

// Forward: along shortest walks from the start, the cheapest arrival of each
// slot of each tile. `tiles` holds every tile of a shortest walk (and maybe
// more), each with its layer and onward steps known. A tile's slot is reached
// from one source only, the tile one step back along its direction, so the
// arrivals of one layer follow from the last layer's in any order; the order
// of the plain search's layer records matters only to choose between goal
// tiles reached at the same least cost, and is found only then.
class ForwardWalk {
 public:
  ForwardWalk(WindowGrid& grid, Tile start, const PathGoal& goal, const std::vector<std::uint32_t>& tiles)
      : grid(grid), total(grid.layer[grid.start]) {
    base::require(total >= 1, "the start is at least one step away");
    sort_by_layer(tiles);
    arrivals = std::make_unique_for_overwrite<Arrival[]>(by_layer.size() * 8);
    std::fill_n(arrivals.get(), by_layer.size() * 8, UNREACHED);
    preferred = preferred_direction(start, goal_centre(goal));
  }

  Path walk() {
    const std::uint32_t s = grid.start;
    each_first_step([&](std::uint8_t slot) {
      const std::uint32_t cost = preferred ? turn_steps(*preferred, SLOT_DIRECTION[slot]) : 0;
      arrival(s + SLOT_OFFSET[slot], slot) = static_cast<Arrival>(cost << 3);
    });
    // One source tile at a time: for each onward step the cheapest of its
    // arrivals (the first of equals), which is what visiting the arrivals one
    // by one and keeping strictly cheaper ones gives.
    for (std::uint32_t l = total - 1; l >= 1; --l) {
      for (std::size_t i = layer_first[l]; i < layer_first[l + 1]; ++i) {
        const std::uint32_t source = by_layer[i];
        const ArrivalKeys keys(&arrivals[i * 8]);
        if (keys.least() >= UNREACHED_KEY) continue;  // on no walk from the start
        const std::uint32_t steps = onward[i];
        if (steps == 0) base::stop_program("every layer leads on to the goal");
        // Slot by slot rather than bit by bit: neighbouring tiles mostly step
        // the same ways, so each test is foreseen.
        each_slot([&](auto slot) {
          if ((steps & (1u << slot)) == 0) return;
          const std::uint32_t best = keys.onward(slot);
          arrival(source + SLOT_OFFSET[slot], slot) = static_cast<Arrival>(best >= UNREACHED_KEY ? UNREACHED : best);
        });
      }
    }
    return read_back(winner());
  }

 private:
  WindowGrid& grid;
  const std::uint32_t total;
  std::optional<Direction> preferred;
  std::vector<std::uint32_t> by_layer;     // the tiles of layers below the start's, by layer
  std::vector<std::size_t> layer_first;    // by layer: the first of its tiles in by_layer
  std::vector<std::uint8_t> onward;        // the onward steps by place
  std::unique_ptr<Arrival[]> arrivals;     // eight slots by tile, at the tile's place

  // The steps of the start toward tiles of the layer below its own.
  template <typename F>
  void each_first_step(F&& f) const {
    const std::uint32_t s = grid.start;
    each_slot([&](auto slot) {
      constexpr Direction d = SLOT_DIRECTION[slot];
      if (grid.layer[s + offset_of(d)] == total - 1 && step_open<d>(grid.info + s)) f(slot);
    });
  }

  Arrival& arrival(std::uint32_t cell, std::uint8_t slot) {
    const std::uint32_t place = grid.place[cell];
    if (place == NO_PLACE) base::stop_program("onward tiles are in the window");
    return arrivals[std::size_t{place} * 8 + slot];
  }

  // The tiles below the start's layer by layer (each listed once), each
  // given its place, and their onward steps by place.
  void sort_by_layer(const std::vector<std::uint32_t>& tiles) {
    // Pointers held here: the byte stores below could otherwise be any of them.
    const std::uint8_t* const layers = grid.layer;
    const std::uint8_t* const steps = grid.onward;
    std::uint32_t* const places = grid.place;
    const std::uint32_t below = total;
    std::vector<std::uint32_t> count(below + 1, 0);
    for (const std::uint32_t c : tiles) ++count[std::min<std::uint32_t>(layers[c], below)];
    layer_first.assign(below + 1, 0);
    for (std::uint32_t l = 0; l < below; ++l) layer_first[l + 1] = layer_first[l] + count[l];
    by_layer.resize(layer_first[below]);
    onward.resize(layer_first[below]);
    std::vector<std::uint32_t> next(layer_first.begin(), layer_first.end() - 1);
    std::uint32_t* const next_at = next.data();
    std::uint32_t* const sorted = by_layer.data();
    std::uint8_t* const sorted_steps = onward.data();
    for (const std::uint32_t c : tiles) {
      const std::uint32_t l = layers[c];
      if (l >= below) continue;
      const std::uint32_t at = next_at[l]++;
      sorted[at] = c;
      sorted_steps[at] = steps[c];
      places[c] = at;
    }
  }

  // The cheapest arrival on a goal tile: the first in the plain search's
  // records on equal costs (its tiles in order, then slot order). Gives the
  // tile and the slot.
  std::pair<std::uint32_t, std::uint8_t> winner() {
    std::uint32_t least = UNREACHED;
    std::uint32_t tied = 0;
    std::pair<std::uint32_t, std::uint8_t> found{0, 0};
    for (std::size_t i = layer_first[0]; i < layer_first[1]; ++i) {
      const std::uint32_t c = by_layer[i];
      const Arrival* slots = &arrivals[std::size_t{grid.place[c]} * 8];
      std::uint32_t tile_least = UNREACHED;
      std::uint8_t tile_slot = 0;
      for (std::uint8_t k = 0; k < 8; ++k) {
        if (slots[k] != UNREACHED && arrival_cost(slots[k]) < tile_least) {
          tile_least = arrival_cost(slots[k]);
          tile_slot = k;
        }
      }
      if (tile_least == UNREACHED) continue;
      if (tile_least < least) {
        least = tile_least;
        tied = 1;
        found = {c, tile_slot};
      } else if (tile_least == least) {
        ++tied;
      }
    }
    base::require(least != UNREACHED, "every layer leads on to the goal");
    if (tied == 1) return found;
    // Goal tiles tied: the first the plain search's records reach.
    const std::vector<std::uint32_t> order = record_order();
    std::uint32_t first = NO_PLACE;
    for (std::size_t i = layer_first[0]; i < layer_first[1]; ++i) {
      const std::uint32_t c = by_layer[i];
      const Arrival* slots = &arrivals[std::size_t{grid.place[c]} * 8];
      for (std::uint8_t k = 0; k < 8; ++k) {
        if (slots[k] == UNREACHED || arrival_cost(slots[k]) != least) continue;
        if (order[grid.place[c]] < first) {
          first = order[grid.place[c]];
          found = {c, k};
        }
        break;
      }
    }
    return found;
  }

  // By place: when the plain search's records first reach each tile. Its
  // first record holds the start's onward tiles in slot order; each next one
  // the onward tiles of the last one's tiles, in their order, each tile's in
  // slot order, each tile once.
  std::vector<std::uint32_t> record_order() const {
    std::vector<std::uint32_t> order(by_layer.size(), NO_PLACE);
    std::uint32_t next_rank = 0;
    std::vector<std::uint32_t> record;
    std::vector<std::uint32_t> next_record;
    const auto reach = [&](std::uint32_t cell) {
      std::uint32_t& rank = order[grid.place[cell]];
      if (rank != NO_PLACE) return;
      rank = next_rank++;
      next_record.push_back(cell);
    };
    each_first_step([&](std::uint8_t slot) { reach(grid.start + SLOT_OFFSET[slot]); });
    for (std::uint32_t l = total - 1; l >= 1; --l) {
      record.swap(next_record);
      next_record.clear();
      for (const std::uint32_t source : record)
        for (std::uint32_t steps = onward[grid.place[source]]; steps != 0; steps &= steps - 1)
          reach(source + SLOT_OFFSET[std::countr_zero(steps)]);
    }
    return order;
  }

  // The walk back from the winning arrival: each tile's slot names the tile
  // before, one step back along its direction, and the slot arrived by there.
  Path read_back(std::pair<std::uint32_t, std::uint8_t> end) const {
    Path path;
    auto [cell, slot] = end;
    for (std::uint32_t step = 0; step < total; ++step) {
      const std::uint32_t place = grid.place[cell];
      base::require(place != NO_PLACE, "a path goes through arrivals");
      const Arrival a = arrivals[std::size_t{place} * 8 + slot];
      base::require(a != UNREACHED, "a path goes through arrivals");
      path.push_front(grid.tile(cell));
      cell -= static_cast<std::uint32_t>(SLOT_OFFSET[slot]);
      slot = arrival_from(a);
    }
    return path;
  }
};

std::optional<Path> attempt(const AreaList& ground, const PathContext& context, Tile start,
                            const PathGoal& goal, std::uint16_t radius) {
  const SearchWindow window = search_window(ground, start, radius);
  base::require(window_cell(window, start).has_value(), "the window is around the start");
  const std::uint32_t s = WindowGrid::cell_of(window, start);
  // The goal tiles in the window, in the goal's order; the passes keep the
  // standable ones.
  std::vector<std::uint32_t> goal_cells;
  for (const Tile& t : collect_goal_tiles(goal)) {
    if (!window_cell(window, t)) continue;
    const std::uint32_t c = WindowGrid::cell_of(window, t);
    if (c != s && goal_reached(goal, context, t)) goal_cells.push_back(c);
  }
  if (LayerSweeps::worth_trying(goal_cells, s)) {
    WindowGrid grid(ground, context, window, start);
    LayerSweeps sweeps(grid, goal_cells, radius);
    const LayerSweeps::Result result = sweeps.run();
    if (result == LayerSweeps::Result::NoWalk) return std::nullopt;
    if (result == LayerSweeps::Result::Found) return ForwardWalk(grid, start, goal, sweeps.tiles).walk();
  }
  WindowGrid grid(ground, context, window, start);
  std::vector<std::uint32_t> tiles;
  if (!breadth_first_layers(grid, goal_cells, radius, tiles)) return std::nullopt;
  return ForwardWalk(grid, start, goal, tiles).walk();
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
