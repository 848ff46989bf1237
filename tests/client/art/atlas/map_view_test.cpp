// The map view and its memo: the frame alone, replay against a fresh
// drawing, what re-records, the two slots and eviction, bounded ranges.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <map>

#include "atlas_fixture.hpp"
#include "client/art/atlas/memo.hpp"
#include "shapes/clip.hpp"
#include "shapes/frame.hpp"
#include "shapes/recording.hpp"

namespace dm::client {
namespace {

using testing::fixture_creatures;
using testing::fixture_knowledge;
using testing::record;
using testing::triangles_of;

// Requests point at the fixture's knowledge, so a touch made later in a test also reaches a
// request built before it.
struct MapViewTest : ::testing::Test {
  testing::FixtureKnowledge knowledge = fixture_knowledge();
  std::vector<game::MonsterDef> creatures = fixture_creatures();

  MapViewRequest request(MemoSlot slot = MemoSlot::MapPanel) const {
    MapViewRequest r;
    r.creatures = creatures;
    r.knowledge = &knowledge;
    r.seed = 77;
    r.memo_slot = slot;
    return r;
  }
  // At zoom 4 the 600 by 400 rectangle shows 150 by 100 tiles around the centre.
  static MapViewport viewport(float zoom, float cx = 128, float cy = 128) {
    return {{20, 30, 600, 400}, cx, cy, zoom};
  }
};

// The meshes of one layer pointer per cell key, to tell a re-recording.
std::map<std::uint64_t, const void*> recorded_storage(MemoSlot slot) {
  std::map<std::uint64_t, const void*> out;
  // The first layer that holds meshes stands for its cell. A cell without one gets no key, so
  // callers check contains before they use at, which throws on a missing key. Equal pointers in
  // two snapshots mean the cell kept its recording.
  for (const auto& [key, entry] : map_memo_slot(slot).entries)
    for (const MapLayerSlot& layer : entry.layers)
      if (const auto* m = std::get_if<MapLayerMeshes>(&layer)) {
        out[key] = (*m)->data();
        break;
      }
  return out;
}

// Knowledge without cells, drawn at a good zoom, gives the reference frame. Full knowledge at each
// unusable zoom must then give as many vertices at the same x.
TEST_F(MapViewTest, NothingKnownOrNoUsableZoomDrawsTheFrameOnly) {
  testing::FixtureKnowledge empty;
  MapViewRequest r = request();
  r.knowledge = &empty;
  const auto frame = triangles_of(record([&] { draw_map_view(r, viewport(4)); }));
  ASSERT_FALSE(frame.empty());
  // NaN compares false with everything, so a plain "zoom <= 0" would let it through; infinity
  // passes such a test as well.
  const float zooms[] = {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
  for (float zoom : zooms) {
    const auto drawn = triangles_of(record([&] { draw_map_view(request(), viewport(zoom)); }));
    ASSERT_EQ(drawn.size(), frame.size()) << zoom;
    for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(drawn[i].x, frame[i].x) << zoom;
  }
}

// At zoom 1e-6 the view spans 6e8 by 4e8 tiles, some 9e14 cells of 16 tiles, so a loop over the
// view instead of the known cells would never end in the time allowed.
TEST_F(MapViewTest, ANearZeroZoomStaysBoundedToTheMap) {
  const auto start = std::chrono::steady_clock::now();
  const auto drawn = triangles_of(record([&] { draw_map_view(request(), viewport(1e-6f)); }));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  for (const auto& v : drawn) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
  // A huge centre is no number of cells either.
  const auto far = triangles_of(record([&] { draw_map_view(request(), viewport(1e-3f, 3e9f, -3e9f)); }));
  // 3e9 does not fit a signed 32-bit tile number. Half the view is 300 000 tiles here, far too
  // little to reach back to the known cells, yet the frame must still be drawn.
  EXPECT_FALSE(far.empty());
}

// Compares want with the stretch of got that starts at from. The length is asserted first because
// the loop indexes got without a check. Positions may differ by 0.02, colours not at all. A failed
// ASSERT leaves only this helper, so the caller goes on to its next stretch.
void expect_near(const std::vector<testing::FlatVertex>& got, std::size_t from,
                 const std::vector<testing::FlatVertex>& want, const char* what) {
  ASSERT_GE(got.size(), from + want.size()) << what;
  for (std::size_t i = 0; i < want.size(); ++i) {
    const auto& g = got[from + i];
    const auto& w = want[i];
    ASSERT_NEAR(g.x, w.x, 0.02f) << what << " " << i;
    ASSERT_NEAR(g.y, w.y, 0.02f) << what << " " << i;
    ASSERT_TRUE(g.r == w.r && g.g == w.g && g.b == w.b && g.a == w.a) << what << " " << i;
  }
}

TEST_F(MapViewTest, AReplayedFrameDrawsWhatAFreshDrawingDraws) {
  for (float zoom : {2.0f, 6.0f}) {
    const MapViewRequest r = request();
    const MapViewport v = viewport(zoom, 131.5f, 119.25f);
    draw_map_view(r, v);  // records every cell
    const auto replayed = triangles_of(record([&] { draw_map_view(r, v); }));
    // Zoom 0 draws the parchment and the compass without any cell, which gives the parts of the
    // replay that the memo does not hold.
    const auto frame = triangles_of(record([&] { draw_map_view(r, {v.rect, v.centre_x, v.centre_y, 0.0f}); }));

    // The same cells (those within 8 tiles of the view) drawn one by one
    // into the real viewport without the memo, in the view's order: rows
    // from the top, grouped by sector.
    MapCells cells;
    // Half the view in tiles, plus 2. At zoom 6 that is 600 / 12 + 2 = 52, so x0 = floor(79.5) =
    // 79 and x1 = ceil(183.5) = 184, with x1 exclusive.
    const float hx = v.rect.w / (2 * zoom) + 2;
    const float hy = v.rect.h / (2 * zoom) + 2;
    const auto x0 = static_cast<std::int64_t>(std::floor(v.centre_x - hx));
    const auto x1 = static_cast<std::int64_t>(std::ceil(v.centre_x + hx));
    const auto y0 = static_cast<std::int64_t>(std::floor(v.centre_y - hy));
    const auto y1 = static_cast<std::int64_t>(std::ceil(v.centre_y + hy));
    // Tiles become cells of 16, with two cells more on each side. The division truncates towards
    // zero: at zoom 2 x0 is -21 and gives -1, where the tile lies in cell -2. The margin makes up
    // for that, as gathering starts at -3.
    cells.gather(r, x0 / 16 - 2, (x1 - 1) / 16 + 2, y0 / 16 - 2, (y1 - 1) / 16 + 2);
    std::vector<const MapCell*> kept;
    // Keeps a cell when its 16 tiles overlap the range widened by 8. At zoom 6 the columns run
    // from 4, as 16 * 4 + 16 = 80 is more than 71, to 11, as 176 is less than 192. A null cell is
    // ruled out before its state is read.
    for (std::int32_t cy = cells.cy0(); cy <= cells.cy1(); ++cy)
      for (std::int32_t cx = cells.cx0(); cx <= cells.cx1(); ++cx)
        if (const MapCell* c = cells.at(cx, cy);
            c && c->state != CellState::Absent && 16 * cx < x1 + 8 && 16 * cx + 16 > x0 - 8 && 16 * cy < y1 + 8 &&
            16 * cy + 16 > y0 - 8)
          kept.push_back(c);
    // Sectors in the order their first kept cell turns up, which is the order the view groups them
    // in. Another order would give the same triangles at other indices and fail the comparison.
    std::vector<game::SectorKey> order;
    for (const MapCell* c : kept)
      if (std::find(order.begin(), order.end(), c->sector) == order.end()) order.push_back(c->sector);
    MapSamples samples;
    // Draws the layers from..to, both included, with the layer as the outermost loop: a layer is
    // finished for all sectors before the next one starts, as overlapping ink needs.
    auto layers = [&](MapLayer from, MapLayer to) {
      return triangles_of(record([&] {
        for (MapLayer l = from; l <= to; ++l)
          for (const game::SectorKey& s : order)
            for (const MapCell* c : kept)
              if (c->sector == s) {
                // One samples object serves all the cells, so it has to be pointed at the cell
                // before each layer is drawn.
                samples.reset(c->cx, c->cy);
                draw_map_layer(l, MapDraw{cells, r, v, samples, c->cx, c->cy});
              }
      }));
    };
    // The compass lies between layers 5 and 6, hence two recordings.
    const auto below = layers(0, 5);
    const auto above = layers(6, 10);
    ASSERT_FALSE(below.empty());
    ASSERT_FALSE(above.empty());
    // Equal totals show that the replay adds and drops nothing; the stretches compared below then
    // cover it from end to end.
    ASSERT_EQ(replayed.size(), frame.size() + below.size() + above.size()) << zoom;

    // The parchment, the cells below the compass, the compass, the rest.
    std::size_t parchment = 0;
    // The parchment's length is found as the run of vertices that the replay and the bare frame
    // share exactly. It stops where the first cell takes the place of the compass.
    while (parchment < frame.size() && replayed[parchment].x == frame[parchment].x &&
           replayed[parchment].y == frame[parchment].y)
      ++parchment;
    expect_near(replayed, parchment, below, "below the compass");
    const std::vector<testing::FlatVertex> compass(frame.begin() + static_cast<std::ptrdiff_t>(parchment), frame.end());
    expect_near(replayed, parchment + below.size(), compass, "compass");
    expect_near(replayed, frame.size() + below.size(), above, "above the compass");
  }
}

// Follows the recordings by their storage through a pan, the smallest possible change of zoom and
// new knowledge of a single cell.
TEST_F(MapViewTest, ChangingTheZoomReRecordsEveryCellAndPanningDoesNot) {
  const MapViewRequest r = request();
  draw_map_view(r, viewport(4));
  const auto before = recorded_storage(MemoSlot::MapPanel);
  ASSERT_GT(before.size(), 10u);

  draw_map_view(r, viewport(4, 131, 126));  // panned a few tiles
  const auto panned = recorded_storage(MemoSlot::MapPanel);
  for (const auto& [key, storage] : before) {
    ASSERT_TRUE(panned.contains(key));
    EXPECT_EQ(panned.at(key), storage);
  }

  // The next float above 4 is already another zoom: meshes kept for 4 must not be reused for it,
  // however close.
  draw_map_view(r, viewport(std::nextafter(4.0f, 5.0f), 131, 126));
  const auto zoomed = recorded_storage(MemoSlot::MapPanel);
  for (const auto& [key, storage] : panned) {
    if (zoomed.contains(key)) {
      EXPECT_NE(zoomed.at(key), storage);
    }
  }

  // New knowledge of a cell re-records it and its neighbours only.
  draw_map_view(r, viewport(std::nextafter(4.0f, 5.0f), 131, 126));
  // Taken after a second draw at the same zoom and centre, so a difference from here on can only
  // come from the touch.
  const auto settled = recorded_storage(MemoSlot::MapPanel);
  knowledge.touch({0, 2, 1}, 5);
  draw_map_view(r, viewport(std::nextafter(4.0f, 5.0f), 131, 126));
  const auto after = recorded_storage(MemoSlot::MapPanel);
  const std::uint64_t touched = map_cell_key({0, 2, 1}, 5);
  const std::uint64_t neighbour = map_cell_key({0, 2, 1}, 6);
  // Cell 3, which must not count as a neighbour of cell 5.
  const std::uint64_t distant = map_cell_key({0, 2, 1}, 15 - 12);
  ASSERT_TRUE(settled.contains(touched) && settled.contains(neighbour) && settled.contains(distant));
  EXPECT_NE(after.at(touched), settled.at(touched));
  EXPECT_NE(after.at(neighbour), settled.at(neighbour));
  EXPECT_EQ(after.at(distant), settled.at(distant));
}

TEST_F(MapViewTest, TheSheetsSlotLeavesThePanelsEntriesAloneAndUnusedEntriesExpire) {
  draw_map_view(request(MemoSlot::MapPanel), viewport(4));
  const auto panel = recorded_storage(MemoSlot::MapPanel);
  ASSERT_FALSE(panel.empty());
  MapViewRequest sheet = request(MemoSlot::CommissionSheet);
  sheet.seed = SHEET_MAP_SEED;
  // 130 draws are more than the 120 unused frames after which an entry goes. The panel's entries
  // survive them, so draws into one slot must not age the other.
  for (int i = 0; i < 130; ++i) draw_map_view(sheet, viewport(6.5f, 100, 150));
  EXPECT_FALSE(map_memo_slot(MemoSlot::CommissionSheet).entries.empty());
  EXPECT_EQ(recorded_storage(MemoSlot::MapPanel), panel);

  // Looking away from every known cell: entries last used 119 frames ago
  // stay, at 120 they go.
  for (int i = 0; i < 119; ++i) draw_map_view(request(MemoSlot::MapPanel), viewport(4, 3000, 3000));
  // Compares the pointers as well as the keys, so the entries must have stayed without being
  // recorded again.
  EXPECT_EQ(recorded_storage(MemoSlot::MapPanel), panel);
  draw_map_view(request(MemoSlot::MapPanel), viewport(4, 3000, 3000));
  EXPECT_TRUE(map_memo_slot(MemoSlot::MapPanel).entries.empty());
}

TEST_F(MapViewTest, EverySweptFrameIsDeterministicFiniteAndClipped) {
  // Screen size and scale come before clip_to_pixels, and both match its arguments; otherwise the
  // expected clip and the one the map pushes could differ.
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  const MapViewport v0 = viewport(1);
  const shapes::ListClip inside = shapes::clip_to_pixels(v0.rect, 1, 1280, 720);
  for (int zoom = 1; zoom <= 8; ++zoom) {
    // Sets one more low bit each time: 0, 1, 3, 7, 15, 31, 63, 127. The next value, 255, still
    // fits the byte and ends the loop.
    for (std::uint8_t hidden = 0; hidden < 128; hidden = static_cast<std::uint8_t>(hidden * 2 + 1)) {
      MapViewRequest r = request();
      r.hidden_signs = hidden;
      r.search = MapSearch{"Cow", 0.0};
      const MapViewport v = viewport(static_cast<float>(zoom), 120, 125);
      const auto first = triangles_of(record([&] { draw_map_view(r, v); }));
      // The same request again, which the memo can now replay; it must land within 1e-3 of the
      // first drawing.
      const auto again = triangles_of(record([&] { draw_map_view(r, v); }));
      ASSERT_EQ(first.size(), again.size()) << zoom << " " << int(hidden);
      for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_TRUE(std::isfinite(first[i].x) && std::isfinite(first[i].y));
        ASSERT_NEAR(first[i].x, again[i].x, 1e-3f);
        ASSERT_NEAR(first[i].y, again[i].y, 1e-3f);
      }
      // Into the list: every batch of the map carries the viewport's clip,
      // and the caller's clip is back afterwards.
      shapes::ShapeList& list = shapes::shape_list();
      shapes::clear_shape_list(list);
      // Starts without a clip, so that tag 0 at the end shows the map took its own clip off again.
      shapes::set_clip_rect({});
      draw_map_view(r, v);
      ASSERT_FALSE(list.commands.empty());
      for (const shapes::DrawCommand& c : list.commands) {
        ASSERT_EQ(c.tag, shapes::TAG_DRAW_BATCH_CLIPPED);
        EXPECT_EQ(c.batch.clip_x, inside.x);
        EXPECT_EQ(c.batch.clip_w, inside.w);
        EXPECT_EQ(c.batch.clip_h, inside.h);
      }
      for (const shapes::ShapeVertex& vx : list.vertices) ASSERT_TRUE(std::isfinite(vx.x) && std::isfinite(vx.y));
      EXPECT_EQ(shapes::clip_rect_slot().tag, 0u);
    }
  }
}

}  // namespace
}  // namespace dm::client
