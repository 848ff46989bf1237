/*
 * Checks which options a right-click on a tile lists, in what order, and which of them a plain
 * click takes. Each case changes a fresh session on one small sector, asks for the tile's options
 * and compares the whole list, then hands that same list to the click rule. Further tests cover
 * sessions that are not playing, the loot of a monster that has just died, and the order of a
 * person's services.
 */
#include "client/screen/menu/options.hpp"

#include <functional>

#include <gtest/gtest.h>

#include "client/screen/menu/menu_fixture.hpp"
#include "game/content/registry.hpp"
#include "game/content/tables.hpp"

namespace dm::client {
namespace {

using namespace testing_menu;
namespace mo = menu_option;
namespace et = examine_target;
using Options = std::vector<MenuOption>;

// These tiles share a row of the sector and lie two apart, so what is put on one never shows up in
// the options of another.
constexpr Tile SPOT{12, 10, 0};
constexpr Tile TREE{14, 10, 0};
constexpr Tile WATER{16, 10, 0};

// Both the tree's tile and the bare one are water. They show that water alone does not remove Walk
// here, while water with a tree on it does.
game::Sector test_sector() {
  game::Sector s = testing_mirror::empty_sector(SectorKey{0, 0, 0});
  s.ground[cell(WATER)] = game::GroundKind::Water;
  s.ground[cell(TREE)] = game::GroundKind::Water;
  s.nodes.push_back(game::PlacedNode{TREE, &game::nodes::tree});
  return s;
}

// Only for texts that are valid player names, since the result is dereferenced unchecked.
PlayerName name(std::string_view text) { return *player_name(text); }

// The click is kept apart from the list because it need not be the first entry: on a tile with
// only another player it walks, though trading is listed first.
struct Case {
  const char* what;
  std::function<void(SessionState&)> setup;
  Tile tile;
  Options want;
  MenuOption click;
};

TEST(MenuOptionsAt, ListsEachTilesOptionsInMenuOrder) {
  // A node is gathered by its packed tile, so the expected id is worked out from the tile alone.
  const std::uint64_t tree_id = game::pack_tile(TREE);
  // The lambdas below capture this vector by reference, so it has to outlive the loop that runs
  // them.
  std::vector<const game::ItemDef*> eleven(game::material_items().begin(), game::material_items().begin() + 11);
  const Case cases[] = {
      {"a tree under a standing player: the tree first, no walk onto water",
       [](SessionState& s) { testing_motion::add_player(s, BOB, TREE, "Bob"); }, TREE,
       {mo::Gather{tree_id}, mo::TradeWith{BOB}, mo::Follow{BOB}, mo::AddFriend{name("Bob")},
        mo::Examine{et::Node{&game::nodes::tree}}, mo::Challenge{BOB}, mo::Cancel{}},
       mo::Gather{tree_id}},
      {"only another player: a befriended one gets Message, the click walks",
       [](SessionState& s) {
         testing_motion::add_player(s, BOB, SPOT, "Bob");
         // The friend is offline and spelled in other letters than the player on the tile, yet
         // still counts as the same friend.
         s.friends.push_back(Friend{FriendState::Offline, name("bob")});
       },
       SPOT,
       {mo::TradeWith{BOB}, mo::Follow{BOB}, mo::Message{name("Bob")}, mo::WalkHere{SPOT}, mo::Challenge{BOB},
        mo::Cancel{}},
       mo::WalkHere{SPOT}},
      {"a pending friend request gives no friend option",
       [](SessionState& s) {
         testing_motion::add_player(s, BOB, SPOT, "Bob");
         // A request still waiting counts neither as a friend to message nor as a stranger to add.
         s.friends.push_back(Friend{FriendState::Pending, name("Bob")});
       },
       SPOT, {mo::TradeWith{BOB}, mo::Follow{BOB}, mo::WalkHere{SPOT}, mo::Challenge{BOB}, mo::Cancel{}},
       mo::WalkHere{SPOT}},
      {"a moderator sees Mute after the friend option, Unmute for the muted",
       [](SessionState& s) {
         testing_motion::add_player(s, BOB, SPOT, "Bob");
         s.moderation.moderator = true;
         // The muted list is matched ignoring case, so Bob gets Unmute here in place of Mute.
         s.moderation.muted = {"BOB"};
       },
       SPOT,
       {mo::TradeWith{BOB}, mo::Follow{BOB}, mo::AddFriend{name("Bob")}, mo::Unmute{name("Bob")},
        mo::WalkHere{SPOT}, mo::Challenge{BOB}, mo::Cancel{}},
       mo::WalkHere{SPOT}},
      {"the banker: the bank first, so the click banks",
       [](SessionState& s) { testing_motion::add_npc(s, game::npcs::banker, *game::npcs::banker.outfit, SPOT); },
       SPOT,
       {mo::BankAt{1000}, mo::TalkTo{1000}, mo::WalkHere{SPOT}, mo::Examine{et::Person{&game::npcs::banker}},
        mo::Cancel{}},
       mo::BankAt{1000}},
      {"a person who gives but has no trade service: talk first, then trade",
       [](SessionState& s) { testing_motion::add_npc(s, game::npcs::toolsmith, *game::npcs::toolsmith.outfit, SPOT); },
       SPOT,
       {mo::TalkTo{1000}, mo::TradeNpc{1000}, mo::WalkHere{SPOT}, mo::Examine{et::Person{&game::npcs::toolsmith}},
        mo::Cancel{}},
       mo::TalkTo{1000}},
      {"eleven items on a tile: the last ten are taken and examined, newest first",
       [&](SessionState& s) {
         // The ids run from 100 to 110 in the order added, which makes 110 the newest.
         for (std::size_t i = 0; i < eleven.size(); ++i) add_ground(s, 100 + i, *eleven[i], SPOT);
       },
       SPOT,
       [&] {
         Options want;
         // Counting from 10 down to 1 gives ids 110 to 101; index 0, the oldest item, is the one
         // left out. Stopping at 1 also keeps the unsigned counter from wrapping.
         for (std::size_t i = 10; i >= 1; --i) want.push_back(mo::TakeGround{100 + i});
         want.push_back(mo::WalkHere{SPOT});
         for (std::size_t i = 10; i >= 1; --i) want.push_back(mo::Examine{et::Item{eleven[i]}});
         want.push_back(mo::Cancel{});
         return want;
       }(),
       mo::TakeGround{110}},
      {"coins are examined by the pile's count, one Examine per item",
       [](SessionState& s) {
         // Both piles can be taken, but they share one Examine. It carries the newest pile's count
         // of 3, not the sum of 253.
         add_ground(s, 7, game::items::coins, SPOT, 250);
         add_ground(s, 8, game::items::coins, SPOT, 3);
       },
       SPOT,
       {mo::TakeGround{8}, mo::TakeGround{7}, mo::WalkHere{SPOT}, mo::Examine{et::Coins{3}}, mo::Cancel{}},
       mo::TakeGround{8}},
      {"an empty water tile of a loaded sector may still be walked to", [](SessionState&) {}, WATER,
       {mo::WalkHere{WATER}, mo::Cancel{}}, mo::WalkHere{WATER}},
      {"a tile outside every loaded sector offers nothing but Cancel", [](SessionState&) {}, Tile{70, 10, 0},
       {mo::Cancel{}}, mo::WalkHere{Tile{70, 10, 0}}},
      {"a passage 27 tiles away is not passed",
       [](SessionState& s) {
         // Out of reach, the passage loses its Examine as well as its Pass option, and the click
         // falls back to walking.
         s.world->passages.push_back(
             PassageEntry{40, &game::passages::ladder, Tile{37, 10, 0}, Tile{37, 10, 1}, 0, 0});
       },
       Tile{37, 10, 0}, {mo::WalkHere{Tile{37, 10, 0}}, mo::Cancel{}}, mo::WalkHere{Tile{37, 10, 0}}},
      {"a passage 26 tiles away is",
       [](SessionState& s) {
         // One tile nearer than the case before, so the two together pin the limit at 26.
         s.world->passages.push_back(
             PassageEntry{40, &game::passages::ladder, Tile{36, 10, 0}, Tile{36, 10, 1}, 0, 0});
       },
       Tile{36, 10, 0},
       {mo::Pass{40}, mo::WalkHere{Tile{36, 10, 0}}, mo::Examine{et::Passage{&game::passages::ladder}}, mo::Cancel{}},
       mo::Pass{40}},
      {"one's own grave opens, another's is only examined",
       [](SessionState& s) {
         // The session's own player is called Me. Only grave 61 can be opened, while both can be
         // examined, in the order of the list.
         s.world->header.graves = {GraveMark{60, "Someone", SPOT}, GraveMark{61, "Me", SPOT}};
       },
       SPOT,
       {mo::OpenGrave{61}, mo::WalkHere{SPOT}, mo::Examine{et::Grave{60}}, mo::Examine{et::Grave{61}}, mo::Cancel{}},
       mo::OpenGrave{61}},
      {"an item held for use on a person: only the use, the walk and Cancel",
       [](SessionState& s) {
         // The person is chosen as the target of the use even though a player stands on the same
         // tile, and the usual trade, talk and follow options disappear.
         testing_motion::add_npc(s, game::npcs::toolsmith, *game::npcs::toolsmith.outfit, SPOT);
         testing_motion::add_player(s, BOB, SPOT, "Bob");
         s.selected_pack_slot = std::pair<std::uint64_t, const game::ItemDef*>{3, &game::items::knife};
       },
       SPOT, {mo::UseOn{mo::UseTarget::Person, 1000, nullptr, &game::items::knife, 3}, mo::WalkHere{SPOT}, mo::Cancel{}},
       mo::UseOn{mo::UseTarget::Person, 1000, nullptr, &game::items::knife, 3}},
  };
  // Each case gets its own session, so no setup can leak into the next. The click is worked out
  // from the list actually returned, not from the expected one.
  for (const Case& c : cases) {
    SessionState s = playing(test_sector());
    c.setup(s);
    const Options got = menu_options_at(s, c.tile);
    EXPECT_EQ(got, c.want) << c.what << ": got " << variants(got) << "want " << variants(c.want);
    EXPECT_EQ(click_option(got, c.tile), c.click) << c.what;
  }
}

// The phase and the world are each taken away alone. Either one missing gives an empty list
// without even Cancel, unlike a tile outside the loaded sectors.
TEST(MenuOptionsAt, OffersNothingOutsideAPlayingSession) {
  SessionState s = playing(test_sector());
  s.phase = session_phase::Connecting{};
  EXPECT_TRUE(menu_options_at(s, SPOT).empty());
  s.phase = session_phase::Playing{};
  s.world.reset();
  EXPECT_TRUE(menu_options_at(s, SPOT).empty());
}

TEST(MenuOptionsAt, LeavesOutItemsAMonsterThatJustDiedStillHolds) {
  SessionState s = playing(test_sector());
  add_ground(s, 5, game::items::knife, SPOT);
  MonsterFall fall;
  fall.tick = 100;
  fall.tile = SPOT;
  // The fall keeps a copy of the item that also lies in the world, and that ties item 5 to the
  // body.
  fall.ground = {s.world->ground_items.back()};
  s.fights.monster_falls.push_back(fall);
  // The items stay hidden up to and including 3.5 ticks after the fall at tick 100. At 103.6 they
  // can be taken.
  s.display_tick = 103.5;  // the body still lies there
  EXPECT_EQ(menu_options_at(s, SPOT).front(), MenuOption{mo::WalkHere{SPOT}});
  s.display_tick = 103.6;
  EXPECT_EQ(menu_options_at(s, SPOT).front(), MenuOption{mo::TakeGround{5}});
}

// The number 4 is the person's id, carried into each option. The broker's market comes before
// talking; the elder offers talk alone.
TEST(NpcOptions, FollowTheServicesInTheirOwnOrder) {
  EXPECT_EQ(npc_options(4, game::npcs::broker), (Options{mo::MarketAt{4}, mo::TalkTo{4}}));
  EXPECT_EQ(npc_options(4, game::npcs::elder), (Options{mo::TalkTo{4}}));
}

}  // namespace
}  // namespace dm::client
