/*
 * Pins down how draws gather in the thread's shape list: colour conversion, merging into batches,
 * clears and target switches, reuse of storage, and the matrix product. A fill or quad appends
 * vertices and indices, then extends the last batch if texture, blend and clip still match, or
 * starts a new one. Several tests set the list's state fields directly between draws to force a
 * split. Fixture tests start from a cleared list, and those that need a second start clear it
 * themselves.
 */
#include "shapes/list.hpp"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "drawing_fixture.hpp"
#include "shapes/prims.hpp"

namespace dm::shapes {
namespace {

using testing::DrawingTest;
using testing::WHITE;

struct ColourCase {
  Colour colour;
  std::array<std::uint8_t, 4> bytes;
};

TEST(ToRgba8, ClampsAndTruncates) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Scaled by 255 and cut, not rounded: 0.5 gives 127.5, so 127, and 0.25 gives 63.75, so 63.
  // Values out of range clamp, infinities included, and NaN becomes 0.
  const ColourCase cases[] = {
      {{1.0f, 0.5f, -0.2f, 2.0f}, {255, 127, 0, 255}},
      {{0.999f, 0.0f, 1.0f / 255.0f, 0.25f}, {254, 0, 1, 63}},
      {{nan, -inf, inf, -0.0f}, {0, 0, 255, 0}},
  };
  for (const ColourCase& c : cases) EXPECT_EQ(to_rgba8(c.colour), c.bytes);
}

std::vector<std::uint32_t> batch_textures(const ShapeList& list) {
  std::vector<std::uint32_t> out;
  for (const DrawCommand& c : list.commands) {
    // A clear or target switch fails the test here, as it has no batch texture to report.
    EXPECT_TRUE(c.is_batch());
    out.push_back(c.batch.texture);
  }
  return out;
}

std::array<ShapeVertex, 4> quad_vertices() {
  return {ShapeVertex{0, 0, 0, 0, 0, 255, 255, 255, 255}, ShapeVertex{1, 0, 0, 1, 0, 255, 255, 255, 255},
          ShapeVertex{1, 1, 0, 1, 1, 255, 255, 255, 255}, ShapeVertex{0, 1, 0, 0, 1, 255, 255, 255, 255}};
}

TEST_F(DrawingTest, ConsecutiveMeshesShareOneBatchWithOffsetIndices) {
  fill_rect(0, 0, 10, 10, WHITE);
  fill_rect(20, 0, 10, 10, WHITE);
  EXPECT_EQ(list().vertices.size(), 8u);
  // The second quad's indices are shifted by the four vertices already there. first and end count
  // indices, with end one past the last, so two quads cover 0 to 12.
  EXPECT_EQ(list().indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
  ASSERT_EQ(list().commands.size(), 1u);
  EXPECT_EQ(list().commands[0].tag, TAG_DRAW_BATCH);
  EXPECT_EQ(list().commands[0].batch.first, 0u);
  EXPECT_EQ(list().commands[0].batch.end, 12u);
}

TEST_F(DrawingTest, TexturesSplitBatchesAndSameTextureQuadsMerge) {
  fill_rect(0, 0, 1, 1, WHITE);
  draw_textured_quad(7, quad_vertices());
  fill_rect(0, 0, 1, 1, WHITE);
  // The third draw cannot join the first batch although both use texture 0: that would move it
  // under the quad.
  EXPECT_EQ(batch_textures(list()), (std::vector<std::uint32_t>{0, 7, 0}));
  EXPECT_EQ(list().texture, 0u);

  clear_shape_list(list());
  draw_textured_quad(7, quad_vertices());
  draw_textured_quad(7, quad_vertices());
  draw_textured_quad(8, quad_vertices());
  EXPECT_EQ(batch_textures(list()), (std::vector<std::uint32_t>{7, 8}));
  EXPECT_EQ(list().commands[0].batch.end, 12u);
}

TEST_F(DrawingTest, MeshWithoutIndicesAddsNothing) {
  ShapeMesh mesh;
  mesh.vertices.resize(3);
  // Three vertices with no index draw nothing, so they must not reach the list's buffers either.
  push_mesh(mesh);
  EXPECT_TRUE(list().vertices.empty());
  EXPECT_TRUE(list().commands.empty());
}

TEST_F(DrawingTest, ClearDropsTrailingBatchesButNotPastATargetSwitch) {
  fill_rect(0, 0, 1, 1, WHITE);
  // A changed blend mode and then a changed clip each open a new batch, giving three that the
  // clear must drop whatever their state.
  list().blend = BlendMode::IntoTarget;
  fill_rect(0, 0, 1, 1, WHITE);
  list().transform = 0;
  list().clip = {1, 0, 0, 5, 5};
  fill_rect(0, 0, 1, 1, WHITE);
  ASSERT_EQ(list().commands.size(), 3u);
  push_clear(list(), {0.1f, 0.2f, 0.3f, 0.4f});
  ASSERT_EQ(list().commands.size(), 1u);
  EXPECT_EQ(list().commands[0].tag, TAG_CLEAR_TARGET);
  EXPECT_EQ(list().commands[0].clear.b, 0.3f);
  EXPECT_EQ(list().vertices.size(), 12u);  // left in the buffers, unreferenced

  clear_shape_list(list());
  fill_rect(0, 0, 1, 1, WHITE);
  // The fill belongs to the earlier target, so a clear after the switch must leave it: fill,
  // switch and clear stay as three commands.
  push_set_target(list(), 1, 3, {0, 0, 64, 64});
  push_clear(list(), {0, 0, 0, 0});
  ASSERT_EQ(list().commands.size(), 3u);
  EXPECT_EQ(list().commands[1].tag, TAG_SET_TARGET);
  EXPECT_EQ(list().commands[1].set_target.target, 3u);
  EXPECT_EQ(list().commands[1].set_target.w, 64.0f);
  EXPECT_EQ(list().commands[2].tag, TAG_CLEAR_TARGET);
}

TEST_F(DrawingTest, ClipDecidesMergingOnlyWhenSet) {
  struct Case {
    ListClip first, second;
    std::size_t batches;
  };
  const Case cases[] = {
      {{0, 1, 2, 3, 4}, {0, 9, 9, 9, 9}, 1},  // unclipped: leftover fields ignored
      {{1, 1, 2, 3, 4}, {1, 1, 2, 3, 4}, 1},
      {{1, 1, 2, 3, 4}, {1, 1, 2, 3, 5}, 2},
      {{0, 1, 2, 3, 4}, {1, 1, 2, 3, 4}, 2},
  };
  for (const Case& c : cases) {
    clear_shape_list(list());
    // Set directly on the list, so no scaling or clamping takes part and the batch compares
    // exactly these fields.
    list().clip = c.first;
    fill_rect(0, 0, 1, 1, WHITE);
    list().clip = c.second;
    fill_rect(0, 0, 1, 1, WHITE);
    EXPECT_EQ(list().commands.size(), c.batches);
    EXPECT_EQ(list().commands[0].tag, c.first.tag);
    EXPECT_EQ(list().commands[0].batch.clip_h, c.first.h);  // copied whatever the tag
  }
}

TEST_F(DrawingTest, TakeAndRecycleKeepCapacity) {
  for (int i = 0; i < 500; ++i) fill_rect(0, 0, 1, 1, WHITE);
  // Dirties the commands, transforms and state fields, so the checks below show that recycling
  // resets them and not just the vertices.
  push_set_target(list(), 0, 0, {0, 0, 1280, 720});
  list().transforms.push_back(Matrix4::translation(1, 2, 0));
  list().transform = 1;
  list().blend = BlendMode::Premultiplied;

  ShapeList first = take_shape_list();
  // Read before the list is moved away below; afterwards first says nothing reliable about its
  // storage.
  const std::size_t vertex_capacity = first.vertices.capacity();
  const std::size_t index_capacity = first.indices.capacity();
  const std::size_t command_capacity = first.commands.capacity();
  EXPECT_EQ(first.vertices.size(), 2000u);
  EXPECT_TRUE(list().vertices.empty());
  recycle_shape_list(std::move(first));

  // The current list was new; the one after it is the recycled one.
  ShapeList second = take_shape_list();
  recycle_shape_list(std::move(second));
  const ShapeList& now = list();
  EXPECT_TRUE(now.vertices.empty());
  EXPECT_TRUE(now.indices.empty());
  EXPECT_TRUE(now.commands.empty());
  // One identity matrix remains, so transform index 0 still names an entry.
  EXPECT_EQ(now.transforms, std::vector<Matrix4>{Matrix4::identity()});
  EXPECT_EQ(now.transform, 0u);
  EXPECT_EQ(now.blend, BlendMode::StraightAlpha);
  EXPECT_EQ(now.vertices.capacity(), vertex_capacity);
  EXPECT_EQ(now.indices.capacity(), index_capacity);
  EXPECT_EQ(now.commands.capacity(), command_capacity);
}

// The list's storage: growth keeps what was written, a range taken from the
// buffer itself survives the move to larger storage, and copies are apart.
TEST(ListBuffer, KeepsItsContentsThroughGrowthAndSelfReferences) {
  ListBuffer<std::uint32_t> b;
  std::vector<std::uint32_t> expected;
  // Leaves size equal to capacity, so the next insertion has to reallocate. Each value added is
  // its own position, which keeps both containers in step.
  const auto fill_up = [&] {
    while (b.size() < b.capacity()) {
      b.push_back(static_cast<std::uint32_t>(b.size()));
      expected.push_back(static_cast<std::uint32_t>(expected.size()));
    }
  };
  for (std::uint32_t i = 0; i < 5; ++i) {
    b.push_back(i);
    expected.push_back(i);
  }
  // Full each time: every one of these moves the storage while it reads
  // from the old one.
  fill_up();
  b.push_back(b.front());
  expected.push_back(expected.front());
  fill_up();
  b.insert(b.end(), b.begin(), b.begin() + 3);
  expected.insert(expected.end(), {expected[0], expected[1], expected[2]});
  fill_up();
  b.insert(b.end(), b.begin(), b.end());
  // std::vector may not insert a range of itself, so the expected side doubles from a copy.
  const std::vector<std::uint32_t> once = expected;
  expected.insert(expected.end(), once.begin(), once.end());
  EXPECT_EQ(b, expected);

  // Shrinking and growing again keeps the prefix; grow hands out the slots
  // right after it.
  b.resize(3);
  std::uint32_t* at = b.grow(2);
  EXPECT_EQ(at, b.data() + 3);
  at[0] = 7;
  at[1] = 8;
  EXPECT_EQ(b, (std::vector<std::uint32_t>{0, 1, 2, 7, 8}));

  const ListBuffer<std::uint32_t> copy = b;
  // Shows up in moved but not in copy, so the two own separate storage.
  b[0] = 99;
  EXPECT_EQ(copy, (std::vector<std::uint32_t>{0, 1, 2, 7, 8}));
  ListBuffer<std::uint32_t> moved = std::move(b);
  EXPECT_EQ(moved, (std::vector<std::uint32_t>{99, 1, 2, 7, 8}));
  // b was moved from, and assigning to it must make it usable again. The assign after that reads
  // from the range it overwrites, one slot ahead.
  b = copy;
  b.assign(b.begin() + 1, b.end());
  EXPECT_EQ(b, (std::vector<std::uint32_t>{1, 2, 7, 8}));
}

TEST(Matrix4, ProductAppliesTheRightFactorFirst) {
  // Reversed factors would give (12, 16): moved to (6, 8) first, then doubled. The translation
  // sits in elements 12 and 13, so the matrix is stored by columns.
  const Matrix4 m = Matrix4::translation(5, 7, 0) * Matrix4::scaling(2, 2, 1);
  // (1, 1) scaled to (2, 2), then moved to (7, 9).
  EXPECT_EQ(m.m[0] * 1 + m.m[4] * 1 + m.m[12], 7.0f);
  EXPECT_EQ(m.m[1] * 1 + m.m[5] * 1 + m.m[13], 9.0f);
}

}  // namespace
}  // namespace dm::shapes
