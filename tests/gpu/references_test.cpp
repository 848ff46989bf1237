// A list that refers to stored meshes draws, on each back end, exactly
// the pixels of its flattened copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "gpu/renderer.hpp"
#include "gpu_support.hpp"
#include "shapes/clip.hpp"
#include "shapes/prims.hpp"
#include "shapes/recording.hpp"
#include "shapes/references.hpp"

namespace dm::gpu {
namespace {

constexpr std::uint32_t W = 160, H = 120;

struct Store {
  std::vector<shapes::ShapeVertex> vertices;
  std::vector<std::uint16_t> indices;
  std::vector<shapes::PooledMesh> meshes;
  void add(const shapes::ShapeMesh& m) {
    meshes.push_back({vertices.size(), m.vertices.size(), indices.size(), m.indices.size()});
    vertices.insert(vertices.end(), m.vertices.begin(), m.vertices.end());
    indices.insert(indices.end(), m.indices.begin(), m.indices.end());
  }
};

std::shared_ptr<Store> picture_store() {
  auto store = std::make_shared<Store>();
  shapes::ShapeMesh squares;
  shapes::write_rect(squares, {0, 0, 12, 9}, {0.9f, 0.2f, 0.1f, 1});
  shapes::write_rect(squares, {4, 4, 10, 10}, {0.1f, 0.3f, 0.9f, 0.5f});
  store->add(squares);
  shapes::ShapeMesh triangle;
  shapes::write_triangle(triangle, {0, 0}, {20, 3}, {6, 17}, {0.2f, 0.8f, 0.3f, 1});
  store->add(triangle);
  // Many small quads past the first 65,536 vertices of the list.
  shapes::ShapeMesh dots;
  for (int i = 0; i < 16000; ++i)
    shapes::write_rect(dots, {static_cast<float>(i % 40) * 0.5f, static_cast<float>(i / 40) * 0.05f, 0.4f, 0.04f},
                       {0.95f, 0.9f, 0.3f, 0.7f});
  store->add(dots);
  return store;
}

void replay(const std::shared_ptr<Store>& store, float x, float y, std::size_t first, std::size_t count) {
  const shapes::MeshOwner owner = store;
  draw_pooled_meshes_at(owner, store->vertices, store->indices, std::span(store->meshes).subspan(first, count), x, y);
}

// Live drawing with references between it, clipped and not.
void draw_frame(const std::shared_ptr<Store>& store) {
  shapes::fill_rect(0, 0, 80, 60, {0.3f, 0.3f, 0.35f, 1});
  replay(store, 10, 10, 0, 2);
  shapes::fill_circle(60, 30, 14, {0.8f, 0.7f, 0.6f, 0.8f});
  replay(store, 50, 20, 0, 3);
  replay(store, 100, 70, 2, 1);
  shapes::set_clip_rect({1, {90, 10, 40, 30}});
  replay(store, 85, 5, 0, 2);
  shapes::fill_rect(120, 20, 30, 30, {0.1f, 0.9f, 0.9f, 0.6f});
  shapes::set_clip_rect({});
  replay(store, 20, 80, 1, 2);
}

std::optional<CapturedFrame> render(Renderer& renderer, const shapes::ShapeList& list) {
  auto frame = render_frame(renderer, list, shapes::take_texture_requests(), true);
  if (!frame || !frame->has_value()) {
    ADD_FAILURE() << "the frame was not captured";
    return std::nullopt;
  }
  return std::move(**frame);
}

TEST(ReferencedMeshes, DrawThePixelsOfTheFlattenedList) {
  const auto store = picture_store();
  for (const char* backend : {"vulkan", "gl"}) {
    SCOPED_TRACE(backend);
    auto renderer = testing::headless_renderer(W, H, backend);
    ASSERT_TRUE(renderer);
    shapes::ShapeList& list = shapes::shape_list();
    shapes::clear_shape_list(list);
    list.allow_references = true;
    shapes::push_set_target(list, 0, 0, {0, 0, static_cast<float>(W), static_cast<float>(H)});
    shapes::push_clear(list, {0.05f, 0.1f, 0.05f, 1});
    draw_frame(store);
    ASSERT_TRUE(shapes::has_references(list));
    ASSERT_GT(shapes::resolved_counts(list).vertices, 65536u);
    const shapes::ShapeList flat = shapes::flatten(list);
    const auto referred = render(*renderer, list);
    EXPECT_TRUE(renderer->planned().kept);
    const auto copied = render(*renderer, flat);
    shapes::clear_shape_list(list);
    ASSERT_TRUE(referred && copied);
    ASSERT_EQ(referred->pixels.size(), copied->pixels.size());
    EXPECT_TRUE(referred->pixels == copied->pixels);
    // Something of each stored picture shows.
    EXPECT_NE(testing::pixel_at(*referred, 12, 12), testing::pixel_at(*referred, 2, 2));
  }
}

// The stored meshes drawn in the list's own state, with no transform of
// their own between them and live drawing.
void refer(const std::shared_ptr<Store>& store, std::size_t first, std::size_t count) {
  for (const shapes::PooledMesh& m : std::span(store->meshes).subspan(first, count))
    shapes::append_stored_mesh(shapes::shape_list(), store,
                               std::span(store->vertices).subspan(m.vertex_first, m.vertex_count),
                               std::span(store->indices).subspan(m.index_first, m.index_count));
}

// Frames drawn from kept storage, the first and a warm one, against the
// flattened copy: the pixels are the same.
TEST(ReferencedMeshes, KeptStorageDrawsThePixelsOfTheCopies) {
  const auto store = picture_store();
  const auto second = picture_store();
  const testing::DrawingCase cases[] = {
      {"own batches and references in one state",
       [&] {
         shapes::fill_rect(0, 0, 40, 40, {0.3f, 0.3f, 0.35f, 1});
         refer(store, 0, 2);
         shapes::fill_rect(4, 4, 10, 10, {0.8f, 0.1f, 0.1f, 0.5f});
         refer(second, 1, 2);
         refer(store, 1, 1);
       }},
      {"a clear dropping trailing references",
       [&] {
         refer(store, 0, 3);
         shapes::fill_rect(0, 0, 8, 8, {1, 1, 1, 1});
         refer(second, 0, 2);
         shapes::push_clear(shapes::shape_list(), {0.1f, 0.1f, 0.2f, 1});
         shapes::fill_rect(2, 2, 30, 8, {0.5f, 0.5f, 0.5f, 1});
         replay(second, 30, 30, 0, 3);
       }},
  };
  for (const char* backend : {"vulkan", "gl"}) {
    SCOPED_TRACE(backend);
    auto renderer = testing::headless_renderer(W, H, backend);
    ASSERT_TRUE(renderer);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      shapes::ShapeList& list = shapes::shape_list();
      shapes::clear_shape_list(list);
      list.allow_references = true;
      shapes::push_set_target(list, 0, 0, {0, 0, static_cast<float>(W), static_cast<float>(H)});
      shapes::push_clear(list, {0.05f, 0.1f, 0.05f, 1});
      c.draw();
      const shapes::ShapeList flat = shapes::flatten(list);
      const auto first = render(*renderer, list);
      EXPECT_TRUE(renderer->planned().kept);
      const auto warm = render(*renderer, list);
      const auto copied = render(*renderer, flat);
      shapes::clear_shape_list(list);
      ASSERT_TRUE(first && warm && copied);
      EXPECT_TRUE(first->pixels == copied->pixels);
      EXPECT_TRUE(warm->pixels == copied->pixels);
      EXPECT_NE(testing::pixel_at(*copied, 35, 35), testing::pixel_at(*copied, 150, 110));
    }
  }
}

// Two stored meshes pushed one after the other, the drawing state changed
// between them: drawn from their references, the second shows in its own
// blend, transform or clip width, the pixels of the copies a list makes without
// references, and unlike those of the two drawn in one state.
TEST(ReferencedMeshes, AChangeOfStateBetweenTwoStoredMeshesShows) {
  auto store = std::make_shared<Store>();
  for (const float x : {10.0f, 60.0f}) {
    shapes::ShapeMesh square;
    shapes::write_rect(square, {x, 10, 30, 30}, {0.9f, 0.2f, 0.1f, 0.5f});
    store->add(square);
  }
  struct Case {
    const char* name;
    std::function<void(shapes::ShapeList&)> between;
    shapes::Point probe;  // where the change shows, inside the second square's place
  };
  const Case cases[] = {
      {"premultiplied", [](shapes::ShapeList& l) { l.blend = shapes::BlendMode::Premultiplied; }, {75, 25}},
      {"moved down",
       [](shapes::ShapeList& l) {
         l.transforms.push_back(shapes::Matrix4::translation(0, 50, 0));
         l.transform = static_cast<std::uint32_t>(l.transforms.size() - 1);
       },
       {75, 75}},
      {"clipped narrower", [](shapes::ShapeList&) { shapes::set_clip_rect({1, {0, 0, 70, 120}}); }, {80, 25}},
  };
  for (const char* backend : {"vulkan", "gl"}) {
    SCOPED_TRACE(backend);
    auto renderer = testing::headless_renderer(W, H, backend);
    ASSERT_TRUE(renderer);
    const auto drawn = [&](bool references, const std::function<void(shapes::ShapeList&)>& between) {
      shapes::set_screen_size(W, H);
      shapes::set_view_scale(shapes::Explicit{static_cast<float>(W), static_cast<float>(H), 1});
      shapes::ShapeList& list = shapes::shape_list();
      shapes::clear_shape_list(list);
      list.allow_references = references;
      shapes::push_set_target(list, 0, 0, {0, 0, static_cast<float>(W), static_cast<float>(H)});
      shapes::push_clear(list, {0, 0, 0, 1});
      // Clipped to the whole window, so that a narrower clip is a change of its width alone.
      shapes::set_clip_rect({1, {0, 0, static_cast<float>(W), static_cast<float>(H)}});
      refer(store, 0, 1);
      if (between) between(list);
      refer(store, 1, 1);
      shapes::set_clip_rect({});
      auto frame = render(*renderer, list);
      shapes::clear_shape_list(list);
      return frame;
    };
    const auto unchanged = drawn(false, {});
    ASSERT_TRUE(unchanged);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const auto referred = drawn(true, c.between);
      const auto copied = drawn(false, c.between);
      ASSERT_TRUE(referred && copied);
      EXPECT_TRUE(referred->pixels == copied->pixels);
      EXPECT_EQ(testing::pixel_at(*referred, c.probe.x, c.probe.y), testing::pixel_at(*copied, c.probe.x, c.probe.y));
      EXPECT_NE(testing::pixel_at(*copied, c.probe.x, c.probe.y), testing::pixel_at(*unchanged, c.probe.x, c.probe.y));
      // The first square is drawn as before the change.
      EXPECT_EQ(testing::pixel_at(*referred, 25, 25), testing::pixel_at(*unchanged, 25, 25));
    }
  }
}

// A stored mesh whose index reaches past every vertex: GL skips its batch,
// as it skips such a batch of a plain list, and draws the rest.
TEST(ReferencedMeshes, GlSkipsABatchWithAnIndexPastTheVertices) {
  auto store = std::make_shared<Store>();
  shapes::ShapeMesh bad;
  shapes::write_rect(bad, {0, 0, 20, 20}, {1, 0, 0, 1});
  bad.indices.back() = 60000;
  store->add(bad);
  auto renderer = testing::headless_renderer(W, H, "gl");
  ASSERT_TRUE(renderer);
  shapes::ShapeList& list = shapes::shape_list();
  shapes::clear_shape_list(list);
  list.allow_references = true;
  shapes::push_set_target(list, 0, 0, {0, 0, static_cast<float>(W), static_cast<float>(H)});
  shapes::push_clear(list, {0, 0, 0, 1});
  replay(store, 10, 10, 0, 1);
  shapes::fill_rect(50, 50, 20, 20, {0, 1, 0, 1});
  const shapes::ShapeList flat = shapes::flatten(list);
  const auto referred = render(*renderer, list);
  const auto copied = render(*renderer, flat);
  shapes::clear_shape_list(list);
  ASSERT_TRUE(referred && copied);
  EXPECT_TRUE(referred->pixels == copied->pixels);
  EXPECT_EQ(testing::pixel_at(*referred, 15, 15), (testing::Pixel{0, 0, 0, 255}));
  EXPECT_EQ(testing::pixel_at(*referred, 60, 60), (testing::Pixel{0, 255, 0, 255}));
}

}  // namespace
}  // namespace dm::gpu
