/*
 * Checks the builder that gathers triangles with 16-bit indices and passes them on as meshes.
 * Fans, bands and appended meshes add to its vertices and indices; a flush moves the geometry out,
 * into the thread's shape list for a direct builder or onto the builder's own mesh list for a
 * collecting one. A fan that would pass the size limits flushes what is held first. Dropping a
 * direct builder hands its storage to the next one.
 */
#include "shapes/mesh_builder.hpp"

#include "drawing_fixture.hpp"
#include "shapes/prims.hpp"

namespace dm::shapes {
namespace {

using testing::DrawingTest;
using testing::WHITE;

// The points lie on a line, not a circle: x is the point's index, so a test can tell from a vertex
// which point it came from.
std::vector<Point> ring_of(std::size_t n) {
  std::vector<Point> rim(n);
  for (std::size_t i = 0; i < n; ++i) rim[i] = {static_cast<float>(i), 1};
  return rim;
}

TEST_F(DrawingTest, FanFlushesAtTheLimitsAndNotBefore) {
  struct Case {
    std::size_t held_vertices, held_indices, rim;
    bool flushes;
  };
  // A fan adds its rim plus a centre, and three indices per rim point. 8990 + 11 = 9001 vertices
  // flush and 9000 do not; 4770 + 33 = 4803 indices flush and 4800 do not.
  const Case cases[] = {
      {8990, 3, 10, true},  {8990, 3, 9, false},
      {3, 4770, 11, true},  {3, 4770, 10, false},
  };
  for (const Case& c : cases) {
    clear_shape_list(list());
    MeshBuilder b = collecting_mesh_builder();
    b.vertices.resize(c.held_vertices);
    b.indices.assign(c.held_indices, 0);
    builder_fan(b, 0, 0, ring_of(c.rim));
    EXPECT_EQ(b.meshes->size(), c.flushes ? 1u : 0u) << c.held_vertices << " " << c.rim;
    // The flush comes before the fan is added, so only the fan's own vertices are left in the
    // builder.
    EXPECT_EQ(b.vertices.size(), (c.flushes ? 0 : c.held_vertices) + c.rim + 1);
  }
}

TEST(MeshBuilder, FanClosesAroundItsCentreInStoneColour) {
  MeshBuilder b = collecting_mesh_builder();
  b.vertices.resize(2);
  builder_fan(b, 5, 5, ring_of(4));
  // Two vertices are already held, so the centre is 2 and the rim 3 to 6. The last triangle goes
  // back to 3 to close the fan.
  EXPECT_EQ(b.indices, (std::vector<std::uint16_t>{2, 3, 4, 2, 4, 5, 2, 5, 6, 2, 6, 3}));
  const ShapeVertex& v = b.vertices[2];
  EXPECT_EQ(v.x, 5.0f);
  EXPECT_EQ((std::array<int, 4>{v.r, v.g, v.b, v.a}), (std::array<int, 4>{162, 152, 138, 255}));
}

TEST(MeshBuilder, ShortRimsNeverNameMissingVertices) {
  for (std::size_t n : {0u, 1u, 2u}) {
    MeshBuilder b = collecting_mesh_builder();
    builder_fan(b, 0, 0, ring_of(n));
    for (std::uint16_t i : b.indices) EXPECT_LT(i, b.vertices.size()) << n;
    // One triangle per rim point even here, so a single point gives a triangle that repeats a
    // vertex.
    EXPECT_EQ(b.indices.size(), 3 * n) << n;
  }
}

TEST(MeshBuilder, BandUsesTheSharedPairs) {
  MeshBuilder b = collecting_mesh_builder();
  builder_band(b, ring_of(5), ring_of(7), {1, 0, 0, 1});
  // The shorter ring decides: five pairs make 10 vertices and four gaps of two triangles, so 24
  // indices. The band stays open, with nothing joining its ends.
  EXPECT_EQ(b.vertices.size(), 10u);
  ASSERT_EQ(b.indices.size(), 24u);
  EXPECT_EQ(std::vector<std::uint16_t>(b.indices.begin(), b.indices.begin() + 6),
            (std::vector<std::uint16_t>{0, 1, 2, 1, 3, 2}));
  EXPECT_EQ(b.vertices[0].r, 255);
}

TEST_F(DrawingTest, FlushHandsOnOnlyIndexedGeometry) {
  MeshBuilder direct = direct_mesh_builder();
  flush_builder(direct);
  EXPECT_TRUE(list().commands.empty());
  direct.vertices.resize(3);
  flush_builder(direct);  // vertices without indices are dropped, not pushed
  EXPECT_TRUE(direct.vertices.empty());
  EXPECT_TRUE(list().vertices.empty());
  builder_fan(direct, 0, 0, ring_of(3));
  flush_builder(direct);
  // Four are the fan's centre and rim; the three dropped above would have made it seven.
  EXPECT_EQ(list().vertices.size(), 4u);
  drop_mesh_builder(direct);

  MeshBuilder collecting = collecting_mesh_builder();
  collecting.vertices.resize(3);
  flush_builder(collecting);
  // A collecting builder keeps vertices that no index uses yet, where a direct one drops them.
  EXPECT_EQ(collecting.vertices.size(), 3u);
  EXPECT_TRUE(collecting.meshes->empty());
}

TEST(MeshBuilder, AppendedMeshesConsolidateIntoOne) {
  ShapeMesh quad;
  quad.vertices.resize(4);
  quad.indices = {0, 1, 2, 0, 2, 3};
  MeshBuilder b = collecting_mesh_builder();
  builder_append(b, quad.vertices, quad.indices);
  builder_append(b, quad.vertices, quad.indices);
  flush_builder(b);
  ASSERT_EQ(b.meshes->size(), 1u);
  const ShapeMesh& m = b.meshes->front();
  EXPECT_EQ(m.vertices.size(), 8u);
  // The second quad's indices move up by the 4 vertices before it.
  EXPECT_EQ(m.indices, (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
  EXPECT_EQ(m.vertices.capacity(), 8u);
  EXPECT_TRUE(b.vertices.empty());
}

TEST(MeshBuilder, DroppedDirectBuilderLendsItsCapacityToTheNext) {
  MeshBuilder first = direct_mesh_builder();
  builder_band(first, ring_of(1000), ring_of(1000), WHITE);
  flush_builder(first);
  const ShapeVertex* storage = first.vertices.data();
  drop_mesh_builder(first);
  MeshBuilder second = direct_mesh_builder();
  EXPECT_EQ(second.vertices.data(), storage);
  EXPECT_GE(second.vertices.capacity(), 2000u);
  EXPECT_TRUE(second.vertices.empty());
  // The slot is empty while a builder has the storage, so a third builder could not be lent the
  // same buffers.
  EXPECT_FALSE(builder_buffer_slot().has_value());
  drop_mesh_builder(second);
  // No fixture here to reset the list that the flush drew into.
  clear_shape_list(shape_list());
}

// No flushed mesh may hold an index that wrapped past u16: every triangle
// must still join the points it was given.
TEST(MeshBuilder, HugeAdditionsSplitInsteadOfWrapping) {
  struct Case {
    const char* name;
    std::size_t held;  // unindexed vertices a collecting flush keeps
    std::size_t rim;
  };
  // Each row needs more than the 65536 vertices a 16-bit index can name: 70001, 80000, and 60000 +
  // 8001 = 68001.
  const Case cases[] = {
      {"fan past u16", 0, 70000},
      {"band past u16", 0, 40000},
      {"held vertices without indices", 60000, 8000},
  };
  for (const Case& c : cases) {
    MeshBuilder b = collecting_mesh_builder();
    b.vertices.resize(c.held);
    const std::vector<Point> rim = ring_of(c.rim);
    const bool band = std::string_view(c.name).starts_with("band");
    if (band) {
      builder_band(b, rim, rim, WHITE);
    } else {
      // Ring points start at x = 0, so a centre at x = -1 can be recognised and skipped in the
      // loop below.
      builder_fan(b, -1, -1, rim);
    }
    flush_builder(b);
    std::size_t triangles = 0;
    for (const ShapeMesh& m : *b.meshes) {
      ASSERT_LE(m.vertices.size(), 65536u) << c.name;
      for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        ++triangles;
        float lo = 1e9f, hi = -1e9f;
        for (int k = 0; k < 3; ++k) {
          ASSERT_LT(m.indices[t + k], m.vertices.size()) << c.name;
          const ShapeVertex& v = m.vertices[m.indices[t + k]];
          if (v.x < 0) continue;  // the centre
          lo = std::min(lo, v.x);
          hi = std::max(hi, v.x);
        }
        // Neighbouring points, or the closing edge from the last to the first.
        ASSERT_TRUE(hi - lo <= 1.0f || (lo == 0 && hi == static_cast<float>(c.rim - 1))) << c.name << " " << t;
      }
    }
    // A fan closes and has one triangle per rim point; a band stays open with two per gap. The
    // count catches triangles lost or doubled where a mesh was split.
    EXPECT_EQ(triangles, band ? 2 * (c.rim - 1) : c.rim) << c.name;
  }
}

TEST_F(DrawingTest, ConsolidatedRecordingDrawsTheSameShapes) {
  // The recording in force is set aside here and put back by the second swap, which returns the
  // new meshes.
  ShapeRecording previous = swap_recording(std::vector<ShapeMesh>{});
  for (int i = 0; i < 400; ++i) {
    fill_circle(static_cast<float>(i), 0, 13, WHITE);  // 22 vertices each: several flushes
    fill_rect(0, static_cast<float>(i), 2, 2, WHITE);
  }
  const std::vector<ShapeMesh> recorded = *swap_recording(std::move(previous));

  MeshBuilder b = collecting_mesh_builder();
  for (const ShapeMesh& m : recorded) builder_append(b, m.vertices, m.indices);
  flush_builder(b);
  // 400 * 22 + 400 * 4 = 10400 vertices are too many for one builder, so several meshes come out,
  // yet fewer than were recorded.
  ASSERT_GT(b.meshes->size(), 1u);
  ASSERT_LT(b.meshes->size(), recorded.size());
  for (const ShapeMesh& m : *b.meshes) EXPECT_LE(m.vertices.size(), BUILDER_VERTEX_LIMIT);

  // Replayed at an offset, both draw the same list: same vertices, same
  // indices once widened, one transform each.
  draw_meshes_at(recorded, 3, 4);
  // Copies, because the list is cleared and drawn into again before the comparison.
  const std::vector<ShapeVertex> direct_vertices(list().vertices.begin(), list().vertices.end());
  const std::vector<std::uint32_t> direct_indices(list().indices.begin(), list().indices.end());
  clear_shape_list(list());
  draw_meshes_at(*b.meshes, 3, 4);
  EXPECT_EQ(list().indices, direct_indices);
  ASSERT_EQ(list().vertices.size(), direct_vertices.size());
  // meshes_equal takes meshes, so the vertices are wrapped with empty indices, the real ones
  // having been compared already.
  ShapeMesh a{direct_vertices, {}}, c{{list().vertices.begin(), list().vertices.end()}, {}};
  EXPECT_TRUE(meshes_equal(std::span(&a, 1), std::span(&c, 1)));
  EXPECT_EQ(list().commands.size(), 1u);
  EXPECT_EQ(list().transforms.back(), Matrix4::translation(3, 4, 0));
}

}  // namespace
}  // namespace dm::shapes
