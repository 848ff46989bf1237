/*
 * Stores, for each map level, one bit per tile closed to walking and four bits per tile for closed
 * sides. Both builders make empty grids shaped like the map, to be filled afterwards by the inline
 * setters. The bit grids own zeroed memory taken whole, while side chunks are made one by one when
 * first needed. Lookups on a level or tile without a grid answer 0 or false.
 */
#include "game/state/tile_set.hpp"

#if defined(__unix__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

#include "base/invariant.hpp"

namespace dm::game {

namespace {

// The level number of a list position; the map's lists never outgrow it.
Level level_of_position(std::size_t position) {
  base::require(position <= 0xffff, "a level of the map");
  return static_cast<Level>(position);
}

const SideGrid* side_grid(const Sides& sides, Level level) {
  if (level >= sides.levels.size() || !sides.levels[level]) return nullptr;
  return &*sides.levels[level];
}

}  // namespace

ZeroedWords::ZeroedWords(std::size_t count) {
  if (count == 0) return;
  // Without this check the byte count could wrap and a short block be taken for the full size.
  if (count > SIZE_MAX / sizeof(std::uint64_t)) throw std::bad_alloc();
#if defined(__unix__)
  // Anonymous pages read as zero until written, so nothing clears them here.
  void* pages = mmap(nullptr, count * sizeof(std::uint64_t), PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (pages == MAP_FAILED) throw std::bad_alloc();
#else
  void* pages = std::calloc(count, sizeof(std::uint64_t));
  if (pages == nullptr) throw std::bad_alloc();
#endif
  words_ = static_cast<std::uint64_t*>(pages);
  size_ = count;
}

ZeroedWords::ZeroedWords(const ZeroedWords& other) : ZeroedWords(other.size_) {
  // Writes every word, zeros included, so a copy takes up real memory even where the source pages
  // were untouched.
  std::copy(other.begin(), other.end(), words_);
}

ZeroedWords& ZeroedWords::operator=(const ZeroedWords& other) {
  if (this != &other) *this = ZeroedWords(other);
  return *this;
}

// Being noexcept lets a growing vector of grids move them instead of copying their words. The
// source is left with size 0, so it frees nothing.
ZeroedWords::ZeroedWords(ZeroedWords&& other) noexcept
    : words_(std::exchange(other.words_, nullptr)), size_(std::exchange(other.size_, 0)) {}

ZeroedWords& ZeroedWords::operator=(ZeroedWords&& other) noexcept {
  if (this != &other) {
    // Takes over the present block and frees it at the end of this scope, once the new one is in
    // place.
    ZeroedWords old(std::move(*this));
    words_ = std::exchange(other.words_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

ZeroedWords::~ZeroedWords() {
  if (words_ == nullptr) return;
#if defined(__unix__)
  // The length must match the one mapped, so size_ may change only together with words_.
  munmap(words_, size_ * sizeof(std::uint64_t));
#else
  std::free(words_);
#endif
}

std::uint64_t hash_tile_key(base::SipKeys keys, Tile t) {
  base::SipHash13 h(keys);
  hash_append(h, t);
  return h.finish();
}

bool TileSet::tile_flag(Tile t) const {
  if (t.level >= levels.size() || !levels[t.level]) return false;
  const TileGrid& grid = *levels[t.level];
  // In a grid 100 wide, the tile 5 across and 2 down is bit 205: word 3, bit 13.
  auto bit = grid.bit_of(t);
  return bit && ((grid.words[*bit / 64] >> (*bit % 64)) & 1u) != 0;
}

TileSet build_tile_set(const AreaList& map) {
  TileSet set;
  for (std::size_t i = 0; i < map.levels.size(); ++i) {
    if (!map.levels[i]) continue;
    const MapLevel& l = map.levels[i]->level;
    TileGrid grid;
    grid.origin_x = sector_to_tile(l.origin_sector_x);
    grid.origin_y = sector_to_tile(l.origin_sector_y);
    grid.level = level_of_position(i);
    grid.width = l.width;
    grid.height = l.height;
    // Widening first keeps the product in range: 65535 * 65535 still fits 32 bits. A 100 x 50
    // level has 5000 bits and takes 79 words.
    grid.words = ZeroedWords(ceil_div(std::uint32_t{l.width} * l.height, 64));
    // Positions skipped for absent levels become empty entries, so the index stays the level
    // number. Absent levels at the end get no entry, which is why lookups check the size first.
    set.levels.resize(i + 1);
    set.levels[i] = std::move(grid);
  }
  return set;
}

void drop_tile_set(TileSet& set) {
  for (auto& grid : set.levels)
    if (grid) grid->words = {};
}

SideGrid::SideGrid(const SideGrid& other)
    : chunks(other.chunks),
      origin_x(other.origin_x),
      origin_y(other.origin_y),
      level(other.level),
      width(other.width),
      height(other.height) {}

SideGrid& SideGrid::operator=(const SideGrid& other) {
  // The copy is complete before the old grid is replaced, so a failed allocation leaves this one
  // as it was.
  if (this != &other) *this = SideGrid(other);
  return *this;
}

std::uint8_t Sides::tile_sides(Tile t) const {
  const SideGrid* grid = side_grid(*this, t.level);
  if (grid == nullptr) return 0;
  // A tile 70 across and 3 down lies in chunk row 0, column 1, at word (6 + 3 * 64) / 16 = 12,
  // shift 24.
  auto place = detail::side_place(*grid, t);
  if (!place) return 0;
  const auto& chunk = grid->chunks.at(place->chunk_row, place->chunk_column);
  if (!chunk) return 0;
  return static_cast<std::uint8_t>(((*chunk)[place->word] >> place->shift) & 0xfu);
}

Sides build_level_sides(const AreaList& map) {
  Sides sides;
  for (std::size_t i = 0; i < map.levels.size(); ++i) {
    if (!map.levels[i]) continue;
    const MapLevel& l = map.levels[i]->level;
    SideGrid grid;
    grid.origin_x = sector_to_tile(l.origin_sector_x);
    grid.origin_y = sector_to_tile(l.origin_sector_y);
    grid.level = level_of_position(i);
    grid.width = l.width;
    grid.height = l.height;
    grid.chunks = SideChunkBoxes(ceil_div(l.height, SECTOR_SIDE), ceil_div(l.width, SECTOR_SIDE));
    sides.levels.resize(i + 1);
    sides.levels[i] = std::move(grid);
  }
  return sides;
}

// The braces zero the array, so a new chunk starts with all sides open.
void detail::make_side_chunk(std::unique_ptr<SideChunk>& box) { box = std::make_unique<SideChunk>(SideChunk{}); }

void drop_level_chunks(Sides& sides) {
  for (auto& grid : sides.levels)
    if (grid) drop_chunk_boxes(grid->chunks);
}

void drop_chunk_boxes(SideChunkBoxes& chunks) { chunks = SideChunkBoxes(); }

}  // namespace dm::game
