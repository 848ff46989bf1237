// A re-record leans on what earlier recordings of the thread left: each
// cell's kept wobble and coverage, the storage of its old meshes, pieces
// handed straight to the merge. A frame drawn over all that must be the
// frame a thread that never drew a map draws, byte for byte: vertices,
// indices, transforms and batches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "atlas_fixture.hpp"
#include "client/art/atlas/memo.hpp"
#include "shapes/list.hpp"

namespace dm::client {
namespace {

struct Frame {
  float zoom;
  std::uint8_t hidden;
};

std::uint64_t fnv(std::uint64_t h, const void* data, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3u;
  return h;
}

template <class T>
std::uint64_t fnv_value(std::uint64_t h, const T& v) {
  return fnv(h, &v, sizeof v);
}

// The thread's list after drawing the map alone, as one digest.
std::uint64_t frame_digest(const MapViewRequest& request, const MapViewport& viewport) {
  shapes::ShapeList& list = shapes::shape_list();
  shapes::clear_shape_list(list);
  draw_map_view(request, viewport);
  std::uint64_t h = 0xCBF29CE484222325u;
  h = fnv(h, list.vertices.data(), list.vertices.size() * sizeof(shapes::ShapeVertex));
  h = fnv(h, list.indices.data(), list.indices.size() * sizeof(std::uint32_t));
  for (const shapes::Matrix4& m : list.transforms) h = fnv_value(h, m);
  for (const shapes::DrawCommand& c : list.commands) {
    h = fnv_value(h, c.tag);
    if (!c.is_batch()) continue;
    const shapes::DrawBatch& b = c.batch;
    for (const std::uint32_t v : {b.clip_x, b.clip_y, b.clip_w, b.clip_h, b.first, b.end, b.transform})
      h = fnv_value(h, v);
    h = fnv_value(h, b.texture);
    h = fnv_value(h, b.blend);
  }
  return fnv_value(h, list.vertices.size());
}

struct MapRerecordTest : ::testing::Test {
  testing::FixtureKnowledge knowledge = testing::fixture_knowledge();
  std::vector<game::MonsterDef> creatures = testing::fixture_creatures();

  MapViewRequest request(std::uint8_t hidden) const {
    MapViewRequest r;
    r.creatures = creatures;
    r.knowledge = &knowledge;
    r.seed = 0xE150F46Bu;
    r.hidden_signs = hidden;
    return r;
  }
  static MapViewport viewport(float zoom) { return {{20, 30, 600, 400}, 131.5f, 119.25f, zoom}; }

  // Each frame drawn by a thread of its own, which has drawn nothing before.
  std::vector<std::uint64_t> fresh_digests(const std::vector<Frame>& frames) const {
    std::vector<std::uint64_t> out(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
      std::thread t([&] { out[i] = frame_digest(request(frames[i].hidden), viewport(frames[i].zoom)); });
      t.join();
    }
    return out;
  }

  // A cell's level and drift change, so its neighbours' kept wobble no
  // longer holds; a cell goes, so their coverage changes too.
  void change_knowledge() {
    const game::SectorKey sector{0, 1, 1};
    testing::fill_cell(knowledge.cell(sector, 5, 12), 64 + 16, 64 + 16, 5);
    knowledge.sector(sector).drift[5] = {0xFD, 3};
    knowledge.cells.erase(testing::FixtureKnowledge::key(sector, 10));
    knowledge.touch(sector, 10);
  }
};

TEST_F(MapRerecordTest, AFrameOverEarlierRecordingsIsTheFrameOfAFreshThread) {
  // Every zoom class (steps of three and two, the sign zoom and just past
  // it, close up) under every hidden-signs bit: each change of the bits
  // asks for other points in another order than the kept wobble holds.
  // Then the same frames backwards over the storage they left.
  const float zooms[] = {1.0f, 2.0f, 2.5f, std::nextafter(2.5f, 10.0f), 3.0f, 6.0f};
  std::vector<std::uint8_t> hidden{0, 0x7F};
  for (std::uint8_t bit = 0; bit < 7; ++bit) hidden.push_back(static_cast<std::uint8_t>(1u << bit));
  std::vector<Frame> before;
  for (const std::uint8_t h : hidden)
    for (const float z : zooms) before.push_back({z, h});
  const std::vector<Frame> forwards = before;
  before.insert(before.end(), forwards.rbegin(), forwards.rend());
  const std::vector<Frame> after{{2.5f, 0}, {6.0f, HIDE_TREES}, {1.0f, 0}, {3.0f, 0x7F}, {2.5f, HIDE_PEOPLE}};

  const std::vector<std::uint64_t> fresh_before = fresh_digests(before);
  // One thread draws them all in turn, the knowledge changing on the way.
  std::vector<std::uint64_t> warm;
  std::thread t([&] {
    for (const Frame& f : before) warm.push_back(frame_digest(request(f.hidden), viewport(f.zoom)));
    change_knowledge();
    for (const Frame& f : after) warm.push_back(frame_digest(request(f.hidden), viewport(f.zoom)));
  });
  t.join();
  const std::vector<std::uint64_t> fresh_after = fresh_digests(after);

  ASSERT_EQ(warm.size(), before.size() + after.size());
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(warm[i], fresh_before[i]) << "frame " << i << ": zoom " << before[i].zoom << ", hidden signs "
                                        << int{before[i].hidden};
  for (std::size_t i = 0; i < after.size(); ++i)
    EXPECT_EQ(warm[before.size() + i], fresh_after[i])
        << "changed knowledge: zoom " << after[i].zoom << ", hidden signs " << int{after[i].hidden};
}

}  // namespace
}  // namespace dm::client
