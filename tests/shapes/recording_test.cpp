#include "shapes/recording.hpp"

#include "drawing_fixture.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::shapes {
namespace {

using testing::DrawingTest;
using testing::WHITE;

ShapeMesh one_vertex_mesh(float x, float y) {
  ShapeMesh mesh;
  mesh.vertices.push_back({x, y, 0, 0, 0, 1, 2, 3, 4});
  mesh.indices = {0, 0, 0};
  return mesh;
}

// Some drawing in coordinates relative to an origin.
void draw_sample() {
  fill_rect(0, 0, 10, 5, WHITE);
  fill_circle(3, 4, 6, {0.5f, 0.2f, 0.1f, 1});
  draw_line(0, 0, 9, 9, 2, WHITE);
  fill_ring(5, 5, 2, 3, WHITE);
}

std::vector<ShapeMesh> record(void (*draw)()) {
  ShapeRecording previous = swap_recording(std::vector<ShapeMesh>{});
  draw();
  return *swap_recording(std::move(previous));
}

TEST_F(DrawingTest, ReplayAtAnOffsetAppendsOneTransformAndRestoresIt) {
  const std::vector<ShapeMesh> meshes{one_vertex_mesh(1, 1), one_vertex_mesh(2, 2)};
  fill_rect(0, 0, 1, 1, WHITE);
  draw_meshes_at(meshes, 5, 7);
  ASSERT_EQ(list().transforms.size(), 2u);
  EXPECT_EQ(list().transforms[1], Matrix4::translation(5, 7, 0));
  EXPECT_EQ(list().transform, 0u);
  ASSERT_EQ(list().commands.size(), 2u);
  EXPECT_EQ(list().commands[1].batch.transform, 1u);
  EXPECT_EQ(list().commands[1].batch.end - list().commands[1].batch.first, 6u);
  // Vertices go in unchanged; the GPU moves them.
  EXPECT_EQ(list().vertices[4].x, 1.0f);

  draw_meshes_at(std::span<const ShapeMesh>{}, 1, 1);
  EXPECT_EQ(list().transforms.size(), 2u);
}

TEST_F(DrawingTest, ReplayInsideARecordingFoldsIntoTheRecordTransform) {
  struct Case {
    std::optional<RecordTransform> outer;
    Point recorded;
  };
  const Case cases[] = {
      {std::nullopt, {6, 8}},
      {RecordTransform{10, 0, 2}, {22, 16}},
  };
  const std::vector<ShapeMesh> meshes{one_vertex_mesh(1, 1)};
  for (const Case& c : cases) {
    record_transform_slot() = c.outer;
    ShapeRecording previous = swap_recording(std::vector<ShapeMesh>{});
    draw_meshes_at(meshes, 5, 7);
    std::vector<ShapeMesh> got = *swap_recording(std::move(previous));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].vertices[0].x, c.recorded.x);
    EXPECT_EQ(got[0].vertices[0].y, c.recorded.y);
    EXPECT_EQ(record_transform_slot().has_value(), c.outer.has_value());
    EXPECT_EQ(list().transforms.size(), 1u);
    EXPECT_TRUE(list().vertices.empty());
  }
  record_transform_slot().reset();
}

TEST_F(DrawingTest, RecordingThenReplayingDrawsWhatDirectDrawingDraws) {
  const std::vector<ShapeMesh> recorded = record(draw_sample);
  EXPECT_TRUE(list().vertices.empty());

  // Replayed inside a recording at an offset, it equals the drawing done
  // directly under that offset.
  ShapeRecording previous = swap_recording(std::vector<ShapeMesh>{});
  draw_meshes_at(recorded, 30, -4);
  std::vector<ShapeMesh> replayed = *swap_recording(std::move(previous));
  record_transform_slot() = RecordTransform{30, -4, 1};
  std::vector<ShapeMesh> shifted = record(draw_sample);
  record_transform_slot().reset();
  EXPECT_TRUE(meshes_equal(replayed, shifted));
  EXPECT_FALSE(meshes_equal(replayed, recorded));

  // Replayed on the list, its vertices and indices are the recording's.
  draw_meshes_at(recorded, 30, -4);
  std::size_t vertices = 0;
  for (const ShapeMesh& m : recorded) vertices += m.vertices.size();
  EXPECT_EQ(list().vertices.size(), vertices);
}

TEST_F(DrawingTest, NestedRecordingsKeepTheirOwnMeshes) {
  ShapeRecording outer_prev = swap_recording(std::vector<ShapeMesh>{});
  fill_rect(0, 0, 1, 1, WHITE);
  ShapeRecording inner_prev = swap_recording(std::vector<ShapeMesh>{});
  fill_circle(0, 0, 1, WHITE);
  ShapeMesh empty;
  empty.vertices.resize(2);
  push_mesh(empty);  // no indices: nothing recorded
  std::vector<ShapeMesh> inner = *swap_recording(std::move(inner_prev));
  std::vector<ShapeMesh> outer = *swap_recording(std::move(outer_prev));
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_EQ(inner[0].vertices.size(), 10u);
  ASSERT_EQ(outer.size(), 1u);
  EXPECT_EQ(outer[0].vertices.size(), 4u);
  EXPECT_FALSE(recording_slot().has_value());
}

TEST_F(DrawingTest, TexturedQuadsMakeARecordingIncomplete) {
  textured_quad_seen() = false;
  ShapeRecording previous = swap_recording(std::vector<ShapeMesh>{});
  fill_rect(0, 0, 1, 1, WHITE);
  draw_textured_quad(3, {});
  std::vector<ShapeMesh> got = *swap_recording(std::move(previous));
  EXPECT_TRUE(textured_quad_seen());
  EXPECT_EQ(got.size(), 1u);
  EXPECT_TRUE(list().commands.empty());
}

TEST(MeshesEqual, ComparesPositionsColoursAndIndicesAcrossMeshBoundaries) {
  ShapeMesh whole;
  whole.vertices = {{0, 0, 0, 0, 0, 1, 1, 1, 1}, {1, 0, 0, 0, 0, 1, 1, 1, 1}, {1, 1, 0, 0, 0, 1, 1, 1, 1}};
  whole.indices = {0, 1, 2, 2, 1, 0};
  ShapeMesh head, tail;
  head.vertices = {whole.vertices[0], whole.vertices[1]};
  head.indices = {0, 1, 2};
  tail.vertices = {whole.vertices[2]};
  tail.indices = {2, 1, 0};
  const std::vector<ShapeMesh> reference{whole};

  auto changed = [&](auto edit) {
    std::vector<ShapeMesh> copy = reference;
    edit(copy[0]);
    return copy;
  };
  struct Case {
    const char* name;
    std::vector<ShapeMesh> other;
    bool equal;
  };
  const Case cases[] = {
      {"split differently", {head, tail}, true},
      {"z differs", changed([](ShapeMesh& m) { m.vertices[1].z = 5; }), true},
      {"uv differs", changed([](ShapeMesh& m) { m.vertices[1].u = 0.5f; }), true},
      {"one colour byte", changed([](ShapeMesh& m) { m.vertices[2].b = 2; }), false},
      {"negative zero", changed([](ShapeMesh& m) { m.vertices[0].x = -0.0f; }), false},
      {"an index", changed([](ShapeMesh& m) { m.indices[5] = 1; }), false},
      {"one vertex more", changed([](ShapeMesh& m) { m.vertices.push_back(m.vertices[0]); }), false},
      {"nothing", {}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(meshes_equal(reference, c.other), c.equal) << c.name;
}

}  // namespace
}  // namespace dm::shapes
