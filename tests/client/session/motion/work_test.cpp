/*
 * Checks what the client derives about people at work from the mirrored world: when their tool
 * strikes, when work starts, carries on or ends, and when hands are busy reading a signpost. The
 * derived records live in maps that a test passes to successive update calls, so results depend on
 * the order of the ticks. The last test covers clearing faded experience entries from their
 * stacks.
 */
#include "client/session/motion/work.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "client/session/motion/motion_fixture.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using testing_motion::OWN;
const PlayerId OTHER{2, 1};

game::ActionDef action_of(std::uint32_t ticks, const game::ToolKind* tool) {
  game::ActionDef a{};
  a.ticks = ticks;
  a.tool = tool;
  return a;
}

TEST(ScheduleStrikes, FillsTheWindowBackFromItsEnd) {
  const game::ActionDef with_tool = action_of(5, &game::tools::axe);
  const game::ActionDef by_hand = action_of(5, nullptr);
  struct Case {
    const char* what;
    const game::ActionDef* action;
    std::vector<double> strikes;
    double from, to;
    std::vector<double> expected;
  };
  // Strikes are laid back from the window's end, a tool swinging twice in the 5 ticks: 105, then
  // 102.5, with 100 left out. A renewal from 103 keeps 102.5, drops the planned 105 and adds 105.5
  // and 108. In the last row 105 is 1 tick after the strike at 104, less than half of the 2.5-tick
  // swing, so it is skipped.
  const std::vector<Case> cases = {
      {"a tool strikes twice", &with_tool, {}, 100, 105, {102.5, 105}},
      {"by hand once", &by_hand, {}, 100, 105, {105}},
      {"a renewal keeps what is past", &with_tool, {102.5, 105}, 103, 108, {102.5, 105.5, 108}},
      {"no strike within half a swing of the last", &with_tool, {104}, 104, 105, {104}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkRecord r;
    r.action = c.action;
    r.start_tick = 100;
    r.strikes = c.strikes;
    schedule_strikes(r, c.from, c.to);
    EXPECT_EQ(r.strikes, c.expected);
  }
}

// A player at (20, 20) facing east at a tree on (21, 20).
struct AtWork : testing::Test {
  SessionState s = testing_motion::session_with_world(100);
  base::HashMap<PlayerId, WorkRecord> work;

  AtWork() {
    s.world->nodes_by_tile.insert_or_assign(Tile{21, 20, 0}, &game::nodes::tree);
    s.world->nodes_by_tile.insert_or_assign(Tile{21, 21, 0}, &game::nodes::tree);
    worker(OWN, {20, 20, 0}, 2);
    worker(OTHER, {20, 20, 0}, 2);
  }
  void worker(PlayerId id, Tile tile, std::uint8_t facing) {
    auto& players = s.world->header.players;
    auto it = std::find_if(players.begin(), players.end(), [&](const HeaderPlayer& p) { return p.id == id; });
    HeaderPlayer& p = it == players.end() ? testing_motion::add_player(s, id, tile) : *it;
    p.tile = tile;
    p.facing = facing;
    p.ticks = 3;
  }
  void update(std::uint64_t tick, std::vector<game::WorldEvent> events = {}) {
    s.world->header.tick = tick;
    apply_stations(work, *s.world, events);
  }
};

TEST_F(AtWork, KeepsTheStartWhileAtTheSameNodeAndStartsAfreshAtTheNext) {
  update(100);
  ASSERT_TRUE(work.contains(OWN));
  const WorkRecord& r = work.at(OWN);
  EXPECT_EQ(r.activity, game::FigureActivity::Node);
  EXPECT_EQ(std::get<const game::NodeDef*>(r.place), &game::nodes::tree);
  EXPECT_EQ(r.tool, game::tools::axe.tiers[0].item);
  // The header's 3 ticks put the end at 103, and the strike before it falls 2 ticks earlier.
  EXPECT_EQ(r.strikes, (std::vector<double>{101, 103}));
  update(101);
  EXPECT_EQ(work.at(OWN).start_tick, 100u);
  // The faced tile is now (21, 21), which holds the same kind of node, so the tile has to be
  // compared as well as the node.
  worker(OWN, {20, 21, 0}, 2);
  update(102);
  EXPECT_EQ(work.at(OWN).start_tick, 102u) << "the next tree is new work";
}

TEST_F(AtWork, AStrikeAtTheTickStaysOnlyForWorkThatFinished) {
  update(100);
  worker(OWN, {20, 20, 0}, 8);
  worker(OTHER, {20, 20, 0}, 8);
  // The event carries no player. It marks OWN's work as finished, so the strike at 103 stays,
  // while OTHER loses it.
  update(103, {game::world_event::XpGained{game::Skill::Woodcutting, 5}});
  EXPECT_EQ(work.at(OWN).ended, 1u);
  EXPECT_EQ(work.at(OWN).end_tick, 103u);
  EXPECT_EQ(work.at(OWN).strikes, (std::vector<double>{101, 103}));
  EXPECT_EQ(work.at(OTHER).strikes, (std::vector<double>{101})) << "stopped without a word";
}

TEST_F(AtWork, EndedWorkIsDroppedFourTicksOnAndAWorkerOutOfViewAtOnce) {
  update(100);
  worker(OWN, {20, 20, 0}, 8);
  update(101);
  update(105);
  EXPECT_TRUE(work.contains(OWN)) << "101 + 4 is not before 105";
  update(106);
  EXPECT_FALSE(work.contains(OWN));
  s.world->header.players.erase(s.world->header.players.begin() + 1);
  update(107);
  EXPECT_FALSE(work.contains(OTHER));
}

TEST_F(AtWork, NoFacedTileOffTheMapOrAnUnknownToolTier) {
  // East of 65535 lies 65536, which 16 bits cannot hold; wrapped to 0 it would name a tile at the
  // other edge. OTHER fails for its tool tier instead, so each worker covers one cause.
  worker(OWN, {65535, 10, 0}, 2);
  s.world->header.players[1].tool_tier = 200;
  update(100);
  EXPECT_TRUE(work.empty());
}

TEST(UpdateLandmarks, ReadingASignpostKeepsTheHandsBusy) {
  SessionState s = testing_motion::session_with_world(50);
  HeaderPlayer& reader = testing_motion::add_player(s, OTHER, {30, 30, 0});
  reader.facing = 4;
  reader.ticks = 3;
  // Only its sector's decor list knows the post, so the walk over the
  // sectors near the faced tile must find it.
  s.world->decor_by_sector.insert_or_assign(SectorKey{0, 0, 0},
                                            std::vector<game::PlacedDecor>{{&game::decor::signpost, {30, 31, 0}, 0}});
  base::HashMap<PlayerId, HandsBusy> busy;
  update_landmarks(busy, *s.world);
  ASSERT_TRUE(busy.contains(OTHER));
  // The end is 50 + 3 ticks. Turning away at 51 cuts it to 51, and the entry stays for 5 more
  // ticks: still there at 56, gone at 57.
  EXPECT_EQ(busy.at(OTHER).from, 48u);
  EXPECT_EQ(busy.at(OTHER).until, 53u);

  s.world->header.tick = 51;
  s.world->header.players[0].facing = 0;
  update_landmarks(busy, *s.world);
  EXPECT_EQ(busy.at(OTHER).until, 51u);
  s.world->header.tick = 56;
  update_landmarks(busy, *s.world);
  EXPECT_TRUE(busy.contains(OTHER));
  s.world->header.tick = 57;
  update_landmarks(busy, *s.world);
  EXPECT_FALSE(busy.contains(OTHER));
}

XpStack stack_of(std::vector<std::pair<std::uint64_t, std::uint64_t>> entries) {
  XpStack s;
  s.first = XpEntry{entries.front().first, entries.front().second, 5, 1.0f, 1.0f};
  for (auto [tick, seq] : entries) s.entries.push_back(XpEntry{tick, seq, 5, 1.0f, 1.0f});
  return s;
}

TEST(PruneXpStacks, DropsFadedStacksAndAllButTheLastFadedEntry) {
  // With 0.6 s ticks a stack lasts 7 ticks and 0.22 s past its last entry.
  std::vector<XpStack> stacks = {stack_of({{100, 0}}), stack_of({{100, 1}}), stack_of({{94, 0}, {95, 0}, {105, 0}})};
  // Ticks of 0.6 s make the limit 7 * 0.6 + 0.22 = 4.42 s. At 107.37 the stack from tick 100 is
  // 7.37 * 0.6 = 4.422 s old and goes. In the third stack 94 and 95 have both faded, and 95 is
  // kept as the last of them beside 105.
  prune_xp_stacks(stacks, 107.37, 0.6);
  ASSERT_EQ(stacks.size(), 2u) << "the first has gone, the second is 0.08 s younger";
  EXPECT_EQ(stacks[0].entries.front().sequence, 1u);
  ASSERT_EQ(stacks[1].entries.size(), 2u);
  EXPECT_EQ(stacks[1].entries[0].tick, 95u);
}

}  // namespace
}  // namespace dm::client
