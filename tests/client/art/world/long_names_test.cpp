// A person in view whose name is far longer than the screen: the world scene
// draws the part of the label on the screen, and a frame reads no more of
// the name than that, however long it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <thread>
#include <vector>

#include "client/art/glyphs.hpp"
#include "client/art/world/sample_scene.hpp"
#include "client/art/world/scene.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

const std::array<std::uint8_t, 4> NAME = shapes::to_rgba8({0.937255f, 0.815686f, 0.968627f, 1.0f});  // another player's

// Words of 1 to 9 letters, `bytes` in all, `seed` choosing the letters.
std::string long_name(std::size_t bytes, char seed) {
  std::string text;
  for (std::size_t k = 0; text.size() < bytes; ++k) text += std::string(1 + k % 9, static_cast<char>(seed + k % 20)) + ' ';
  text.resize(bytes);
  return text;
}

// The name's glyph vertices of one frame of the scene with that person in
// view, drawn on a fresh thread after a frame with the person named `before`
// (none when empty).
std::vector<shapes::ShapeVertex> name_vertices(const std::string& name, const std::string& before = {}) {
  std::vector<shapes::ShapeVertex> out;
  std::thread([&] {
    shapes::set_screen_size(1280, 720);
    shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
    update_glyph_atlases(1280, 720);
    const game::AreaList map = testing::sample_map(28, 16);
    SceneContents contents;
    contents.map = &map;
    contents.people.resize(1);
    contents.people[0].kind = game::PersonKind::OtherPlayer;
    contents.people[0].x = 13;
    contents.people[0].y = 7;
    const SceneView view = testing::sample_view(28, 16, 48, {0, 0, 1280, 720});
    for (const std::string* shown : {&before, &name}) {
      if (shown->empty()) continue;
      contents.people[0].name = *shown;
      shapes::clear_shape_list(shapes::shape_list());
      compose_world_scene(contents, view);
    }
    for (const shapes::ShapeVertex& v : shapes::shape_list().vertices)
      if (std::array<std::uint8_t, 4>{v.r, v.g, v.b, v.a} == NAME) out.push_back(v);
    (void)shapes::take_texture_requests();
  }).join();
  return out;
}

bool same_vertices(const std::vector<shapes::ShapeVertex>& a, const std::vector<shapes::ShapeVertex>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const shapes::ShapeVertex& p, const shapes::ShapeVertex& q) {
    return p.x == q.x && p.y == q.y && p.u == q.u && p.v == q.v;
  });
}

TEST(LongNames, TheLabelDrawsThePartOnTheScreenOfTheNameShown) {
  const std::string first = long_name(64 << 10, 'a') + "W";
  const std::vector<shapes::ShapeVertex> shown = name_vertices(first);
  ASSERT_FALSE(shown.empty());
  // Glyphs across the whole screen, but not the name's 65,537 characters.
  const auto [low, high] = std::minmax_element(shown.begin(), shown.end(), [](const auto& p, const auto& q) {
    return p.x < q.x;
  });
  EXPECT_LT(low->x, 20.0f);
  EXPECT_GT(high->x, 1260.0f);
  EXPECT_LT(shown.size(), 4u * 1000);
  // Another name of the same length after it: a label kept by length alone
  // would stand where the first name's stood.
  const std::string second = long_name(64 << 10, 'f') + "i";
  ASSERT_EQ(first.size(), second.size());
  const std::vector<shapes::ShapeVertex> alone = name_vertices(second);
  EXPECT_TRUE(same_vertices(name_vertices(second, first), alone));
  EXPECT_FALSE(same_vertices(shown, alone));
}

}  // namespace
}  // namespace dm::client
