// The memo's own merge of recorded pieces and its reuse of storage across
// re-records, against the collecting mesh builder bit for bit; the paired
// noise against two single calls.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "atlas_fixture.hpp"
#include "client/art/atlas/memo.hpp"
#include "shapes/mesh_builder.hpp"
#include "shapes/recording.hpp"
#include "shapes/references.hpp"
#include "shapes/list_compare.hpp"

namespace dm::client {
namespace {

using shapes::ShapeMesh;
using shapes::ShapeVertex;

std::vector<ShapeMesh> builder_merged(const std::vector<ShapeMesh>& pieces) {
  shapes::MeshBuilder builder = shapes::collecting_mesh_builder();
  for (const ShapeMesh& mesh : pieces) shapes::builder_append(builder, mesh.vertices, mesh.indices);
  shapes::flush_builder(builder);
  std::vector<ShapeMesh> merged = std::move(*builder.meshes);
  shapes::drop_mesh_builder(builder);
  return merged;
}

// Mesh by mesh, every byte of every vertex and every index.
void expect_same_meshes(const std::vector<ShapeMesh>& got, const std::vector<ShapeMesh>& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t m = 0; m < got.size(); ++m) {
    ASSERT_EQ(got[m].vertices.size(), want[m].vertices.size()) << what << " mesh " << m;
    ASSERT_EQ(got[m].indices, want[m].indices) << what << " mesh " << m;
    ASSERT_EQ(std::memcmp(got[m].vertices.data(), want[m].vertices.data(), got[m].vertices.size() * sizeof(ShapeVertex)),
              0)
        << what << " mesh " << m;
  }
}

// A piece of n vertices numbered from `tag`, with i indices cycling over them.
ShapeMesh piece(std::size_t n, std::size_t i, float tag) {
  ShapeMesh m;
  for (std::size_t k = 0; k < n; ++k)
    m.vertices.push_back({tag + static_cast<float>(k), -tag, 0.5f, 0.25f, 0.75f, static_cast<std::uint8_t>(k),
                          static_cast<std::uint8_t>(tag), 3, 255});
  for (std::size_t k = 0; k < i; ++k) m.indices.push_back(static_cast<std::uint16_t>(n == 0 ? 0 : k % n));
  return m;
}

std::vector<ShapeMesh> pieces_of(std::initializer_list<std::pair<std::size_t, std::size_t>> sizes) {
  std::vector<ShapeMesh> out;
  float tag = 0;
  for (const auto& [n, i] : sizes) out.push_back(piece(n, i, tag += 1));
  return out;
}

TEST(MapMemoMerge, PiecesMergeAsTheCollectingBuilderMergesThem) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ShapeMesh odd = piece(3, 3, 7);
  odd.vertices[1].x = nan;
  odd.vertices[2].y = -0.0f;
  struct Case {
    const char* what;
    std::vector<ShapeMesh> pieces;
  };
  const Case cases[] = {
      {"small pieces", pieces_of({{4, 6}, {3, 3}, {25, 72}})},
      {"at and past the vertex limit", pieces_of({{4000, 600}, {4000, 600}, {1000, 3}, {1, 3}, {8999, 3}, {1, 3}})},
      {"at and past the index limit", pieces_of({{10, 4000}, {10, 800}, {10, 1}, {2, 4800}, {2, 4801}})},
      {"one piece past both limits", pieces_of({{3, 3}, {20000, 9000}, {3, 3}})},
      {"pieces without indices", pieces_of({{5, 0}, {4, 6}, {9000, 0}, {3, 3}, {7, 0}})},
      {"held vertices past u16 are dropped", pieces_of({{40000, 0}, {30000, 0}, {30000, 3}, {12, 0}})},
      {"no piece with indices", pieces_of({{4, 0}, {5, 0}})},
      {"bits kept", {odd, odd}},
  };
  for (const Case& c : cases) {
    const std::vector<ShapeMesh> want = builder_merged(c.pieces);
    expect_same_meshes(merge_map_pieces(c.pieces, {}), want, std::string(c.what) + ", fresh");
    // Spares that fit, spares far too large and too small, all holding junk.
    std::vector<ShapeMesh> spares;
    for (std::size_t m = 0; m < want.size() + 2; ++m) {
      ShapeMesh s = piece(m % 3 == 0 ? 100000 : m % 3 == 1 ? 1 : (m < want.size() ? want[m].vertices.size() : 5), 9, 99);
      if (m < want.size() && m % 3 == 2) s.indices.reserve(want[m].indices.size());
      spares.push_back(std::move(s));
    }
    expect_same_meshes(merge_map_pieces(c.pieces, spares), want, std::string(c.what) + ", on spares");
  }
}

// Cells 4..8 across and down known at 99 but for a hole at (6, 6), the
// ground in rows of water and sand.
testing::FixtureKnowledge holed_block() {
  testing::FixtureKnowledge k;
  for (std::int32_t cy = 4; cy < 9; ++cy)
    for (std::int32_t cx = 4; cx < 9; ++cx) {
      if (cx == 6 && cy == 6) continue;
      const game::SectorKey s{0, static_cast<std::uint16_t>(cx / 4), static_cast<std::uint16_t>(cy / 4)};
      game::SketchCell& cell = k.cell(s, static_cast<std::uint8_t>((cy % 4) * 4 + cx % 4), 99);
      for (std::size_t t = 0; t < 256; ++t) cell.ground[t] = (t / 16) % 2 == 0 ? 1 : 4;
    }
  return k;
}

struct MemoStorageTest : ::testing::Test {
  testing::FixtureKnowledge knowledge = testing::fixture_knowledge();
  std::vector<game::MonsterDef> creatures = testing::fixture_creatures();

  MapViewRequest request() const {
    MapViewRequest r;
    r.creatures = creatures;
    r.knowledge = &knowledge;
    r.seed = 0xE150F46Bu;
    return r;
  }
  static MapViewport viewport(float zoom) { return {{20, 30, 600, 400}, 131.5f, 119.25f, zoom}; }

  // Every recorded layer of the memo against the same layer recorded afresh
  // and merged by the builder, mesh for mesh.
  void expect_memo_as_fresh(const MapViewport& v, const std::string& what) {
    const MapViewRequest r = request();
    const float hx = v.rect.w / (2 * v.zoom) + 2;
    const float hy = v.rect.h / (2 * v.zoom) + 2;
    const auto x0 = static_cast<std::int64_t>(std::floor(v.centre_x - hx));
    const auto x1 = static_cast<std::int64_t>(std::ceil(v.centre_x + hx));
    const auto y0 = static_cast<std::int64_t>(std::floor(v.centre_y - hy));
    const auto y1 = static_cast<std::int64_t>(std::ceil(v.centre_y + hy));
    MapCells cells;
    cells.gather(r, x0 / 16 - 2, (x1 - 1) / 16 + 2, y0 / 16 - 2, (y1 - 1) / 16 + 2);
    MapSamples samples;
    const MapMemoSlot& slot = map_memo_slot(MemoSlot::MapPanel);
    ASSERT_GT(slot.entries.size(), 10u) << what;
    std::size_t compared = 0;
    for (const MapCells::Sector& s : cells.sectors())
      for (const MapCell& c : s.cells) {
        const auto found = slot.entries.find(map_cell_key(c.sector, c.index));
        if (found == slot.entries.end()) continue;
        const MapViewport at_sector{{0, 0, 0, 0}, static_cast<float>(c.sector.x) * 64.0f,
                                    static_cast<float>(c.sector.y) * 64.0f, v.zoom};
        samples.reset(c.cx, c.cy);
        for (MapLayer l = 0; l <= 8; ++l) {
          shapes::textured_quad_seen() = false;
          const std::vector<ShapeMesh> pieces =
              testing::record([&] { draw_map_layer(l, MapDraw{cells, r, at_sector, samples, c.cx, c.cy}); });
          const MapLayerSlot& got = found->second.layers[l];
          const std::string where = what + " cell " + std::to_string(c.cx) + "," + std::to_string(c.cy) + " layer " +
                                    std::to_string(l);
          if (shapes::textured_quad_seen()) {
            EXPECT_TRUE(std::holds_alternative<MapLive>(got)) << where;
            continue;
          }
          const std::vector<ShapeMesh> want = builder_merged(pieces);
          if (want.empty()) {
            EXPECT_TRUE(std::holds_alternative<std::monostate>(got)) << where;
            continue;
          }
          const auto* meshes = std::get_if<MapLayerMeshes>(&got);
          ASSERT_NE(meshes, nullptr) << where;
          expect_same_meshes(**meshes, want, where);
          ++compared;
        }
      }
    shapes::textured_quad_seen() = false;
    EXPECT_GT(compared, 0u) << what;
  }
};

TEST_F(MemoStorageTest, ReRecordsOnEarlierStorageRecordWhatAFreshRecordingDoes) {
  // Zoomed in and out over storage sized for other zooms, a zoom that only
  // just differs, and new knowledge of one cell re-recorded in place.
  const float zooms[] = {6.0f, 2.5f, 2.0f, 6.0f, std::nextafter(6.0f, 7.0f), 3.0f};
  for (float zoom : zooms) {
    draw_map_view(request(), viewport(zoom));
    expect_memo_as_fresh(viewport(zoom), "zoom " + std::to_string(zoom));
  }
  knowledge.touch({0, 2, 1}, 5);
  draw_map_view(request(), viewport(3.0f));
  expect_memo_as_fresh(viewport(3.0f), "touched");

  // A hole amid cells known to a master's hand, the ground in rows of water
  // and sand: the cells diagonal to the hole have every neighbour, yet
  // guess on along their rims towards the neighbours that border it.
  knowledge = holed_block();
  for (float zoom : {4.0f, 2.5f}) {
    draw_map_view(request(), viewport(zoom));
    expect_memo_as_fresh(viewport(zoom), "holed block at zoom " + std::to_string(zoom));
  }
}

// The guesses skip the inner tiles of a cell whose four neighbours are all
// there: that stands only while every tile of such a cell is fully covered.
TEST(MapGuesses, EveryTileOfACellWithAllFourNeighboursIsFullyCovered) {
  const testing::FixtureKnowledge knowledges[] = {testing::fixture_knowledge(), holed_block()};
  for (const testing::FixtureKnowledge& k : knowledges) {
    MapViewRequest r;
    r.knowledge = &k;
    r.seed = 0xE150F46Bu;
    MapCells cells;
    cells.gather(r, 0, 16, 0, 16);
    MapSamples samples;
    const MapViewport v{{0, 0, 0, 0}, 0, 0, 4};
    std::size_t surrounded = 0;
    for (const MapCells::Sector& s : cells.sectors())
      for (const MapCell& c : s.cells) {
        auto present = [&](std::int32_t dx, std::int32_t dy) {
          return cells.state_at(c.cx + dx, c.cy + dy) != CellState::Absent;
        };
        if (c.state == CellState::Absent || !present(-1, 0) || !present(1, 0) || !present(0, -1) || !present(0, 1))
          continue;
        ++surrounded;
        samples.reset(cells, c.cx, c.cy);
        const MapDraw d{cells, r, v, samples, c.cx, c.cy};
        for (std::int32_t t = 0; t < 256; ++t)
          ASSERT_EQ(map_coverage(d, c.cx * 16 + t % 16, c.cy * 16 + t / 16), 1.0f) << c.cx << "," << c.cy << " " << t;
      }
    EXPECT_GT(surrounded, 0u);
  }
}

// The warm panel frame drawn into a list that refers to the memo: flattened,
// it is the frame a copying list gets. Held across a re-recording of every
// cell (a zoom change and back) and of changed cells, it keeps its bytes:
// the memo makes new storage and leaves the list's alone.
TEST(MapMemoReferences, AReferringFrameIsTheCopiedFrameAndOutlivesReRecords) {
  testing::FixtureKnowledge knowledge = testing::block_knowledge(20, 10, 99);
  const std::vector<game::MonsterDef> creatures = testing::fixture_creatures();
  MapViewRequest request;
  request.creatures = creatures;
  request.knowledge = &knowledge;
  request.seed = 0xE150F46Bu;
  const auto frame = [&](float zoom, bool refer) {
    shapes::ShapeList& list = shapes::shape_list();
    shapes::clear_shape_list(list);
    list.allow_references = refer;
    draw_map_view(request, {{0, 0, 600, 400}, 64 + 160, 64 + 80, zoom});
    return shapes::take_shape_list();
  };
  for (const float zoom : {2.0f, 2.5f}) {
    const std::string where = "zoom " + std::to_string(zoom);
    frame(zoom, false);
    const shapes::ShapeList copied = frame(zoom, false);
    const shapes::ShapeList held = frame(zoom, true);
    ASSERT_TRUE(shapes::has_references(held)) << where;
    const shapes::ShapeList before = shapes::flatten(held);
    shapes::testing::expect_same_list(before, copied, where);

    shapes::recycle_shape_list(frame(zoom * 1.25f, true));
    shapes::recycle_shape_list(frame(zoom, true));
    for (std::uint8_t c = 0; c < 16; c += 3) knowledge.touch({0, 2, 2}, c);
    const shapes::ShapeList after = frame(zoom, true);
    shapes::testing::expect_same_list(shapes::flatten(held), before, where + ", held");
    shapes::testing::expect_same_list(shapes::flatten(after), frame(zoom, false), where + ", re-recorded");
  }
}

TEST(MapNoise, ThePairIsTwoSingleCallsBitForBit) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float points[][2] = {{0, 0},          {0.5f, 0.25f},  {-0.0f, 3},       {-7.75f, 12.3f}, {14.08f, 28.6f},
                             {1e9f, -1e9f},   {3e38f, 3e38f}, {-inf, 2},        {inf, inf},      {nan, 1},
                             {2, nan},        {8388607.5f, 1}, {-2147483648.0f, 0.1f}, {2147483520.0f, 5}};
  const std::uint32_t seeds[][2] = {{0, 0x9E37u}, {0xE150F46Bu, 0xE150F46Bu ^ 0x9E37u}, {77 ^ 0x51EDu, 77 ^ 0x2C1Bu},
                                    {0xFFFFFFFFu, 1}};
  for (const auto& p : points)
    for (const auto& s : seeds) {
      const std::array<float, 2> pair = map_noise_pair(p[0], p[1], s[0], s[1]);
      EXPECT_EQ(std::bit_cast<std::uint32_t>(pair[0]), std::bit_cast<std::uint32_t>(map_noise(p[0], p[1], s[0])))
          << p[0] << "," << p[1] << " seed " << s[0];
      EXPECT_EQ(std::bit_cast<std::uint32_t>(pair[1]), std::bit_cast<std::uint32_t>(map_noise(p[0], p[1], s[1])))
          << p[0] << "," << p[1] << " seed " << s[1];
    }
}

}  // namespace
}  // namespace dm::client
