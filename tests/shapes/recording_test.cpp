/*
 * Checks that shapes drawn into a recording match the same shapes drawn straight to the list,
 * mostly down to the bytes. Swapping a recording in sends later drawing to it, and swapping the
 * earlier value back returns the collected meshes; nested recordings lean on that order. Recorded
 * meshes are replayed at an offset, to the list or into another recording, and compared with
 * direct drawing. Further tests cover sinks, which take pieces in place of the recording, meshes
 * kept in pools, and meshes_equal itself. The recording, transform and sink slots are shared
 * state, so the tests leave them empty.
 */
#include "shapes/recording.hpp"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "drawing_fixture.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::shapes {
namespace {

using testing::DrawingTest;
using testing::WHITE;

// Three indices to the same vertex make a triangle without area: enough for the mesh to count in a
// replay, where one without indices is skipped, and easy to find in the output.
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
  // The earlier recording goes back into the slot afterwards, so this can run inside another one.
  // Dereferencing the result needs the recording to be still open, so draw has to leave the slot
  // as it found it.
  ShapeRecording previous = swap_recording(std::vector<ShapeMesh>{});
  draw();
  return *swap_recording(std::move(previous));
}

TEST_F(DrawingTest, ReplayAtAnOffsetAppendsOneTransformAndRestoresIt) {
  const std::vector<ShapeMesh> meshes{one_vertex_mesh(1, 1), one_vertex_mesh(2, 2)};
  fill_rect(0, 0, 1, 1, WHITE);
  draw_meshes_at(meshes, 5, 7);
  // Entry 0 was there before; the replay adds one entry for the whole call, not one per mesh.
  ASSERT_EQ(list().transforms.size(), 2u);
  EXPECT_EQ(list().transforms[1], Matrix4::translation(5, 7, 0));
  EXPECT_EQ(list().transform, 0u);
  ASSERT_EQ(list().commands.size(), 2u);
  // A command carries one transform, so the replay cannot join the rect's command. Both meshes
  // share the new one: 2 * 3 = 6 indices.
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
  // The replay offset applies first and the outer transform after it, scale before shift: (1 + 5)
  // * 2 + 10 = 22 and (1 + 7) * 2 + 0 = 16. Without an outer transform the point is just (6, 8).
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
    // Inside a recording the offset goes into the recorded positions, so the list keeps the single
    // transform it started with and gets no vertices.
    EXPECT_EQ(list().transforms.size(), 1u);
    EXPECT_TRUE(list().vertices.empty());
  }
  // The slot is shared state, and the last case left it filled.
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
  // Shows that meshes_equal can tell shifted meshes from unshifted ones, so the check above does
  // not pass for free.
  EXPECT_FALSE(meshes_equal(replayed, recorded));

  // Replayed on the list, its vertices and indices are the recording's.
  draw_meshes_at(recorded, 30, -4);
  std::size_t vertices = 0;
  for (const ShapeMesh& m : recorded) vertices += m.vertices.size();
  EXPECT_EQ(list().vertices.size(), vertices);
}

constexpr Colour TINT{0.8f, 0.4f, 0.2f, 0.6f};
constexpr float QUIET_NAN = std::numeric_limits<float>::quiet_NaN();

// Bit for bit, so NaNs and signed zeros count too.
bool same_vertex(const ShapeVertex& a, const ShapeVertex& b) {
  return std::bit_cast<std::array<std::uint8_t, sizeof(ShapeVertex)>>(a) ==
         std::bit_cast<std::array<std::uint8_t, sizeof(ShapeVertex)>>(b);
}

// Primitives write straight into the list when nothing records; behind a
// rect already in the list, every field and every index must be what the
// recorded meshes give when pushed in turn.
TEST_F(DrawingTest, EveryPrimitiveDrawsOnTheListWhatItRecords) {
  struct Case {
    const char* name;
    void (*draw)();
  };
  static const Case cases[] = {
      {"triangle", [] { fill_triangle(1, 2, 9, 3, 4, 8, TINT); }},
      {"rect", [] { fill_rect(3, 4, 20, 7, TINT); }},
      {"quad", [] { fill_quad({0, 0}, {5, 1}, {6, 6}, {1, 5}, TINT); }},
      {"line", [] { draw_line(2, 3, 30, 17, 3, TINT); }},
      {"polygon", [] { fill_regular_polygon(10, 10, 7, 5, TINT); }},
      {"small, middle and large circles",
       [] {
         fill_circle(10, 10, 3, TINT);
         fill_circle(10, 10, 8, TINT);
         fill_circle(10, 10, 30, TINT);
       }},
      {"ellipse", [] { fill_ellipse(10, 12, 9, 4, TINT); }},
      {"ring", [] { fill_ring(20, 20, 5, 9, TINT); }},
      {"rounded rect", [] { fill_rounded_rect({4, 6, 40, 22}, 6, TINT); }},
      {"polyline, fan and band",
       [] {
         const Point p[] = {{0, 0}, {10, 4}, {20, 0}, {25, 9}};
         const Point q[] = {{0, 5}, {10, 9}, {20, 5}};
         stroke_polyline(p, 3, TINT);
         fill_polygon_fan(5, 5, p, TINT);
         fill_band(p, q, TINT);
       }},
      {"outlines",
       [] {
         draw_circle_outline(10, 10, 6, 2, TINT);
         draw_rect_outline(2, 3, 30, 12, 2, TINT);
         draw_ellipse_outline(10, 10, 8, 4, 1.5f, TINT);
       }},
      // Repeated corners (edges too short for a line), a NaN corner and a
      // disc for each of the three side counts.
      {"closed polylines",
       [] {
         // 9.0000001f rounds to 9.0f, because floats near 9 are about 1e-6 apart, so the fifth and
         // sixth corners are equal just like the second and third.
         const Point p[] = {{0, 0}, {10, 4}, {10, 4}, {20, 0}, {25, 9}, {25, 9.0000001f}, {3, 7}};
         stroke_closed_polyline(p, 2, TINT);
         stroke_closed_polyline(p, 9, TINT);
         stroke_closed_polyline(p, 30, TINT);
         const Point odd[] = {{1, 1}, {QUIET_NAN, 2}, {4, 4}};
         stroke_closed_polyline(odd, 2, TINT);
         const Point one[] = {{5, 5}};
         stroke_closed_polyline(one, 2, TINT);
       }},
      // Longer than one u16 mesh holds, so the recording splits it.
      {"long closed polyline",
       [] {
         // 6000 corners at 4 + 10 vertices each come to 84000, over the 65536 that u16 indices
         // reach.
         std::vector<Point> p(6000);
         for (std::size_t i = 0; i < p.size(); ++i) p[i] = {static_cast<float>(i % 7), static_cast<float>(i / 3)};
         stroke_closed_polyline(p, 2, TINT);
       }},
      // Each disc size, and a segment too short for its line.
      {"lines with discs",
       [] {
         draw_line_with_discs(2, 3, 30, 17, 2, TINT);
         draw_line_with_discs(2, 3, 30, 17, 9, TINT);
         draw_line_with_discs(2, 3, 30, 17, 30, TINT);
         draw_line_with_discs(5, 5, 5, 5, 3, TINT);
       }},
      {"separate triangles",
       [] {
         const Point p[] = {{0, 0}, {10, 4}, {20, 0}, {25, 9}, {QUIET_NAN, 1}};
         // Triangles pick points by index, so they may share points, repeat one, use a NaN one or
         // appear twice. Whatever happens to such a triangle has to happen on both paths.
         const std::array<std::size_t, 3> t[] = {{0, 1, 2}, {2, 3, 0}, {4, 4, 1}, {0, 1, 2}};
         fill_triangles(p, t, TINT);
         std::vector<std::array<std::size_t, 3>> many(30000, {1, 3, 2});
         fill_triangles(p, many, TINT);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_shape_list(list());
    fill_rect(0, 0, 1, 1, WHITE);
    c.draw();
    // Copies, because the list is cleared and filled a second time below.
    const std::vector<ShapeVertex> direct_vertices(list().vertices.begin(), list().vertices.end());
    const std::vector<std::uint32_t> direct_indices(list().indices.begin(), list().indices.end());
    ASSERT_EQ(list().commands.size(), 1u);
    EXPECT_EQ(list().commands[0].batch.end, direct_indices.size());

    const std::vector<ShapeMesh> recorded = record(c.draw);
    clear_shape_list(list());
    fill_rect(0, 0, 1, 1, WHITE);
    for (const ShapeMesh& m : recorded) push_mesh(m);
    ASSERT_EQ(list().vertices.size(), direct_vertices.size());
    for (std::size_t i = 0; i < direct_vertices.size(); ++i) {
      ASSERT_TRUE(same_vertex(list().vertices[i], direct_vertices[i])) << "vertex " << i;
    }
    EXPECT_EQ(list().indices, direct_indices);
  }
}

// A fresh list grows from no storage through many moves to larger storage
// and past what one u16 mesh holds, in small operations and in long ones
// that the recording splits at the mesh limit. Its bytes must be the
// recorded meshes', concatenated here without the list.
TEST_F(DrawingTest, AGrowingListHoldsTheRecordedBytesAcrossEveryMove) {
  const auto draw = [] {
    for (int i = 0; i < 3000; ++i) {
      const auto x = static_cast<float>(i % 50);
      const auto y = static_cast<float>(i / 50);
      const Colour c{0.1f * static_cast<float>(i % 7), 0.5f, QUIET_NAN, 1};
      fill_rect(x, y, 3, 2, c);
      fill_circle(x, y, static_cast<float>(1 + i % 20), TINT);
      draw_rect_outline(x, y, 6, 4, 1.5f, c);
      draw_line(x, y, x + 7, y + 1, 2, TINT);
      fill_triangle(x, y, x + 2, y, x, -y, c);
    }
    std::vector<Point> line(40000);
    for (std::size_t i = 0; i < line.size(); ++i) line[i] = {static_cast<float>(i), static_cast<float>(i % 3)};
    stroke_polyline(line, 2, TINT);
    fill_polygon_fan(0, -1, line, TINT);
  };
  std::vector<ShapeVertex> vertices;
  std::vector<std::uint32_t> indices;
  for (const ShapeMesh& m : record(draw)) {
    // Indices start again at 0 in each mesh, so they are moved up by the number of vertices
    // gathered before it.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), m.vertices.begin(), m.vertices.end());
    for (std::uint16_t i : m.indices) indices.push_back(base + i);
  }
  // Guards the size of the sample: the polyline's 80000 vertices and the fan's 120000 carry it
  // most of the way past 4 * 65536 = 262144.
  ASSERT_GT(vertices.size(), 4 * std::size_t{65536});

  // The current list is new after the spare has been taken too.
  take_shape_list();
  take_shape_list();
  // Without this check the test could run on storage kept from earlier drawing and not see the
  // list grow from nothing.
  ASSERT_EQ(list().vertices.capacity(), 0u);
  draw();
  ASSERT_EQ(list().vertices.size(), vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    ASSERT_TRUE(same_vertex(list().vertices[i], vertices[i])) << "vertex " << i;
  }
  EXPECT_EQ(list().indices, indices);
  // Only the recording has to split; on the list, with its 32-bit indices, the whole drawing stays
  // one command.
  ASSERT_EQ(list().commands.size(), 1u);
  EXPECT_EQ(list().commands[0].batch.end, indices.size());
}

TEST_F(DrawingTest, NestedRecordingsKeepTheirOwnMeshes) {
  // Each swap returns what was in the slot before, so inner_prev below holds the outer recording
  // with its rect. Putting the values back in reverse order ends both.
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
  // A disc of radius 1 has 8 sides: the centre, 8 rim points and the closing one make 10. Had the
  // mesh without indices been kept, inner would hold two entries.
  EXPECT_EQ(inner[0].vertices.size(), 10u);
  ASSERT_EQ(outer.size(), 1u);
  EXPECT_EQ(outer[0].vertices.size(), 4u);
  EXPECT_FALSE(recording_slot().has_value());
}

// Some drawing, part of it under a record transform.
void draw_sample_moved() {
  draw_sample();
  // A scale other than 1 changes sizes as well as positions, so a sink that received points before
  // the transform was applied would show a difference.
  record_transform_slot() = RecordTransform{3.5f, -2.25f, 0.5f};
  fill_circle(1, 2, 3, WHITE);
  draw_line(0.1f, 0.3f, 7, 1, 1.5f, WHITE);
  record_transform_slot().reset();
}

// A failed ASSERT leaves only this function, and the caller carries on. The size check has to come
// before memcmp, which reads that many bytes from both sides.
void expect_same_pieces(const std::vector<ShapeMesh>& got, const std::vector<ShapeMesh>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t m = 0; m < got.size(); ++m) {
    ASSERT_EQ(got[m].vertices.size(), want[m].vertices.size()) << "piece " << m;
    EXPECT_EQ(std::memcmp(got[m].vertices.data(), want[m].vertices.data(), got[m].vertices.size() * sizeof(ShapeVertex)),
              0)
        << "piece " << m;
    EXPECT_EQ(got[m].indices, want[m].indices) << "piece " << m;
  }
}

// out is the untyped pointer stored in RecordSink next to this function; the cast is right only
// while both sides agree that it is a vector of meshes. The spans are copied, so the taken meshes
// do not depend on how long they stay valid.
void take_into(void* out, std::span<const ShapeVertex> vertices, std::span<const std::uint16_t> indices) {
  ShapeMesh m;
  m.vertices.assign(vertices.begin(), vertices.end());
  m.indices.assign(indices.begin(), indices.end());
  static_cast<std::vector<ShapeMesh>*>(out)->push_back(std::move(m));
}

TEST_F(DrawingTest, ASinkTakesWhatTheRecordingWouldHoldUntilTheRecordingIsSwapped) {
  const std::vector<ShapeMesh> want = record(draw_sample_moved);
  ASSERT_GT(want.size(), 3u);

  std::vector<ShapeMesh> taken;
  ShapeRecording previous = swap_recording(std::vector<ShapeMesh>{});
  // Set after the swap, because swapping a recording clears the sink. The recording stays open but
  // receives nothing while the sink is there.
  record_sink_slot() = RecordSink{&take_into, &taken};
  draw_sample_moved();
  EXPECT_TRUE(recording_slot()->empty());
  expect_same_pieces(taken, want);

  // A recording inside keeps its own pieces, and after it the outer one
  // holds its pieces again until the sink is set anew.
  taken.clear();
  fill_rect(0, 0, 1, 1, WHITE);
  ShapeRecording inner_previous = swap_recording(std::vector<ShapeMesh>{});
  EXPECT_FALSE(record_sink_slot().has_value());
  fill_circle(0, 0, 1, WHITE);
  const std::vector<ShapeMesh> inner = *swap_recording(std::move(inner_previous));
  // Putting the outer recording back was a swap as well, so the sink is gone and this rect lands
  // in outer. Its x of 2 tells it from the rect the sink took.
  fill_rect(2, 2, 1, 1, WHITE);
  const std::vector<ShapeMesh> outer = *swap_recording(std::move(previous));
  EXPECT_EQ(taken.size(), 1u);
  EXPECT_EQ(inner.size(), 1u);
  ASSERT_EQ(outer.size(), 1u);
  EXPECT_EQ(outer[0].vertices[0].x, 2.0f);
  EXPECT_FALSE(record_sink_slot().has_value());
}

TEST_F(DrawingTest, TexturedQuadsMakeARecordingIncomplete) {
  textured_quad_seen() = false;
  ShapeRecording previous = swap_recording(std::vector<ShapeMesh>{});
  fill_rect(0, 0, 1, 1, WHITE);
  // The quad goes neither into the recording nor to the list; the flag is the only sign here that
  // the recording lacks something.
  draw_textured_quad(3, {});
  std::vector<ShapeMesh> got = *swap_recording(std::move(previous));
  EXPECT_TRUE(textured_quad_seen());
  EXPECT_EQ(got.size(), 1u);
  EXPECT_TRUE(list().commands.empty());
}

// Everything a replay leaves in the list, as bytes, so NaNs compare too.
struct ListBytes {
  std::vector<std::array<std::uint8_t, sizeof(ShapeVertex)>> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<std::array<std::uint32_t, 16>> transforms;
  std::vector<std::array<std::uint8_t, sizeof(DrawCommand)>> commands;
  std::uint32_t transform = 0;
  friend bool operator==(const ListBytes&, const ListBytes&) = default;
};

ListBytes list_bytes(const ShapeList& l) {
  ListBytes out;
  for (const ShapeVertex& v : l.vertices) {
    out.vertices.push_back(std::bit_cast<std::array<std::uint8_t, sizeof(ShapeVertex)>>(v));
  }
  out.indices.assign(l.indices.begin(), l.indices.end());
  for (const Matrix4& m : l.transforms) out.transforms.push_back(std::bit_cast<std::array<std::uint32_t, 16>>(m.m));
  for (const DrawCommand& c : l.commands) {
    // Field by field: the union's padding is not part of what is drawn.
    std::array<std::uint8_t, sizeof(DrawCommand)> b{};
    // Ten 32-bit values go to the front of a zeroed array, so the bytes behind them are the same
    // for each command. Every command is read as a batch.
    const std::uint32_t fields[] = {c.tag, c.batch.clip_x, c.batch.clip_y, c.batch.clip_w, c.batch.clip_h,
                                    c.batch.first, c.batch.end, c.batch.texture, c.batch.transform,
                                    static_cast<std::uint32_t>(c.batch.blend)};
    std::memcpy(b.data(), fields, sizeof(fields));
    out.commands.push_back(b);
  }
  out.transform = l.transform;
  return out;
}

// Pooled meshes replay exactly as the same meshes held apart: on the list
// under each kind of offset and outer transform, and inside a recording.
TEST_F(DrawingTest, PooledMeshesReplayAsTheMeshesTheyHold) {
  std::vector<ShapeMesh> apart{one_vertex_mesh(1, 1), {}, one_vertex_mesh(QUIET_NAN, -0.0f)};
  apart[1].vertices = {{2, 3, 0.5f, 0.25f, 1, 9, 8, 7, 6}, {-0.0f, QUIET_NAN, 0, 0, 0, 1, 1, 1, 1}};  // no indices
  apart.push_back(record(draw_sample).front());
  std::vector<ShapeVertex> vertex_pool{{7, 7, 7, 7, 7, 7, 7, 7, 7}};  // a run before the first mesh
  std::vector<std::uint16_t> index_pool{5, 5};
  std::vector<PooledMesh> pooled;
  for (const ShapeMesh& m : apart) {
    // The offsets are read before the inserts, so they name the place this mesh is about to take.
    // With one vertex and two indices ahead of it, the first entry is {1, 1, 2, 3}; a replay that
    // ignored the offsets would pick up the filler instead.
    pooled.push_back({vertex_pool.size(), m.vertices.size(), index_pool.size(), m.indices.size()});
    vertex_pool.insert(vertex_pool.end(), m.vertices.begin(), m.vertices.end());
    index_pool.insert(index_pool.end(), m.indices.begin(), m.indices.end());
  }
  constexpr float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    float x, y;
    bool scaled_outer;  // replayed under a transform that is not the identity
    bool recording;
  };
  const Case cases[] = {
      {"at an offset", 30, -4, false, false},
      {"at negative zero", -0.0f, -0.0f, false, false},
      {"at NaN", QUIET_NAN, 2, false, false},
      {"at infinity", inf, -inf, false, false},
      {"under an outer transform", 30, QUIET_NAN, true, false},
      {"into a recording", 30, -4, false, true},
      {"into a recording at NaN", QUIET_NAN, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both runs start from the same state: a cleared list, one rect and the outer transform if the
    // case has one. Only the source of the meshes differs, so a mismatch points to the pooled
    // path.
    const auto draw = [&](bool from_pools) {
      clear_shape_list(list());
      fill_rect(0, 0, 1, 1, WHITE);
      if (c.scaled_outer) {
        list().transforms.push_back(Matrix4::scaling(2, 3, 1));
        list().transform = 1;
      }
      ShapeRecording previous;
      if (c.recording) previous = swap_recording(std::vector<ShapeMesh>{});
      if (from_pools) {
        draw_pooled_meshes_at(vertex_pool, index_pool, pooled, c.x, c.y);
      } else {
        draw_meshes_at(apart, c.x, c.y);
      }
      std::vector<ShapeMesh> recorded;
      // The recording has to be closed before the next run, or that run's rect would go into it
      // instead of onto the list.
      if (c.recording) recorded = *swap_recording(std::move(previous));
      return std::pair{list_bytes(list()), recorded};
    };
    const auto [apart_list, apart_recorded] = draw(false);
    const auto [pooled_list, pooled_recorded] = draw(true);
    EXPECT_EQ(pooled_list, apart_list);
    // Behind the rect, only the meshes with indices put their vertices in.
    EXPECT_EQ(apart_list.vertices.size(), c.recording ? 4u : 4u + 1u + 1u + apart[3].vertices.size());
    ASSERT_EQ(pooled_recorded.size(), apart_recorded.size());
    for (std::size_t m = 0; m < apart_recorded.size(); ++m) {
      ASSERT_EQ(pooled_recorded[m].vertices.size(), apart_recorded[m].vertices.size());
      for (std::size_t v = 0; v < apart_recorded[m].vertices.size(); ++v) {
        EXPECT_TRUE(same_vertex(pooled_recorded[m].vertices[v], apart_recorded[m].vertices[v])) << m << " " << v;
      }
      EXPECT_EQ(pooled_recorded[m].indices, apart_recorded[m].indices);
    }
  }
  // Nothing to replay pushes no transform either.
  clear_shape_list(list());
  draw_pooled_meshes_at(vertex_pool, index_pool, {}, 1, 1);
  EXPECT_EQ(list().transforms.size(), 1u);
}

TEST(MeshesEqual, ComparesPositionsColoursAndIndicesAcrossMeshBoundaries) {
  ShapeMesh whole;
  whole.vertices = {{0, 0, 0, 0, 0, 1, 1, 1, 1}, {1, 0, 0, 0, 0, 1, 1, 1, 1}, {1, 1, 0, 0, 0, 1, 1, 1, 1}};
  whole.indices = {0, 1, 2, 2, 1, 0};
  ShapeMesh head, tail;
  // The head's index 2 lies past its own two vertices, and the tail keeps the numbering of the
  // whole: the comparison joins vertices and indices as they stand and does not shift indices per
  // mesh.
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
  // Depth and texture coordinates do not count. Positions do, down to the sign of zero: -0 equals
  // 0 as a float but makes a different mesh here. An extra vertex counts even though no index uses
  // it, and an empty recording does not equal a mesh.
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
