// Stored meshes kept in the renderer's storage, on the null back end: the
// triangles drawn from kept blocks are those of the flattened list, in the
// same order and state; storage is reused across frames, released once its
// owner is no longer drawn, and never grows without bound.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "gpu/kept_meshes.hpp"
#include "gpu/null_backend.hpp"
#include "gpu/renderer.hpp"
#include "gpu_support.hpp"
#include "shapes/clip.hpp"
#include "shapes/prims.hpp"
#include "shapes/references.hpp"

namespace dm::gpu {
namespace {

constexpr std::uint32_t KW = 200, KH = 150;

using Meshes = std::vector<shapes::ShapeMesh>;

std::shared_ptr<Meshes> rects(int count, float x, float y, float side) {
  auto out = std::make_shared<Meshes>();
  for (int i = 0; i < count; ++i) {
    shapes::ShapeMesh mesh;
    shapes::write_rect(mesh, {x + static_cast<float>(i) * side, y, side * 0.8f, side},
                       {0.1f * static_cast<float>(i % 10), 0.5f, 0.9f, 0.75f});
    out->push_back(std::move(mesh));
  }
  return out;
}

void refer_all(const std::shared_ptr<Meshes>& owner) {
  for (const shapes::ShapeMesh& m : *owner) shapes::append_stored_mesh(shapes::shape_list(), owner, m.vertices, m.indices);
}

shapes::ShapeList& begin_list() {
  shapes::ShapeList& list = shapes::shape_list();
  shapes::clear_shape_list(list);
  list.allow_references = true;
  shapes::push_set_target(list, 0, 0, {0, 0, static_cast<float>(KW), static_cast<float>(KH)});
  shapes::push_clear(list, {0, 0, 0, 1});
  return list;
}

// Each index drawn, in order, with the state it is drawn in.
using DrawnIndex = std::tuple<std::size_t, std::uint32_t, shapes::TextureId, shapes::BlendMode, Scissor,
                              std::array<float, 5>, std::array<std::uint8_t, 4>>;

std::vector<DrawnIndex> drawn_indices(const NullBackend& backend, const shapes::ShapeList& list) {
  std::vector<DrawnIndex> out;
  for (const RecordedDraw& d : backend.last_frame().draws) {
    for (std::uint32_t k = d.first_index; k < d.first_index + d.index_count; ++k) {
      shapes::ShapeVertex v;
      if (d.block == FRAME_BUFFERS) {
        v = list.vertices[list.indices[k]];
      } else {
        const NullBlock& block = backend.kept_blocks().at(d.block);
        if (k >= block.indices.size() || block.indices[k] >= block.vertices.size()) {
          ADD_FAILURE() << "a draw past block " << d.block;
          return out;
        }
        v = block.vertices[block.indices[k]];
      }
      out.emplace_back(d.pass, d.slot, d.texture, d.blend, d.clip, std::array{v.x, v.y, v.z, v.u, v.v},
                       std::array{v.r, v.g, v.b, v.a});
    }
  }
  return out;
}

struct Kept {
  std::unique_ptr<Renderer> renderer;
  NullBackend* backend = nullptr;
  explicit Kept(KeptLimits limits = {64, 192}) {
    NullSettings settings;
    settings.kept = limits;
    renderer = create_null_renderer(KW, KH, settings);
    backend = null_backend(*renderer);
  }
  void draw(const shapes::ShapeList& list) { ASSERT_TRUE(render_frame(*renderer, list, {}, false)); }
};

// The kept frame's triangles against its flattened copy's, drawn by a back
// end of its own.
void expect_drawn_as_flattened(Kept& kept, const shapes::ShapeList& list) {
  kept.draw(list);
  EXPECT_TRUE(kept.renderer->planned().kept);
  const shapes::ShapeList flat = shapes::flatten(list);
  Kept copied;
  copied.draw(flat);
  const std::vector<DrawnIndex> expected = drawn_indices(*copied.backend, flat);
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(drawn_indices(*kept.backend, list), expected);
}

TEST(KeptMeshes, DrawTheTrianglesOfTheFlattenedList) {
  const auto small = rects(3, 10, 10, 6);
  const auto other = rects(5, 10, 40, 4);
  // 400 vertices: more than a block of 64 holds.
  const auto wide = std::make_shared<Meshes>(1);
  for (int i = 0; i < 100; ++i)
    shapes::write_rect(wide->front(), {static_cast<float>(i), 80, 0.9f, 20}, {0.9f, 0.2f, 0.1f, 1});
  const testing::DrawingCase cases[] = {
      {"own batches and references in one state",
       [&] {
         shapes::fill_rect(0, 0, 30, 30, {0.2f, 0.2f, 0.2f, 1});
         refer_all(small);
         shapes::fill_rect(5, 5, 10, 10, {0.8f, 0.1f, 0.1f, 0.5f});
         refer_all(other);
         refer_all(small);
       }},
      {"clipped runs between live drawing",
       [&] {
         refer_all(other);
         shapes::set_clip_rect({1, {12, 12, 20, 20}});
         refer_all(small);
         shapes::fill_circle(20, 20, 9, {0.3f, 0.9f, 0.3f, 0.6f});
         refer_all(other);
         shapes::set_clip_rect({});
         refer_all(small);
       }},
      {"a clear dropping trailing references",
       [&] {
         refer_all(small);
         shapes::fill_rect(0, 0, 8, 8, {1, 1, 1, 1});
         refer_all(other);
         shapes::push_clear(shapes::shape_list(), {0.1f, 0.1f, 0.2f, 1});
         shapes::fill_rect(2, 2, 8, 8, {0.5f, 0.5f, 0.5f, 1});
         refer_all(small);
       }},
      {"a mesh larger than any one block",
       [&] {
         refer_all(small);
         refer_all(wide);
         refer_all(other);
         refer_all(wide);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Kept kept;
    shapes::ShapeList& list = begin_list();
    c.draw();
    ASSERT_TRUE(shapes::has_references(list));
    expect_drawn_as_flattened(kept, list);
    // Warm: drawn from what the first frame kept, uploading nothing more.
    const std::uint64_t uploaded = kept.backend->kept().facts().uploaded_vertices;
    expect_drawn_as_flattened(kept, list);
    EXPECT_EQ(kept.backend->kept().facts().uploaded_vertices, uploaded);
    shapes::clear_shape_list(list);
  }
}

TEST(KeptMeshes, ReleaseAnOwnerNoLongerDrawn) {
  Kept kept;
  auto stays = rects(4, 0, 0, 5);
  auto goes = rects(4, 0, 20, 5);
  begin_list();
  refer_all(stays);
  refer_all(goes);
  kept.draw(shapes::shape_list());
  EXPECT_EQ(kept.backend->kept().facts().owners, 2u);
  EXPECT_EQ(kept.backend->kept().facts().meshes, 8u);

  begin_list();
  refer_all(stays);
  kept.draw(shapes::shape_list());
  const KeptFacts facts = kept.backend->kept().facts();
  EXPECT_EQ(facts.owners, 1u);
  EXPECT_EQ(facts.meshes, 4u);
  EXPECT_EQ(facts.uploaded_vertices, 32u);
  // The list and the test are the only holders left.
  EXPECT_EQ(goes.use_count(), 1);
  EXPECT_EQ(stays.use_count(), 3);

  // A frame without references releases everything, blocks included.
  begin_list();
  shapes::fill_rect(0, 0, 4, 4, {1, 1, 1, 1});
  kept.draw(shapes::shape_list());
  EXPECT_EQ(stays.use_count(), 1);
  EXPECT_EQ(kept.backend->kept().facts().owners, 0u);
  EXPECT_EQ(kept.backend->kept().facts().blocks, 0u);
  shapes::clear_shape_list(shapes::shape_list());
}

// Owners that stay drawn pin each block while every frame brings a new one
// that goes: the room left between live meshes is reclaimed, not piled up,
// and what is drawn after that stays right.
TEST(KeptMeshes, StorageStaysBoundedAsOwnersComeAndGo) {
  constexpr std::uint32_t block = 64;
  Kept kept({block, 3 * block});
  std::vector<std::shared_ptr<Meshes>> pins;
  for (int frame = 0; frame < 60; ++frame) {
    if (frame % 4 == 0) pins.push_back(rects(1, static_cast<float>(frame), 0, 2));
    const auto fresh = rects(4, 0, 30, 5);  // 16 of a block's vertices
    shapes::ShapeList& list = begin_list();
    for (const auto& pin : pins) refer_all(pin);
    refer_all(fresh);
    expect_drawn_as_flattened(kept, list);
    const KeptFacts facts = kept.backend->kept().facts();
    EXPECT_LE(facts.block_vertices, 2 * facts.live_vertices + 2 * block) << "frame " << frame;
  }
  EXPECT_EQ(kept.backend->kept().facts().owners, pins.size() + 1);
  shapes::clear_shape_list(shapes::shape_list());
}

// A stored mesh with an index past its own vertices cannot be kept: that
// frame is planned over the resolved list, as without kept storage.
TEST(KeptMeshes, AMeshWithAnIndexPastItsVerticesIsCopied) {
  Kept kept;
  auto bad = rects(2, 0, 0, 5);
  bad->back().indices.back() = 4;
  shapes::ShapeList& list = begin_list();
  refer_all(bad);
  kept.draw(list);
  EXPECT_FALSE(kept.renderer->planned().kept);
  const shapes::ShapeList flat = shapes::flatten(list);
  Kept copied;
  copied.draw(flat);
  EXPECT_EQ(kept.backend->last_frame().draws, copied.backend->last_frame().draws);
  shapes::clear_shape_list(list);
}

}  // namespace
}  // namespace dm::gpu
