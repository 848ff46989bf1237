/*
 * Composes the town sketch as text from a fixed strip pattern with a few glyph cells stamped over
 * it, parses that text, then lays a fixed table of decor on the result. The finished sketch is
 * kept in a per-thread slot, so a thread builds it once and later reads cost only a lookup. New
 * cells and places have to stay inside the 48 by 32 grid.
 */
#include "client/login/backdrop.hpp"

#include <array>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "base/invariant.hpp"
#include "game/content/catalog.hpp"
#include "shapes/per_thread.hpp"

namespace dm::client {
namespace {

struct Cell {
  std::uint16_t row = 0, column = 0;
  char glyph = '.';
};

// A tree, the broker, a tree, the spawn tile and the toolsmith.
constexpr std::array<Cell, 5> CELLS{{{12, 3, 'T'}, {13, 15, 'M'}, {14, 44, 'T'}, {16, 24, '@'}, {16, 30, 'B'}}};

struct Place {
  const game::DecorDef* decor = nullptr;
  std::uint16_t x = 0, y = 0;
  std::uint8_t turn = 0;
};

// The square in the middle with its fountain, benches, braziers, planters,
// tubs and torches, a house in each corner; the southern benches face north.
const std::array<Place, 27>& places() {
  // Built on the first call and shared by all threads; the entries only point at catalog
  // definitions and own nothing.
  static const std::array<Place, 27> table{{
      {&game::decor::town_square, 12, 2, 0},      {&game::decor::fountain, 21, 11, 0},        {&game::decor::bench, 17, 8, 0},
      {&game::decor::bench, 27, 8, 0},            {&game::decor::bench, 17, 18, 2},           {&game::decor::bench, 27, 18, 2},
      {&game::decor::signpost, 19, 15, 0},        {&game::decor::town_tree, 9, 26, 0},        {&game::decor::town_tree, 36, 27, 0},
      {&game::decor::house_timber_6x4, 1, 1, 0},  {&game::decor::house_stone_6x4, 41, 1, 0},  {&game::decor::house_thatch_5x6, 1, 24, 0},
      {&game::decor::house_tiles_7x5, 40, 25, 0}, {&game::decor::brazier, 16, 6, 0},          {&game::decor::brazier, 31, 6, 0},
      {&game::decor::brazier, 16, 20, 0},         {&game::decor::brazier, 31, 20, 0},         {&game::decor::planter, 20, 5, 0},
      {&game::decor::planter, 26, 5, 0},          {&game::decor::planter, 14, 12, 0},         {&game::decor::planter, 32, 14, 0},
      {&game::decor::tree_tub, 35, 9, 0},         {&game::decor::tree_tub, 35, 17, 0},        {&game::decor::tree_tub, 11, 9, 0},
      {&game::decor::tree_tub, 11, 17, 0},        {&game::decor::torch_post, 8, 13, 0},       {&game::decor::torch_post, 38, 13, 0},
  }};
  return table;
}

struct BackdropSlot {
  std::optional<game::Sketch> backdrop;
};

}  // namespace

std::string backdrop_sketch_row(std::uint16_t row) {
  std::string text(BACKDROP_COLUMNS, ':');
  // Columns 0 to 7 and 40 to 47 turn to '.', which leaves a strip of ':' 32 wide in the middle.
  for (std::uint16_t c = 0; c < BACKDROP_COLUMNS; ++c)
    if (c < 8 || c >= 40) text[c] = '.';
  // Cells go on last so that they replace the strip pattern; row 16, for example, gets '@' at
  // column 24 and 'B' at column 30.
  for (const Cell& cell : CELLS)
    if (cell.row == row) text[cell.column] = cell.glyph;
  return text;
}

std::string backdrop_sketch_text() {
  std::string text;
  // 32 rows of 49 make 1568 characters, one more than needed because the last row has no line
  // break.
  text.reserve(std::size_t{BACKDROP_ROWS} * (BACKDROP_COLUMNS + 1));
  for (std::uint16_t r = 0; r < BACKDROP_ROWS; ++r) {
    if (r > 0) text += '\n';
    text += backdrop_sketch_row(r);
  }
  return text;
}

game::Sketch build_backdrop() {
  auto parsed = game::parse_sketch(backdrop_sketch_text());
  if (!parsed) base::stop_program(fmt::format("the backdrop is a valid sketch: {}", parsed.error()));
  game::Sketch sketch = std::move(*parsed);
  // Whatever decor the parser produced is dropped, so the table alone decides what stands in the
  // square.
  sketch.decor.clear();
  sketch.decor.reserve(places().size());
  for (const Place& p : places()) sketch.decor.push_back({p.decor, game::Tile{p.x, p.y, 0}, p.turn});
  return sketch;
}

void init_backdrop_slot() {
  BackdropSlot& slot = shapes::PerThread<BackdropSlot>::get();
  if (!slot.backdrop) slot.backdrop = build_backdrop();
}

const game::Sketch& access_backdrop() {
  init_backdrop_slot();
  // The slot must be filled before this dereference, as an empty optional has no sketch to refer
  // to.
  return *shapes::PerThread<BackdropSlot>::get().backdrop;
}

}  // namespace dm::client
