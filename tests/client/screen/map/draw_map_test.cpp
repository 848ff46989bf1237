#include "client/screen/map/draw_map.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/session/motion/motion_fixture.hpp"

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

}  // namespace
}  // namespace dm::client
