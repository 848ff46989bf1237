// Torch posts on a dark level, as the world scene draws them over the
// darkness: a flickering glow, a flame and the dark cradle that holds it,
// each where the post stands.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "client/art/world/darkness.hpp"
#include "client/art/world/scene.hpp"
#include "client/art/items/recorded.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using testing_recorded::at;
using testing_recorded::bytes_of;
using testing_recorded::colour_of;
using testing_recorded::mid;
using testing_recorded::record;

constexpr float T = 48;  // tile size
constexpr float CLOCK = 2.5f;
const shapes::Colour CRADLE{0.133333f, 0.149020f, 0.168627f, 1.0f};
const std::array<std::uint8_t, 4> GLOW = bytes_of({1.0f, 0.701961f, 0.278431f, 1.0f});

SceneView view() {
  SceneView v;
  v.viewport = {0, 0, 640, 480};
  v.tile_size = T;
  v.level_width = 64;
  v.level_height = 64;
  return v;
}

SceneContents dark_with(std::vector<game::PlacedDecor> decor, bool dark = true) {
  SceneContents c;
  c.darkness = dark;
  c.clock = CLOCK;
  c.decor = std::move(decor);
  return c;
}

// The torches' glows: gradients from the glow's colour at their centre to
// nothing at their rim (the post's own picture shares the colour).
std::vector<std::size_t> glows(const std::vector<shapes::ShapeMesh>& drawn) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const auto c = colour_of(drawn[i]);
    const bool fading = drawn[i].vertices.size() > 1 && drawn[i].vertices[1].a == 0;
    if (c[0] == GLOW[0] && c[1] == GLOW[1] && c[2] == GLOW[2] && fading) out.push_back(i);
  }
  return out;
}

TEST(TorchLight, EachPostGlowsFlickersBurnsAndHoldsItsFlameOverTheDark) {
  const game::PlacedDecor first{&game::decor::torch_post, {3, 4, 0}, 0};
  const game::PlacedDecor second{&game::decor::torch_post, {7, 2, 0}, 0};
  const game::PlacedDecor bench{&game::decor::bench, {5, 5, 0}, 0};
  const auto drawn = record([&] { compose_world_scene(dark_with({first, bench, second}), view()); });
  const std::vector<std::size_t> found = glows(drawn);
  ASSERT_EQ(found.size(), 2u) << "one glow a torch post, none for the bench";

  const game::PlacedDecor* posts[] = {&first, &second};
  for (std::size_t k = 0; k < 2; ++k) {
    const game::Tile tile = posts[k]->tile;
    SCOPED_TRACE(std::to_string(tile.x) + "," + std::to_string(tile.y));
    // The post's anchor: the middle of its tile, three quarters down.
    const float ax = tile.x * T + 0.5f * T, ay = tile.y * T + 0.76f * T;
    const shapes::ShapeMesh& glow = drawn[found[k]];
    EXPECT_POINT(at(glow, 0), ax, ay - 0.7f * T, 1e-3f);
    EXPECT_POINT(at(glow, 1), ax + 2.4f * T, ay - 0.7f * T, 1e-3f);
    const float flicker = torch_flicker(tile.x, tile.y, CLOCK);
    EXPECT_EQ(colour_of(glow)[3], bytes_of({1, 1, 1, flicker})[3]);

    // The flame next, its glow first, above the cradle.
    ASSERT_LT(found[k] + 1, drawn.size());
    const float flame_y = ay - 1.05f * T - 0.06f * T;
    EXPECT_POINT(at(drawn[found[k] + 1], 0), ax, flame_y - 0.12f * 0.3f * T, 1e-3f);

    // Then the cradle: its two sides, then its bottom and rim in one.
    std::vector<const shapes::ShapeMesh*> cradle;
    for (std::size_t i = found[k] + 1; i < drawn.size() && cradle.size() < 3; ++i)
      if (colour_of(drawn[i]) == bytes_of(CRADLE)) cradle.push_back(&drawn[i]);
    ASSERT_EQ(cradle.size(), 3u);
    const float b = ay - 1.05f * T;
    EXPECT_POINT(mid(*cradle[0], 0, 1), ax - 0.1f * T, b - 0.18f * T, 1e-3f);
    EXPECT_POINT(mid(*cradle[1], 0, 1), ax + 0.1f * T, b - 0.18f * T, 1e-3f);
    float top = INFINITY, bottom = -INFINITY;
    for (const shapes::ShapeVertex& v : cradle[2]->vertices) top = std::min(top, v.y), bottom = std::max(bottom, v.y);
    EXPECT_NEAR(top, b - 0.18f * T - 0.6f, 1e-3f) << "the rim, 1.2 wide";
    EXPECT_NEAR(bottom, b + 0.8f, 1e-3f) << "the bottom, 1.6 wide";
  }
  EXPECT_NE(colour_of(drawn[found[0]])[3], colour_of(drawn[found[1]])[3]) << "each post flickers on its own";
}

TEST(TorchLight, NoneOnALitLevelOrOutOfView) {
  const game::PlacedDecor post{&game::decor::torch_post, {3, 4, 0}, 0};
  EXPECT_TRUE(glows(record([&] { compose_world_scene(dark_with({post}, false), view()); })).empty());
  const game::PlacedDecor far{&game::decor::torch_post, {40, 40, 0}, 0};
  EXPECT_TRUE(glows(record([&] { compose_world_scene(dark_with({far}), view()); })).empty());
}

}  // namespace
}  // namespace dm::client
