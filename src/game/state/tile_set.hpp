#pragma once
// Per-tile walking data of every level: one bit per tile closed to walking
// (TileSet), and four bits per tile for the sides a wall closes (Sides).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/siphash.hpp"
#include "game/state/map.hpp"

namespace dm::game {

// The keyed SipHash-1-3 of a tile's x, y and level (three u16) that every
// tile-keyed map of the world copy uses.
std::uint64_t hash_tile_key(base::SipKeys keys, Tile t);

// Words that start at zero, mapped from the system as untouched pages: the
// grid of the largest level is half a gigabyte, and costs nothing until a
// bit in it is set.
class ZeroedWords {
 public:
  ZeroedWords() = default;
  explicit ZeroedWords(std::size_t count);
  ZeroedWords(const ZeroedWords& other);
  ZeroedWords& operator=(const ZeroedWords& other);
  ZeroedWords(ZeroedWords&& other) noexcept;
  ZeroedWords& operator=(ZeroedWords&& other) noexcept;
  ~ZeroedWords();

  std::size_t size() const { return size_; }
  std::uint64_t* data() { return words_; }
  const std::uint64_t* data() const { return words_; }
  std::uint64_t& operator[](std::size_t i) { return words_[i]; }
  const std::uint64_t& operator[](std::size_t i) const { return words_[i]; }
  const std::uint64_t* begin() const { return words_; }
  const std::uint64_t* end() const { return words_ + size_; }

 private:
  std::uint64_t* words_ = nullptr;
  std::size_t size_ = 0;
};

// One level's bits, row by row from its origin.
struct TileGrid {
  ZeroedWords words;
  std::uint16_t origin_x = 0;
  std::uint16_t origin_y = 0;
  Level level = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;

  // The bit number of a tile inside the grid.
  std::optional<std::uint32_t> bit_of(Tile t) const {
    if (t.level != level) return std::nullopt;
    auto dx = static_cast<std::uint16_t>(t.x - origin_x);
    auto dy = static_cast<std::uint16_t>(t.y - origin_y);
    if (dx >= width || dy >= height) return std::nullopt;
    std::uint32_t bit = std::uint32_t{dy} * width + dx;
    if (bit / 64 >= words.size()) return std::nullopt;
    return bit;
  }
};

// Tiles closed to walking, by level number.
struct TileSet {
  std::vector<std::optional<TileGrid>> levels;

  // Whether the tile is closed; clear on an absent level or outside its grid.
  bool tile_flag(Tile t) const;
  // Closes the tile; nothing on an absent level or outside its grid.
  // Inline, as clear_tile_flag: sectors set and clear them by the thousand.
  void set_tile_flag(Tile t) {
    if (t.level >= levels.size() || !levels[t.level]) return;
    TileGrid& grid = *levels[t.level];
    if (auto bit = grid.bit_of(t)) grid.words[*bit / 64] |= std::uint64_t{1} << (*bit % 64);
  }
};

// A clear grid for every level the map has.
TileSet build_tile_set(const AreaList& map);

inline void clear_tile_flag(TileSet& set, Tile t) {
  if (t.level >= set.levels.size() || !set.levels[t.level]) return;
  TileGrid& grid = *set.levels[t.level];
  if (auto bit = grid.bit_of(t)) grid.words[*bit / 64] &= ~(std::uint64_t{1} << (*bit % 64));
}

void drop_tile_set(TileSet& set);

// Side bits of a tile: which of its sides a wall closes.
inline constexpr std::uint8_t SIDE_UP = 1;     // facing y-1
inline constexpr std::uint8_t SIDE_LEFT = 2;   // facing x-1
inline constexpr std::uint8_t SIDE_DOWN = 4;   // facing y+1
inline constexpr std::uint8_t SIDE_RIGHT = 8;  // facing x+1

// Four bits per tile of one 64 x 64 block: 256 words of 16 tiles.
using SideChunk = std::array<std::uint64_t, 256>;
using SideChunkBoxes = BlockTable<std::unique_ptr<SideChunk>, false>;

// One level's side chunks; a chunk is made only when a side in it first closes.
struct SideGrid {
  SideChunkBoxes chunks;
  std::uint16_t origin_x = 0;
  std::uint16_t origin_y = 0;
  Level level = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;

  SideGrid() = default;
  SideGrid(const SideGrid& other);
  SideGrid& operator=(const SideGrid& other);
  SideGrid(SideGrid&&) noexcept = default;
  SideGrid& operator=(SideGrid&&) noexcept = default;
};

// Closed sides, by level number.
struct Sides {
  std::vector<std::optional<SideGrid>> levels;

  // The tile's four bits; 0 on an absent level, outside its grid or in an absent chunk.
  std::uint8_t tile_sides(Tile t) const;
};

// Grids of absent chunks for every level the map has.
Sides build_level_sides(const AreaList& map);

namespace detail {
struct SidePlace {
  std::size_t chunk_row;
  std::size_t chunk_column;
  std::size_t word;
  unsigned shift;
};

// Where a tile's four bits lie in its grid; none outside it.
inline std::optional<SidePlace> side_place(const SideGrid& grid, Tile t) {
  auto dx = static_cast<std::uint16_t>(t.x - grid.origin_x);
  auto dy = static_cast<std::uint16_t>(t.y - grid.origin_y);
  if (dx >= grid.width || dy >= grid.height) return std::nullopt;
  const std::size_t chunk_row = dy / SECTOR_SIDE;
  const std::size_t chunk_column = dx / SECTOR_SIDE;
  if (chunk_row >= grid.chunks.rows() || chunk_column >= grid.chunks.columns()) return std::nullopt;
  std::size_t word = ((dx % SECTOR_SIDE) + (dy % SECTOR_SIDE) * SECTOR_SIDE) / 16;
  return SidePlace{chunk_row, chunk_column, word, 4u * (dx % 16u)};
}
}  // namespace detail

namespace detail {
// A clear chunk in the empty box; kept out of line, as it runs once a chunk.
void make_side_chunk(std::unique_ptr<SideChunk>& box);
}  // namespace detail

// ORs `bits` into the tile's sides when `set`, else clears them. Nothing on
// an absent level or outside its grid; clearing in an absent chunk makes none.
// Inline: every wall of a sector sets two tiles' bits.
inline void set_tile_sides(Sides& sides, Tile t, std::uint8_t bits, bool set) {
  if (t.level >= sides.levels.size() || !sides.levels[t.level]) return;
  SideGrid& grid = *sides.levels[t.level];
  auto place = detail::side_place(grid, t);
  if (!place) return;
  const std::uint64_t mask = std::uint64_t{bits & 0xfu} << place->shift;
  if (set) {
    auto& chunk = grid.chunks.slot(place->chunk_row, place->chunk_column);
    if (!chunk) detail::make_side_chunk(chunk);
    (*chunk)[place->word] |= mask;
  } else if (const auto& chunk = grid.chunks.at(place->chunk_row, place->chunk_column)) {
    (*chunk)[place->word] &= ~mask;
  }
}

void drop_level_chunks(Sides& sides);
void drop_chunk_boxes(SideChunkBoxes& chunks);

}  // namespace dm::game
