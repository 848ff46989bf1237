// Every small piece of the world drawn at three zooms and many seeds: the
// same call gives the same shapes, and every vertex is a finite point near
// its tile. Then all of them once through the real renderer, into a picture
// for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "client/art/art_pictures.hpp"
#include "client/art/draw/flames.hpp"
#include "client/art/draw/passages.hpp"
#include "client/art/world/stones.hpp"
#include "gpu/png.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "client/art/items/recorded.hpp"
#include "shapes/recording.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using shapes::ShapeMesh;

using testing_recorded::record;

// One drawing call together with the tile it belongs to. The closure takes the view as its only
// argument, so the same piece can be recorded twice, drawn at another zoom, or moved by changing
// the view's offsets. The tile is kept beside it because the sweep measures distances from its
// centre and the picture subtracts it from the offsets.
struct Piece {
  std::string name;
  game::Tile tile;  // the tile it stands on
  std::function<void(const SceneView&)> draw;
};

RockTopPiece rock_piece(game::Tile t, const SceneView& v, std::array<std::uint8_t, 4> edges, bool clipped,
                        bool below) {
  RockTopPiece p;
  p.tile = t;
  p.edges = edges;
  const float top = tile_top(v, t.y);
  p.rect = {tile_left(v, t.x), top - 0.3f * v.tile_size, v.tile_size, v.tile_size};
  p.above_rock = clipped ? 1 : 0;
  p.raised_top = top - 0.3f * v.tile_size;
  p.below_rock = below;
  return p;
}

// Every byte a rock-top piece's edges take, clipped or not.
std::vector<std::array<std::uint8_t, 4>> all_edges() {
  // The first entry holds a 2, which the loop never makes; the loop then adds the 16 mixes of 0
  // and 1, so the list has 17 entries and mix n sits at index n + 1.
  std::vector<std::array<std::uint8_t, 4>> edges{{2, 0, 0, 0}};
  for (std::uint8_t bits = 0; bits < 16; ++bits) {
    // Bit 0 goes into the first edge and bit 3 into the last, so bits = 5 gives {1, 0, 1, 0}.
    edges.push_back({static_cast<std::uint8_t>(bits & 1), static_cast<std::uint8_t>((bits >> 1) & 1),
                     static_cast<std::uint8_t>((bits >> 2) & 1), static_cast<std::uint8_t>((bits >> 3) & 1)});
  }
  return edges;
}

// Makes the 86 pieces of one seed, 68 of them rock tops. Each closure captures by value, since the
// loop variables and locals it uses are gone by the time it is drawn. The picture test picks
// pieces by name and by their order here, so a new loop or a changed nesting alters what it shows.
std::vector<Piece> sweep_pieces(std::uint32_t seed) {
  std::vector<Piece> pieces;
  // Columns run from 2 to 6 and rows from 1 to 3. The row must not be 0, because the rock tops
  // also use the tile at t.y - 1, which would wrap to 65535.
  const game::Tile t{static_cast<std::uint16_t>(2 + seed % 5), static_cast<std::uint16_t>(1 + seed % 3), 0};
  const float phase = static_cast<float>(seed % 7) * 0.37f;
  pieces.push_back({"stone", t, [=](const SceneView& v) {
                      const ScatterStone s{column_centre_x(v, t.x), row_centre_y(v, t.y),
                                           (0.17f + 0.11f * hash_fraction(seed, 1)) * v.tile_size, seed, 0, t};
                      // The last argument is a scale relative to a 48 pixel tile: 0.25 at 12
                      // pixels, 1 at 48 and 2 at 96.
                      draw_scatter_stone(s, {s.x, s.y}, v.tile_size / 48);
                    }});
  for (const bool berries : {false, true}) {
    pieces.push_back({"bush", t, [=](const SceneView& v) {
                        const Bush b{column_centre_x(v, t.x), row_centre_y(v, t.y),
                                     (0.2f + 0.08f * hash_fraction(seed, 2)) * v.tile_size, seed, 1, t, berries};
                        draw_bush(b, {b.x, b.y}, v.tile_size / 48);
                      }});
  }
  // The innermost flag changes fastest, so a rock top's index is 4 * edges index + 2 * clipped +
  // below.
  for (const auto& edges : all_edges()) {
    for (const bool clipped : {false, true}) {
      for (const bool below : {false, true}) {
        pieces.push_back({"rock top", t, [=](const SceneView& v) {
                            RockTopRow row;
                            row.y = t.y;
                            row.pieces = {rock_piece(t, v, edges, clipped, below)};
                            // The continued piece belongs to the row above, so its rect starts 1.3
                            // tiles above the top of t. That still fits the two tiles that the
                            // sweep allows around the tile's centre.
                            row.continued = {rock_piece(game::Tile{t.x, static_cast<std::uint16_t>(t.y - 1), 0}, v,
                                                        edges, false, true)};
                            draw_rock_top_row(row, v);
                          }});
      }
    }
  }
  pieces.push_back({"grave", t, [=](const SceneView& v) { draw_grave(t, v); }});
  for (const float k : {0.1f, 1.0f}) {
    pieces.push_back({"flame", t, [=](const SceneView& v) {
                        draw_flame(column_centre_x(v, t.x), row_centre_y(v, t.y), 0.8f * v.tile_size,
                                   0.9f * v.tile_size, phase * 3.1f, phase, k);
                      }});
  }
  pieces.push_back({"glow", t, [=](const SceneView& v) {
                      draw_radial_gradient(column_centre_x(v, t.x), row_centre_y(v, t.y), 0, 0.9f * v.tile_size,
                                           {1, 0.8f, 0.3f, 0.6f}, {1, 0.5f, 0.1f, 0});
                    }});
  pieces.push_back({"padlock", t, [=](const SceneView& v) {
                      draw_padlock(column_centre_x(v, t.x), row_centre_y(v, t.y), 0.5f * v.tile_size);
                    }});
  // Eight ladders, with no_opening alternating, so the even ones are those with an opening.
  for (std::uint8_t rotation = 0; rotation < 4; ++rotation) {
    for (const bool no_opening : {false, true}) {
      pieces.push_back({"ladder", t, [=](const SceneView& v) {
                          draw_ladder(passage_place(column_centre_x(v, t.x), row_centre_y(v, t.y), v.tile_size,
                                                    rotation),
                                      no_opening);
                        }});
    }
  }
  for (const std::uint8_t rotation : {0, 2}) {
    pieces.push_back({"stairs", t, [=](const SceneView& v) {
                        const PassagePlace p =
                            passage_place(column_centre_x(v, t.x), row_centre_y(v, t.y), v.tile_size, rotation);
                        draw_stair_sides(p, p.k);
                      }});
  }
  return pieces;
}

// Records 3 zooms times 40 seeds times 86 pieces, each twice. The first failed assertion ends the
// test, and the trace says which piece, zoom and seed it was.
TEST(WorldPieces, SameShapesEachTimeAndEveryVertexNearItsTile) {
  for (const float tile : {12.0f, 48.0f, 96.0f}) {
    SceneView v;
    v.tile_size = tile;
    v.offset_x = 17;
    v.offset_y = 9;
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
      // The product wraps at 32 bits and spreads neighbouring seeds over the whole range: 0 stays
      // 0, 1 becomes 2654435761 and 2 becomes 1013904226. The trace prints the small loop number,
      // so multiply it again to rebuild a failing piece.
      for (const Piece& piece : sweep_pieces(seed * 2654435761u)) {
        SCOPED_TRACE(::testing::Message() << piece.name << " at tile " << tile << ", seed " << seed);
        const std::vector<ShapeMesh> first = record([&] { piece.draw(v); });
        const std::vector<ShapeMesh> second = record([&] { piece.draw(v); });
        // A piece that drew nothing would pass every check below, as the loops would have nothing
        // to visit.
        ASSERT_FALSE(first.empty());
        ASSERT_TRUE(shapes::meshes_equal(first, second));
        const float cx = column_centre_x(v, piece.tile.x);
        const float cy = row_centre_y(v, piece.tile.y);
        for (const ShapeMesh& mesh : first) {
          for (const std::uint16_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
          for (const shapes::ShapeVertex& p : mesh.vertices) {
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            // The bound grows with the zoom: 24 pixels at the smallest tile size, 192 at the
            // largest.
            ASSERT_LE(std::fabs(p.x - cx), 2 * tile);
            ASSERT_LE(std::fabs(p.y - cy), 2 * tile);
          }
        }
      }
    }
  }
}

using Pixel = std::array<std::uint8_t, 4>;

TEST(WorldPieces, APictureOfThemThroughTheRenderer) {
  constexpr std::uint32_t W = 1280, H = 720;
  auto frame = gpu::testing::render_shapes(W, H, [&] {
    shapes::push_clear(shapes::shape_list(), {91 / 255.0f, 127 / 255.0f, 68 / 255.0f, 1});
    // Every kind once: rock tops whole, round, square, half square and cut
    // at the row above; ladders with their openings.
    std::vector<Piece> shown;
    std::size_t rock = 0, ladder = 0;
    for (Piece& p : sweep_pieces(11)) {
      // The counter is already one past the piece's index when it is compared with 5, 13 and 67,
      // so indices 0, 4, 12, 64 and 66 stay. They are the edges {2,0,0,0}, {0,0,0,0}, {0,1,0,0}
      // and {1,1,1,1}, then the last of these clipped.
      if (p.name == "rock top" && rock++ % 64 != 0 && rock != 5 && rock != 13 && rock != 67) continue;
      if (p.name == "ladder" && ladder++ % 2 != 0) continue;
      shown.push_back(std::move(p));
    }
    // A row at 40 pixels a tile, then two rows at 64.
    struct Row {
      float tile, top, spacing;
      std::size_t first, end;
    };
    // The filters leave 19 pieces, so the first large row gets 9 and the second 10. The tenth
    // starts at 30 + 9 * 130 = 1200 and ends at 1264, just inside the picture.
    const std::size_t half = shown.size() / 2;
    for (const Row& row : {Row{40, 90, 62, 0, shown.size()}, Row{64, 300, 130, 0, half},
                           Row{64, 560, 130, half, shown.size()}}) {
      for (std::size_t i = row.first; i < row.end; ++i) {
        SceneView v;
        v.tile_size = row.tile;
        // Taking away the piece's own column and row cancels its place in the level, so each lands
        // in its slot whatever tile the seed chose.
        v.offset_x = 30 + static_cast<float>(i - row.first) * row.spacing - static_cast<float>(shown[i].tile.x) * row.tile;
        v.offset_y = row.top - static_cast<float>(shown[i].tile.y) * row.tile;
        shown[i].draw(v);
      }
    }
    // A plain block with a known colour, drawn last and below the final slot, so the pixel check
    // at its centre does not depend on how the other pieces look. Its colour times 255 is 69, 64,
    // 58.
    draw_block_piece({1200, 640, 60, 60}, {2, 0, 0, 0}, 0, {0.27058825f, 0.2509804f, 0.22745098f, 1});
  });
  ASSERT_TRUE(frame);
  EXPECT_EQ(gpu::testing::pixel_at(*frame, 1230, 670), (Pixel{69, 64, 58, 255}));  // rock fill
  EXPECT_EQ(gpu::testing::pixel_at(*frame, 5, 5), (Pixel{91, 127, 68, 255}));
  EXPECT_TRUE(testing_art::save_art_picture(*frame, "world-pieces"));
}

}  // namespace
}  // namespace dm::client
