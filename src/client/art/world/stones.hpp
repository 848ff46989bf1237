#pragma once
// The small world art that belongs to the draw list itself: scatter stones
// and bushes strewn over the ground, the raised tops of cave rock, and
// graves. Everything varies by seeded hashes only, never by time.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "client/art/hash.hpp"
#include "client/art/world/scene.hpp"
#include "game/state/map.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// A stone the scene strews over rock; x, y are screen coordinates of its
// centre in the frame's view.
struct ScatterStone {
  float x = 0.0f;
  float y = 0.0f;
  float size = 0.0f;  // logical units
  std::uint32_t seed = 0;
  std::uint32_t index = 0;  // tells apart the stones of one tile
  game::Tile tile;
};

// A bush strewn over bushy ground, the same form.
struct Bush {
  float x = 0.0f;
  float y = 0.0f;
  float size = 0.0f;
  std::uint32_t seed = 0;
  std::uint32_t index = 0;
  game::Tile tile;
  bool berries = false;
};

// One visible cave-rock tile's raised top.
struct RockTopPiece {
  std::uint32_t above_rock = 0;  // 1: cave rock above, so the top is cut at raised_top
  float raised_top = 0.0f;
  // Up, down, right, left: 1 where that side joins rock (drawn square), 0
  // where it faces open ground (rounded); {2, 0, 0, 0} for a whole block.
  std::array<std::uint8_t, 4> edges{};
  shapes::Rect rect;  // the tile's screen rectangle raised by 0.3 tile
  game::Tile tile;
  bool below_rock = false;  // cave rock below, so its patches stop at the bottom edge
};

// The rock tops of one tile row; `continued` holds the pieces of the row
// above that go on into this one (their shading reaches down).
struct RockTopRow {
  std::vector<RockTopPiece> pieces;
  std::vector<RockTopPiece> continued;
  std::uint16_t y = 0;  // the tile row
};

// Three stones on every rock tile and three bushes on every bushy tile of
// `tiles`, placed in the view; tiles without known ground get none.
std::vector<ScatterStone> scatter_stones(const game::AreaList& map, const SceneView& view,
                                         std::span<const game::Tile> tiles);
std::vector<Bush> scatter_bushes(const game::AreaList& map, const SceneView& view, std::span<const game::Tile> tiles);

// The per-tile seed of the ground art, stones and bushes.
constexpr std::uint32_t tile_seed(std::uint32_t x, std::uint32_t y) { return (x * 0x165667B1u) ^ (y * 0x27D4EB2Fu); }

// Where a record made in the frame's view stands when drawn into `view`: it
// keeps its place relative to its tile's centre.
shapes::Point record_position(float x, float y, game::Tile tile, const SceneView& frame, const SceneView& view);

void draw_scatter_stone(const ScatterStone& stone, shapes::Point at, float scale);
void draw_bush(const Bush& bush, shapes::Point at, float scale);

// One block of the rock tops and terrain: the box squared off on the sides
// whose part byte has its lowest bit set and rounded elsewhere, grown by g.
void draw_block_piece(const shapes::Rect& box, const std::array<std::uint8_t, 4>& parts, float grow,
                      const shapes::Colour& colour);
// The same, cut at the raised top when the piece is clipped.
void draw_rock_top_piece(const RockTopPiece& piece, float grow, const shapes::Colour& colour);

struct ShadingPatch {
  float cx = 0.0f;
  float cy = 0.0f;
  float rx = 0.0f;
  float ry = 0.0f;
  shapes::Colour colour;
};

// A light and a dark patch on a piece, seeded by its tile.
std::array<ShadingPatch, 2> shading_patches(const RockTopPiece& piece, float tile);

// A row of rock tops in the view; below 16 pixels a tile only the blocks.
void draw_rock_top_row(const RockTopRow& row, const SceneView& view);
void draw_grave(game::Tile tile, const SceneView& view);

}  // namespace dm::client
