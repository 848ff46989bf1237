#include "client/screen/map/draw_map.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/art/text.hpp"
#include "client/screen/map/map_layout.hpp"
#include "client/screen/map/map_results.hpp"
#include "client/screen/panel_space.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "client/widgets/colour_bounds.hpp"
#include "client/widgets/palette.hpp"
#include "game/content/registry.hpp"

namespace dm::client {
namespace {

game::Monster monster(std::string key, std::string name, game::MonsterBody body) {
  game::Monster m;
  m.key = std::move(key);
  m.name = std::move(name);
  m.body = std::move(body);
  return m;
}

// The map's pictures are drawn from the mirror's own creature kinds, by the
// index the knowledge keeps, each with its key, name and body links.
TEST(MapCreatureDefinitions, TheMirrorsKindsInItsOrder) {
  SessionState s = new_session_state();
  EXPECT_TRUE(map_creature_definitions(s).empty());  // no mirror, no creatures

  s = testing_motion::session_with_world();
  using game::BodyLink;
  using game::LinkKind;
  const auto long_body = std::make_shared<const std::vector<BodyLink>>(std::vector<BodyLink>{
      {LinkKind::Head, 0, 0, 0, 2}, {LinkKind::Behind, 1, 0, 0, 2}, {LinkKind::By, 0, 1, -1, 1}});
  s.world->monster_kinds = {monster("cow", "Cow", game::plain_body()), monster("drake", "Drake", long_body),
                            monster("chicken", "Chicken", game::plain_body())};
  std::span<const game::MonsterDef> defs = map_creature_definitions(s);
  ASSERT_EQ(defs.size(), 3u);
  EXPECT_EQ(defs[0].key, "cow");
  EXPECT_EQ(defs[1].name, "Drake");
  EXPECT_EQ(defs[2].key, "chicken");
  EXPECT_TRUE(defs[0].body.empty());  // the one plain body
  ASSERT_EQ(defs[1].body.size(), 3u);
  EXPECT_EQ(defs[1].body[0].size, 2);
  EXPECT_FALSE(defs[1].body[0].behind || defs[1].body[0].by);
  EXPECT_EQ(defs[1].body[1].behind, std::optional<std::uint8_t>(1));
  EXPECT_EQ(defs[1].body[2].by, std::optional<std::uint8_t>(0));
  EXPECT_EQ(defs[1].body[2].ahead, std::optional<std::int8_t>(1));
  EXPECT_EQ(defs[1].body[2].right, std::optional<std::int8_t>(-1));

  // A shorter list next frame leaves nothing of the longer one.
  s.world->monster_kinds = {monster("sheep", "Sheep", long_body)};
  defs = map_creature_definitions(s);
  ASSERT_EQ(defs.size(), 1u);
  EXPECT_EQ(defs[0].key, "sheep");
  EXPECT_EQ(defs[0].body.size(), 3u);
}

// Where and what the vertices of one colour inside a box draw, in order.
struct DrawnPoint {
  float x, y, u, v;
  friend bool operator==(const DrawnPoint&, const DrawnPoint&) = default;
};
std::vector<DrawnPoint> drawn_in(const shapes::Colour& colour, const shapes::Rect& box) {
  const auto rgba = shapes::to_rgba8(colour);
  std::vector<DrawnPoint> out;
  for (const auto& v : shapes::shape_list().vertices) {
    if (std::array<std::uint8_t, 4>{v.r, v.g, v.b, v.a} != rgba) continue;
    if (v.x < box.x || v.x > box.x + box.w || v.y < box.y || v.y > box.y + box.h) continue;
    out.push_back({v.x, v.y, v.u, v.v});
  }
  return out;
}

class MapResultCounts : public testing::WidgetTest {};

// Each listed result's count as the open map draws it, against the text it
// must read drawn alone in the same box: up to 99,999 as it is, from
// 100,000 on as "×99999+", the whole unsigned range included.
TEST_F(MapResultCounts, EachRowReadsItsOwnCountCappedFrom100000) {
  SessionState s = testing_motion::session_with_world();
  std::uint32_t xp = 0;
  while (game::skill_level_for_xp(xp) < 70) xp += 25;
  s.world->header.skills.push_back({static_cast<game::Skill>(12), xp});
  s.map_open = true;
  s.map_sketches.search_field.text = "ore";
  struct Row {
    std::uint32_t count;
    const char* reads;
  };
  const Row rows[] = {
      {1, "\u00d71"},
      {99'999, "\u00d799999"},
      {100'000, "\u00d799999+"},
      {100'001, "\u00d799999+"},
      {2'147'483'648u, "\u00d799999+"},
      {4'294'967'295u, "\u00d799999+"},
  };
  std::vector<protocol::SketchEntry> entries;
  for (std::uint16_t i = 0; i < std::size(rows); ++i) entries.push_back({1, i, rows[i].count});  // six stations
  s.map_sketches.search_results = entries;

  const std::optional<MapLayout> map = lay_out_map(testing_screen::unmoved_panel_space(1280, 720), s);
  ASSERT_TRUE(map);
  const std::optional<MapResultsBox> box = map_results_box(s, *map);
  ASSERT_TRUE(box);
  ASSERT_EQ(box->rows, std::size(rows));
  const auto count_box = [&](std::size_t j) {
    return shapes::Rect{box->box.x + box->box.w - 4 - 6 - 66, box->box.y + 4 + 24 * static_cast<float>(j), 66, 24};
  };
  fresh();
  draw_map_panel(s, *map, {-10000, -10000});
  std::vector<std::vector<DrawnPoint>> drawn;
  for (std::size_t j = 0; j < std::size(rows); ++j) drawn.push_back(drawn_in(palette::GOLD, count_box(j)));
  for (std::size_t j = 0; j < std::size(rows); ++j) {
    SCOPED_TRACE(rows[j].count);
    fresh();
    draw_text_in_box(count_box(j), rows[j].reads, TextStyle{palette::GOLD, 14, true}, TextAlign::Right);
    const std::vector<DrawnPoint> alone = drawn_in(palette::GOLD, count_box(j));
    EXPECT_FALSE(alone.empty());
    EXPECT_EQ(drawn[j], alone);
  }
}

}  // namespace
}  // namespace dm::client
