#include "shapes/references.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drawing_fixture.hpp"
#include "list_compare.hpp"
#include "shapes/clip.hpp"
#include "shapes/prims.hpp"
#include "shapes/recording.hpp"

namespace dm::shapes {
namespace {

using testing::DrawingTest;
using testing::WHITE;

// Meshes kept end to end in two pools, as the art cache keeps them.
struct Store {
  std::vector<ShapeVertex> vertices;
  std::vector<std::uint16_t> indices;
  std::vector<PooledMesh> meshes;

  void add(const ShapeMesh& m) {
    meshes.push_back({vertices.size(), m.vertices.size(), indices.size(), m.indices.size()});
    vertices.insert(vertices.end(), m.vertices.begin(), m.vertices.end());
    indices.insert(indices.end(), m.indices.begin(), m.indices.end());
  }
};

// n vertices in a strip of triangles, colours and positions varying.
ShapeMesh strip(std::size_t n, float seed) {
  ShapeMesh m;
  for (std::size_t i = 0; i < n; ++i) {
    const auto k = static_cast<float>(i);
    m.vertices.push_back({seed + k * 0.5f, seed * 2 + k, 0.25f, k / 7, seed, static_cast<std::uint8_t>(i),
                          static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(seed), 255});
  }
  for (std::size_t i = 2; i < n; ++i)
    for (std::size_t j : {i - 2, i - 1, i}) m.indices.push_back(static_cast<std::uint16_t>(j));
  return m;
}

std::shared_ptr<Store> store_of(std::initializer_list<ShapeMesh> meshes) {
  auto store = std::make_shared<Store>();
  for (const ShapeMesh& m : meshes) store->add(m);
  return store;
}

void replay(const std::shared_ptr<Store>& store, float x, float y, std::size_t first = 0,
            std::size_t count = static_cast<std::size_t>(-1)) {
  const MeshOwner owner = store;
  const std::span<const PooledMesh> all(store->meshes);
  draw_pooled_meshes_at(owner, store->vertices, store->indices, all.subspan(first, std::min(count, all.size() - first)),
                        x, y);
}

struct Frame {
  const char* name;
  std::function<void()> draw;
};

// Each frame drawn into a list that copies and into one that refers: the
// flattened second is the first, byte for byte; the second holds
// references wherever it replays stored meshes.
TEST_F(DrawingTest, AFlattenedListIsTheListTheCopyingReplayMakes) {
  const auto small = store_of({strip(5, 1), strip(9, 2), strip(3, 3)});
  const auto hollow = store_of({ShapeMesh{}, ShapeMesh{strip(4, 4).vertices, {}}, strip(6, 5), ShapeMesh{}});
  const auto big = store_of({strip(60000, 6)});
  const Frame frames[] = {
      {"stored meshes between live drawing",
       [&] {
         fill_rect(0, 0, 10, 5, WHITE);
         replay(small, 5, 7);
         fill_circle(3, 4, 6, {0.5f, 0.2f, 0.1f, 1});
         replay(small, 1, 2, 1, 1);
         replay(small, -3, 2);
         draw_textured_quad(7, {});
         fill_rect(1, 1, 2, 2, WHITE);
       }},
      {"clip, texture and blend carried by the references",
       [&] {
         set_clip_rect({1, {2, 3, 40, 50}});
         replay(small, 1, 1);
         fill_rect(0, 0, 4, 4, WHITE);
         shape_list().texture = 3;
         shape_list().blend = BlendMode::IntoTarget;
         replay(small, 2, 2, 0, 2);
         shape_list().texture = 0;
         shape_list().blend = BlendMode::StraightAlpha;
         set_clip_rect({});
         replay(small, 3, 3);
       }},
      {"a clear drops the replay before it, not its bytes",
       [&] {
         fill_rect(0, 0, 4, 4, WHITE);
         replay(small, 1, 1);
         push_clear(shape_list(), {0, 0, 0, 1});
         replay(small, 2, 1);
         fill_rect(0, 0, 3, 3, WHITE);
         push_set_target(shape_list(), 0, 0, {0, 0, 100, 100});
         replay(small, 2, 2, 2, 1);
       }},
      {"empty meshes and meshes without indices", [&] {
         replay(hollow, 1, 1);
         fill_rect(0, 0, 1, 1, WHITE);
         replay(hollow, 2, 2, 0, 2);
         replay(hollow, 3, 3, 3, 1);
       }},
      {"past 65,536 vertices", [&] {
         fill_rect(0, 0, 1, 1, WHITE);
         replay(big, 1, 1);
         fill_ring(5, 5, 2, 3, WHITE);
         replay(big, 2, 2);
         replay(small, 2, 2);
         fill_rect(0, 0, 2, 2, WHITE);
       }},
      // Stored meshes pushed in the list's own state continue its batch
      // when copied; resolved, they join it too.
      {"stored meshes continuing live batches", [&] {
         fill_rect(0, 0, 1, 1, WHITE);
         append_stored_mesh(shape_list(), small, std::span(small->vertices).subspan(0, 5),
                            std::span(small->indices).subspan(0, 9));
         fill_rect(2, 2, 1, 1, WHITE);
         append_stored_mesh(shape_list(), big, std::span(big->vertices), std::span(big->indices));
         append_stored_mesh(shape_list(), small, std::span(small->vertices).subspan(0, 5),
                            std::span(small->indices).subspan(0, 9));
         fill_rect(3, 3, 1, 1, WHITE);
       }},
  };
  for (const Frame& f : frames) {
    clear_shape_list(list());
    f.draw();
    const ShapeList copied = std::move(list());
    clear_shape_list(list());
    list().allow_references = true;
    f.draw();
    EXPECT_TRUE(has_references(list())) << f.name;
    EXPECT_TRUE(copied.references.empty()) << f.name;
    const ShapeList flat = flatten(list());
    testing::expect_same_list(flat, copied, f.name);
    EXPECT_FALSE(has_references(flat)) << f.name;
    // The renderer's walk sees the same commands.
    std::vector<DrawCommand> resolved;
    resolve_commands(list(), resolved);
    ASSERT_EQ(resolved.size(), copied.commands.size()) << f.name;
    for (std::size_t i = 0; i < resolved.size(); ++i)
      EXPECT_TRUE(testing::same_command(resolved[i], copied.commands[i])) << f.name << " command " << i;
  }
}

// Stored meshes pushed one after another in the list's own state make one
// run of references; a change of blend, texture, transform or clip between
// two of them ends the run, and the second is drawn in the new state, as
// the copy of it starts a batch of its own.
TEST_F(DrawingTest, AReferenceRunEndsWhereTheDrawingStateChanges) {
  set_screen_size(200, 200);
  set_view_scale(Explicit{200, 200, 1});
  const auto small = store_of({strip(5, 1), strip(9, 2)});
  const auto push = [&](std::size_t k) {
    const PooledMesh& m = small->meshes[k];
    append_stored_mesh(list(), small, std::span(small->vertices).subspan(m.vertex_first, m.vertex_count),
                       std::span(small->indices).subspan(m.index_first, m.index_count));
  };
  const auto moved = [](ShapeList& l) {
    l.transforms.push_back(Matrix4::translation(4, 0, 0));
    l.transform = static_cast<std::uint32_t>(l.transforms.size() - 1);
  };
  const auto clipped = [](float x, float w, float y = 3, float h = 50) {
    return [=](ShapeList&) { set_clip_rect({1, {x, y, w, h}}); };
  };
  using Change = std::function<void(ShapeList&)>;
  const Change none = [](ShapeList&) {};
  struct Case {
    const char* name;
    Change before, between;
    bool ends;
  };
  const Case cases[] = {
      {"no change", none, none, false},
      {"no change, clipped", clipped(2, 40), none, false},
      {"straight alpha to into-target", none, [](ShapeList& l) { l.blend = BlendMode::IntoTarget; }, true},
      {"straight alpha to premultiplied", none, [](ShapeList& l) { l.blend = BlendMode::Premultiplied; }, true},
      {"into-target back to straight alpha", [](ShapeList& l) { l.blend = BlendMode::IntoTarget; },
       [](ShapeList& l) { l.blend = BlendMode::StraightAlpha; }, true},
      {"the white texture to another", none, [](ShapeList& l) { l.texture = 3; }, true},
      {"another texture back to the white one", [](ShapeList& l) { l.texture = 3; },
       [](ShapeList& l) { l.texture = 0; }, true},
      {"a new transform", none, moved, true},
      {"back to the first transform", moved, [](ShapeList& l) { l.transform = 0; }, true},
      {"a clip set", none, clipped(2, 40), true},
      {"the clip moved", clipped(2, 40), clipped(12, 40), true},
      {"the clip narrowed", clipped(2, 40), clipped(2, 30), true},
      {"the clip moved down", clipped(2, 40), clipped(2, 40, 13), true},
      {"the clip shortened", clipped(2, 40), clipped(2, 40, 3, 30), true},
      {"the clip dropped", clipped(2, 40), [](ShapeList&) { set_clip_rect({}); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto draw = [&] {
      c.before(list());
      push(0);
      c.between(list());
      push(1);
    };
    clear_shape_list(list());
    set_clip_rect({});
    draw();
    const ShapeList copied = std::move(list());
    clear_shape_list(list());
    set_clip_rect({});
    list().allow_references = true;
    draw();
    ASSERT_EQ(list().references.size(), 2u);
    EXPECT_EQ(list().commands.size(), c.ends ? 2u : 1u);
    if (list().commands.empty()) continue;
    const DrawCommand& last = list().commands.back();
    EXPECT_TRUE(last.is_references());
    EXPECT_EQ(last.batch.first, c.ends ? 1u : 0u);
    EXPECT_EQ(last.batch.end, 2u);
    // The second mesh is drawn in the state it was pushed in.
    EXPECT_EQ(last.tag, TAG_DRAW_REFERENCES + list().clip.tag);
    EXPECT_EQ(last.batch.blend, list().blend);
    EXPECT_EQ(last.batch.texture, list().texture);
    EXPECT_EQ(last.batch.transform, list().transform);
    if (list().clip.tag == 1) {
      EXPECT_EQ(last.batch.clip_x, list().clip.x);
      EXPECT_EQ(last.batch.clip_y, list().clip.y);
      EXPECT_EQ(last.batch.clip_w, list().clip.w);
      EXPECT_EQ(last.batch.clip_h, list().clip.h);
    }
    // Resolved, it is the copying list, batch for batch.
    testing::expect_same_list(flatten(list()), copied, c.name);
    std::vector<DrawCommand> resolved;
    resolve_commands(list(), resolved);
    EXPECT_EQ(resolved.size(), copied.commands.size());
    for (std::size_t i = 0; i < std::min(resolved.size(), copied.commands.size()); ++i)
      EXPECT_TRUE(testing::same_command(resolved[i], copied.commands[i])) << "command " << i;
  }
  set_clip_rect({});
}

// The upload writes through gather_list alone: its largest index is the
// bound the GL back end checks against.
TEST_F(DrawingTest, GatherReportsTheLargestIndexItWrites) {
  const auto small = store_of({strip(5, 1), strip(9, 2)});
  list().allow_references = true;
  std::vector<ShapeVertex> vertices(1);
  std::vector<std::uint32_t> indices(1);
  EXPECT_EQ(gather_list(list(), vertices.data(), indices.data()), 0u);
  fill_rect(0, 0, 1, 1, WHITE);  // vertices 0 to 3
  replay(small, 1, 1);           // 4 to 17
  fill_rect(0, 0, 1, 1, WHITE);  // 18 to 21
  const ResolvedCounts counts = resolved_counts(list());
  EXPECT_EQ(counts.vertices, 22u);
  vertices.resize(counts.vertices);
  indices.resize(counts.indices);
  EXPECT_EQ(gather_list(list(), vertices.data(), indices.data()), 21u);
}

// A recording made while a replay runs gets copies, as it always did; the
// list refers to nothing.
TEST_F(DrawingTest, ARecordingDuringAReplayGetsCopies) {
  const auto small = store_of({strip(5, 1), strip(9, 2)});
  std::vector<std::vector<ShapeMesh>> recorded;
  for (bool refer : {false, true}) {
    clear_shape_list(list());
    list().allow_references = refer;
    ShapeRecording outer = swap_recording(std::vector<ShapeMesh>{});
    replay(small, 3, 4);
    recorded.push_back(*swap_recording(std::move(outer)));
    EXPECT_FALSE(has_references(list()));
    EXPECT_TRUE(list().commands.empty());
  }
  ASSERT_EQ(recorded[0].size(), 2u);
  ASSERT_EQ(recorded[1].size(), recorded[0].size());
  for (std::size_t i = 0; i < recorded[0].size(); ++i) {
    EXPECT_EQ(recorded[1][i].indices, recorded[0][i].indices);
    EXPECT_TRUE(meshes_equal(std::span(recorded[1]).subspan(i, 1), std::span(recorded[0]).subspan(i, 1)));
  }
}

// One owner is kept for a run of references to one block; clearing the
// list lets every block go and turns references off.
TEST_F(DrawingTest, AListHoldsItsBlocksUntilItIsCleared) {
  const auto a = store_of({strip(5, 1), strip(6, 2)});
  const auto b = store_of({strip(7, 3)});
  list().allow_references = true;
  replay(a, 0, 0);
  replay(a, 1, 0);
  replay(b, 2, 0);
  replay(a, 3, 0);
  EXPECT_EQ(list().references.size(), 7u);
  EXPECT_EQ(list().reference_owners.size(), 3u);
  EXPECT_EQ(a.use_count(), 3);
  EXPECT_EQ(b.use_count(), 2);
  clear_shape_list(list());
  EXPECT_EQ(a.use_count(), 1);
  EXPECT_EQ(b.use_count(), 1);
  EXPECT_FALSE(list().allow_references);
  EXPECT_FALSE(has_references(list()));
  // Off, a replay copies as before.
  replay(a, 0, 0);
  EXPECT_FALSE(has_references(list()));
  EXPECT_EQ(list().vertices.size(), 11u);
}

}  // namespace
}  // namespace dm::shapes
