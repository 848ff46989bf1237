#include "client/art/world/art_cache.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include "shapes/prims.hpp"
#include "shapes/recording.hpp"
#include "shapes/references.hpp"
#include "shapes/list_compare.hpp"

namespace dm::client {
namespace {

constexpr shapes::Colour GREY{0.5f, 0.5f, 0.5f, 1};

// A picture that counts its drawings: a square at its tile, optionally
// moving or changing colour with the time, or drawing a textured quad.
struct Picture {
  enum class Kind { Still, Moving, Tinted, Text } kind = Kind::Still;
  mutable int drawn = 0;
  void operator()(const SceneView& v, float t) const {
    ++drawn;
    const float x = tile_left(v, 3) + (kind == Kind::Moving ? t : 0.0f);
    const shapes::Colour c{kind == Kind::Tinted ? t / 10.0f : 0.5f, 0.5f, 0.5f, 1};
    shapes::fill_rect(x, tile_top(v, 4), 10, 10, c);
    if (kind == Kind::Text) shapes::draw_textured_quad(7, {});
  }
};

class ArtCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    evict_art_cache(std::numeric_limits<float>::infinity());
    shapes::clear_shape_list(shapes::shape_list());
    view.offset_x = 100;
    view.offset_y = 50;
    view.tile_size = 48;
    view.level = 1;
  }
  void TearDown() override { evict_art_cache(std::numeric_limits<float>::infinity()); }

  void draw(const Picture& p, float time, std::optional<std::uint64_t> stamp = 9, std::uint32_t index = 0) {
    shapes::clear_shape_list(shapes::shape_list());
    draw_cached_art(StoneArtKey{game::Tile{3, 4, 1}, index}, stamp, view, time, p);
  }
  // The left edge of the last square in the list, with its transform.
  float last_drawn_left() const {
    const shapes::ShapeList& list = shapes::shape_list();
    const shapes::DrawBatch& batch = list.commands.back().batch;
    const shapes::Matrix4& m = list.transforms[batch.transform];
    return list.vertices[list.indices[batch.first]].x + m.m[12];
  }

  SceneView view;
};

TEST_F(ArtCacheTest, AStillPictureIsRecordedTwiceThenReplayedAtTheOffset) {
  const Picture still;
  draw(still, 1.0f);
  EXPECT_EQ(still.drawn, 2);
  EXPECT_EQ(last_drawn_left(), tile_left(view, 3));
  draw(still, 1.5f);
  EXPECT_EQ(still.drawn, 2);
  EXPECT_EQ(art_cache_size(), 1u);
  // Scrolling by the offset alone keeps the recording.
  view.offset_x = 340;
  draw(still, 1.6f);
  EXPECT_EQ(still.drawn, 2);
  EXPECT_EQ(last_drawn_left(), tile_left(view, 3));
}

TEST_F(ArtCacheTest, ZoomLevelAndStampChangesDropEveryEntry) {
  const Picture still;
  draw(still, 1.0f, 9, 0);
  draw(still, 1.0f, 9, 1);
  EXPECT_EQ(art_cache_size(), 2u);
  struct Change {
    const char* name;
    void (*apply)(SceneView&);
  };
  for (const Change& c : {Change{"tile size", [](SceneView& v) { v.tile_size = 24; }},
                          Change{"level", [](SceneView& v) { v.level = 2; }},
                          Change{"origin", [](SceneView& v) { v.origin_y = 1; }}}) {
    SCOPED_TRACE(c.name);
    c.apply(view);
    const int before = still.drawn;
    draw(still, 1.0f, 9, 0);
    EXPECT_EQ(still.drawn, before + 2);
    EXPECT_EQ(art_cache_size(), 1u);
  }
  const int before = still.drawn;
  draw(still, 1.0f, 10, 0);
  EXPECT_EQ(still.drawn, before + 2);
}

TEST_F(ArtCacheTest, PicturesThatCannotBeFrozenAreMarkedLive) {
  // Moving shapes, changing colours (the comparison takes colours too) and
  // text are each recorded once per key, then drawn live every frame.
  std::uint32_t index = 0;
  for (const Picture::Kind kind : {Picture::Kind::Moving, Picture::Kind::Tinted, Picture::Kind::Text}) {
    SCOPED_TRACE(static_cast<int>(kind));
    Picture p;
    p.kind = kind;
    ++index;
    draw(p, 1.0f, 9, index);
    EXPECT_EQ(p.drawn, 3);
    if (kind != Picture::Kind::Text) {
      EXPECT_EQ(last_drawn_left(), tile_left(view, 3) + (kind == Picture::Kind::Moving ? 1.0f : 0.0f));
    }
    draw(p, 1.25f, 9, index);
    EXPECT_EQ(p.drawn, 4);
  }
  EXPECT_EQ(art_cache_size(), 3u);
}

TEST_F(ArtCacheTest, RecordingKeepsTheFlagAndAnOuterRecording) {
  shapes::textured_quad_seen() = true;
  shapes::ShapeRecording outer_before = shapes::swap_recording(std::vector<shapes::ShapeMesh>{});
  const Picture still;
  draw(still, 1.0f);
  shapes::ShapeRecording outer = shapes::swap_recording(std::move(outer_before));
  EXPECT_TRUE(shapes::textured_quad_seen());
  shapes::textured_quad_seen() = false;
  ASSERT_TRUE(outer.has_value());
  ASSERT_EQ(outer->size(), 1u);  // the replay went into the outer recording, at the offset
  EXPECT_EQ(outer->front().vertices.front().x, tile_left(view, 3));
}

TEST_F(ArtCacheTest, WithoutAStampNothingIsRecordedOrKept) {
  const Picture still;
  draw(still, 1.0f, std::nullopt);
  draw(still, 1.0f, std::nullopt);
  EXPECT_EQ(still.drawn, 2);
  EXPECT_EQ(art_cache_size(), 0u);
}

TEST_F(ArtCacheTest, EntriesUnusedForTwoSecondsAreEvicted) {
  const Picture still;
  draw(still, 10.0f, 9, 0);
  draw(still, 10.01f, 9, 1);
  evict_art_cache(12.0f);
  EXPECT_EQ(art_cache_size(), 1u);
  draw(still, 12.0f, 9, 1);  // still recorded
  EXPECT_EQ(still.drawn, 4);
  evict_art_cache(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(art_cache_size(), 0u);
}

// Whatever order the times come in (a clock set back, a NaN, an infinity),
// each eviction drops exactly the entries last used 2 seconds or more ago.
TEST_F(ArtCacheTest, EvictionDropsWhatIsDueWhateverTheOrderOfTimes) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  struct Step {
    float time;
    int use = -1;  // the picture drawn at that time, or -1 to evict then
    std::size_t left = 0;  // entries after an eviction
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"in order", {{5, 0}, {10, 1}, {7.5f, -1, 1}, {11.99f, -1, 1}, {12, -1, 0}}},
      {"the clock set back", {{10, 0}, {5, -1, 1}, {5, 1}, {7, -1, 1}, {11.5f, -1, 1}, {12, -1, 0}}},
      {"refreshed after the oldest", {{5, 0}, {6, 1}, {6.5f, 0}, {7.9f, -1, 2}, {8, -1, 1}, {8.5f, -1, 0}}},
      {"an infinite time", {{3, 0}, {inf, -1, 0}}},
      {"a use at no time", {{nan, 0}, {4, 1}, {4.5f, -1, 1}}},
      {"a use at minus infinity", {{-inf, 0}, {0, -1, 0}}},
  };
  const Picture still;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    evict_art_cache(inf);
    for (const Step& step : c.steps) {
      if (step.use >= 0) {
        draw(still, step.time, 9, static_cast<std::uint32_t>(step.use));
        continue;
      }
      evict_art_cache(step.time);
      EXPECT_EQ(art_cache_size(), step.left) << "at " << step.time;
    }
  }
}

// Hundreds of keys through the table's growth and through evictions of
// scattered subsets: the cache holds exactly what a plain model of last uses
// says, and a key it holds replays without being drawn again.
TEST_F(ArtCacheTest, ManyKeysAreKeptAndDroppedAsTheirLastUsesSay) {
  const Picture still;
  std::map<std::uint32_t, float> model;  // index -> last use
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  float time = 0.0f;
  for (int round = 0; round < 40; ++round) {
    time += 0.5f;
    for (int k = 0; k < 60; ++k) {
      const std::uint32_t index = next() % 500;
      const int before = still.drawn;
      draw(still, time, 9, index);
      EXPECT_EQ(still.drawn - before, model.contains(index) ? 0 : 2) << index;
      model[index] = time;
    }
    if (round % 3 == 2) {
      evict_art_cache(time);
      std::erase_if(model, [time](const auto& e) { return time - e.second >= 2.0f; });
      EXPECT_EQ(art_cache_size(), model.size());
    }
  }
}

// A picture of its own for each number, with a vertex count of its own.
struct Numbered {
  std::uint32_t n = 0;
  mutable int drawn = 0;
  void operator()(const SceneView& v, float) const {
    ++drawn;
    const float f = static_cast<float>(n);
    shapes::fill_rect(tile_left(v, 3) + f, tile_top(v, 4), 4 + f, 2 + f, shapes::Colour{f / 16.0f, 0.5f, 0.5f, 1});
    if (n % 2 == 1) shapes::fill_circle(tile_left(v, 3), tile_top(v, 4), 3 + f, GREY);
  }
};

// What one replay put in the list, as bytes.
struct Replayed {
  std::vector<std::array<std::uint8_t, sizeof(shapes::ShapeVertex)>> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<std::array<std::uint32_t, 4>> batches;  // first, end, transform, texture
  std::vector<std::array<std::uint32_t, 16>> transforms;
  friend bool operator==(const Replayed&, const Replayed&) = default;
};

Replayed replayed_list() {
  const shapes::ShapeList& list = shapes::shape_list();
  Replayed out;
  for (const shapes::ShapeVertex& v : list.vertices) {
    out.vertices.push_back(std::bit_cast<std::array<std::uint8_t, sizeof(shapes::ShapeVertex)>>(v));
  }
  out.indices.assign(list.indices.begin(), list.indices.end());
  for (const shapes::DrawCommand& c : list.commands) {
    out.batches.push_back({c.batch.first, c.batch.end, c.batch.transform, c.batch.texture});
  }
  for (const shapes::Matrix4& m : list.transforms) {
    out.transforms.push_back(std::bit_cast<std::array<std::uint32_t, 16>>(m.m));
  }
  return out;
}

// Evictions leave holes in the shared store until it is packed again; the
// pictures kept must replay the same bytes after each packing, whatever
// order they were last drawn in, and the ones dropped are recorded anew.
TEST_F(ArtCacheTest, PackingTheStoreKeepsWhatEachPictureReplays) {
  std::vector<Numbered> pictures(6);
  for (std::uint32_t n = 0; n < pictures.size(); ++n) pictures[n].n = n;
  const auto draw_at = [this, &pictures](std::uint32_t n, float time) {
    shapes::clear_shape_list(shapes::shape_list());
    draw_cached_art(StoneArtKey{game::Tile{3, 4, 1}, n}, 9, view, time, pictures[n]);
  };
  std::vector<Replayed> first(pictures.size());
  for (std::uint32_t n = 0; n < pictures.size(); ++n) {
    draw_at(n, 10.0f);
    first[n] = replayed_list();
  }
  struct Round {
    const char* name;
    std::vector<std::uint32_t> kept;  // drawn again, in this order, at `use`
    float use;
    float evict;  // 2 seconds after the others' last use, less after the kept ones'
  };
  const Round rounds[] = {
      {"two of six kept", {4, 1}, 11.5f, 13.4f},
      {"the order turned round", {1, 4}, 14.0f, 15.9f},
      {"one kept", {4}, 16.5f, 18.4f},
  };
  for (const Round& r : rounds) {
    SCOPED_TRACE(r.name);
    for (const std::uint32_t n : r.kept) draw_at(n, r.use);
    evict_art_cache(r.evict);
    EXPECT_EQ(art_cache_size(), r.kept.size());
    for (std::uint32_t n = 0; n < pictures.size(); ++n) {
      SCOPED_TRACE(n);
      const int before = pictures[n].drawn;
      const bool kept = std::find(r.kept.begin(), r.kept.end(), n) != r.kept.end();
      draw_at(n, r.evict);
      EXPECT_EQ(pictures[n].drawn, before + (kept ? 0 : 2));
      EXPECT_EQ(replayed_list(), first[n]);
    }
  }
}

// A frame's list that refers to the cache: flattened, it is the list a
// copying frame gets. Held while the cache evicts and packs its store,
// records anew and is emptied, it keeps its bytes: the cache makes new
// storage and drops the old, which the list keeps alive.
TEST_F(ArtCacheTest, AReferringListIsTheCopiedListAndOutlivesPackingAndEviction) {
  // Large enough that the store fills more than one block.
  struct Heavy {
    std::uint32_t n = 0;
    void operator()(const SceneView& v, float) const {
      const float f = static_cast<float>(n);
      for (int i = 0; i < 3000; ++i)
        shapes::fill_rect(tile_left(v, 3) + static_cast<float>(i % 50), tile_top(v, 4) + static_cast<float>(i / 50),
                          1 + f, 1, shapes::Colour{f / 16.0f, 0.5f, static_cast<float>(i % 7) / 8.0f, 1});
    }
  };
  std::vector<Heavy> pictures(6);
  for (std::uint32_t n = 0; n < pictures.size(); ++n) pictures[n].n = n;
  const auto frame = [this, &pictures](std::vector<std::uint32_t> which, float time, bool refer) {
    shapes::ShapeList& list = shapes::shape_list();
    shapes::clear_shape_list(list);
    list.allow_references = refer;
    for (const std::uint32_t n : which) draw_cached_art(StoneArtKey{game::Tile{3, 4, 1}, n}, 9, view, time, pictures[n]);
    return shapes::take_shape_list();
  };
  const std::vector<std::uint32_t> all{0, 1, 2, 3, 4, 5};
  frame(all, 10.0f, false);
  const shapes::ShapeList copied = frame(all, 10.0f, false);
  const shapes::ShapeList held = frame(all, 10.0f, true);
  ASSERT_TRUE(shapes::has_references(held));
  const shapes::ShapeList before = shapes::flatten(held);
  shapes::testing::expect_same_list(before, copied, "referring");

  shapes::recycle_shape_list(frame({4, 1}, 11.5f, true));
  evict_art_cache(13.4f);  // four of six dropped: the store is packed
  ASSERT_EQ(art_cache_size(), 2u);
  const shapes::ShapeList later = frame(all, 13.4f, true);
  shapes::testing::expect_same_list(shapes::flatten(held), before, "held across the packing");
  shapes::testing::expect_same_list(shapes::flatten(later), copied, "after the packing");
  evict_art_cache(std::numeric_limits<float>::infinity());
  view.level = 2;
  shapes::recycle_shape_list(frame(all, 20.0f, true));
  shapes::testing::expect_same_list(shapes::flatten(held), before, "held across emptying");
}

TEST(ArtCacheKeys, EveryFieldTellsKeysApart) {
  const game::Tile t{1, 2, 3};
  const ArtCacheKey base_wall = wall_art_key(t, 0, 0x0000'0001'0003'0202u, "stone_wall");
  const WallArtKey& wall = std::get<WallArtKey>(base_wall);
  EXPECT_EQ(wall.step_back, WallNeighbour::Doorway);
  EXPECT_EQ(wall.step_forward, WallNeighbour::Doorway);
  EXPECT_EQ(wall.run_back, 3);
  EXPECT_EQ(wall.run_forward, 1);
  const std::vector<ArtCacheKey> keys{
      base_wall,
      wall_art_key(t, 1, 0x0000'0001'0003'0202u, "stone_wall"),
      wall_art_key(t, 0, 0x0000'0001'0003'0201u, "stone_wall"),
      wall_art_key(t, 0, 0x0000'0002'0003'0202u, "stone_wall"),
      wall_art_key(t, 0, 0x0000'0001'0003'0202u, "timber_wall"),
      StoneArtKey{t, 0},
      BushArtKey{t, 0},
      StoneArtKey{t, 1},
      StoneArtKey{game::Tile{1, 2, 4}, 0},
      DecorArtKey{t, 0, "crate"},
      DecorArtKey{t, 1, "crate"},
      NodeArtKey{t, false, "oak"},
      NodeArtKey{t, true, "oak"},
      NodeArtKey{t, false, "larch"},
      NodeArtKey{game::Tile{1, 2, 4}, false, "oak"},
      StationArtKey{t, 0, "anvil"},
      StationArtKey{t, 1, "anvil"},
      StationArtKey{t, 0, "furnace"},
      StationArtKey{t, 0, "oak"},
  };
  const base::SipKeys sip = base::fresh_sip_keys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    for (std::size_t j = 0; j < keys.size(); ++j) {
      EXPECT_EQ(keys[i] == keys[j], i == j);
      EXPECT_EQ(hash_art_cache_key(sip, keys[i]) == hash_art_cache_key(sip, keys[j]), i == j) << i << " " << j;
    }
  }
}

TEST(ArtCacheDeathTest, APictureThatAsksTheCacheAgainStops) {
  SceneView view;
  const auto nested = [&view](const SceneView&, float) {
    draw_cached_art(BushArtKey{}, 1, view, 0.0f, [](const SceneView&, float) {});
  };
  EXPECT_EXIT(draw_cached_art(StoneArtKey{}, 1, view, 0.0f, nested), testing::ExitedWithCode(1), "already borrowed");
}

}  // namespace
}  // namespace dm::client
