// What the world scene is fed from the session each frame: which list gets
// an entry for which state, and when each one lapses.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "client/art/pawns/work_poses.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "client/session/mirror/activity.hpp"
#include "client/screen/world/world_fixture.hpp"
#include "client/session/motion/tracks.hpp"
#include "client/screen/world/world_fights.hpp"
#include "client/screen/world/world_overlays.hpp"
#include "client/screen/world/world_target.hpp"
#include "client/session/closers.hpp"
#include "game/content/catalog.hpp"
#include "game/monster_art.hpp"

namespace dm::client {
namespace {

using namespace testing_world;

// An activity shows while from <= now < until. Its progress is the ticks since the start over
// five, whatever the activity's length: at tick 1000 a start at 998 gives 2 / 5 = 0.4, and a start
// at 990 gives 10 / 5 = 2.0, which is not clamped.
TEST(TimedActivities, ShownWhileTheHandsAreBusyForListedPlayersInPlay) {
  struct Case {
    std::string name;
    std::uint64_t from, until;
    bool playing;
    PlayerId who;
    bool shown;
    float progress;
  };
  const std::vector<Case> cases = {
      {"just begun", 1000, 1005, true, OTHER, true, 0.0f},
      {"half way", 998, 1003, true, OTHER, true, 0.4f},
      {"the end is not shown", 995, 1000, true, OTHER, false, 0},
      {"not begun", 1001, 1005, true, OTHER, false, 0},
      {"progress runs on past five ticks", 990, 1004, true, OTHER, true, 2.0f},
      {"outside play", 998, 1003, false, OTHER, false, 0},
      {"a player the world does not list", 998, 1003, true, {9, 9}, false, 0},
  };
  for (const Case& c : cases) {
    SessionState s = fixture();
    // The fixture's world stays in place here, so the phase alone has to hide the mark.
    if (!c.playing) s.phase = session_phase::WaitingInLine{};
    s.hands_busy.insert_or_assign(c.who, HandsBusy{c.from, c.until, {}});
    const std::vector<WritingMark> marks = shown_timed_activities(s);
    // The count is asserted first because marks[0] is read below, and an empty vector has no first
    // element.
    ASSERT_EQ(marks.size(), c.shown ? 1u : 0u) << c.name;
    if (!c.shown) continue;
    EXPECT_FLOAT_EQ(marks[0].t, c.progress) << c.name;
    EXPECT_EQ(marks[0].x, 103.0f) << c.name;
  }
}

// The fade runs in two parts with a pause between them: the collapse takes the first 1.5 ticks,
// then the body lies still until 2.7, and its opacity falls over the next 0.8. At 3.1 that is 1 -
// 0.4 / 0.8 = 0.5, and at 3.5 nothing is left.
TEST(Creatures, LivingAndFallingWithTheirFadeAndLinks) {
  struct FadeCase {
    float t;
    CreatureFade fade;
  };
  for (const FadeCase& c : {FadeCase{0.0f, {0.0f, 1.0f}}, FadeCase{0.75f, {0.5f, 1.0f}}, FadeCase{1.5f, {1.0f, 1.0f}},
                            FadeCase{2.7f, {1.0f, 1.0f}}, FadeCase{3.1f, {1.0f, 0.5f}}, FadeCase{3.5f, {1.0f, 0.0f}}}) {
    const CreatureFade got = creature_fade(c.t);
    EXPECT_NEAR(got.collapse, c.fade.collapse, 1e-6) << c.t;
    EXPECT_NEAR(got.opacity, c.fade.opacity, 1e-6) << c.t;
  }

  SessionState s = fixture();
  MonsterFall fall;
  // This points into the world's own vector of kinds, so no kind may be added to that vector while
  // the fall is in use.
  fall.monster = &s.world->monster_kinds[0];
  fall.id = 40;
  fall.tick = TICK - 3;  // three ticks ago: fading
  fall.tile = {90, 90, 0};
  // The list takes a copy, so the same record can be altered and pushed again for the next two
  // falls.
  s.fights.monster_falls.push_back(fall);
  fall.id = 41;
  fall.tick = TICK + 1;  // recorded for a later tick: stands unfaded
  s.fights.monster_falls.push_back(fall);
  fall.id = 42;
  fall.tick = TICK - 4;  // past its 3.5 ticks
  s.fights.monster_falls.push_back(fall);
  s.world->header.monsters.push_back(HeaderMonster{50, 9, Tile{80, 80, 0}, 1});  // a kind nobody sent

  ArtMonsters art;
  const std::vector<game::SceneCreature> shown = shown_creatures(s, art);
  // Living creatures come first, the cow and the serpent, then falls 40 and 41 in recorded order.
  // Fall 42 is over, and creature 50 has no definition to be drawn from.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].monster->key, "cow");
  EXPECT_EQ(shown[0].x, 105.0f);
  EXPECT_EQ(shown[0].pose.dying, 0u);
  EXPECT_EQ(shown[0].has_links, 0u);
  // The serpent's links run west from its head along its trail.
  EXPECT_EQ(shown[1].monster->key, "great_serpent");
  ASSERT_EQ(shown[1].has_links, 1u);
  // The nine links include the head, which is why link 0 stands at the creature's own x.
  EXPECT_EQ(shown[1].link_count, 9u);
  EXPECT_EQ(shown[1].links[0].x, 110.0f);
  EXPECT_EQ(shown[1].x, 110.0f);
  EXPECT_NE(shown[1].links[8].x, shown[1].links[0].x);
  EXPECT_EQ(shown[2].pose.dying, 1u);
  // Three ticks after the fall the opacity is 1 - (3 - 2.7) / 0.8 = 0.625, and the collapse has
  // been complete since 1.5.
  EXPECT_NEAR(shown[2].pose.alpha, 0.625f, 1e-6);
  EXPECT_EQ(shown[2].pose.fall, 1.0f);
  EXPECT_EQ(shown[3].pose.dying, 0u);
  // One definition a kind, however many creatures share it.
  EXPECT_EQ(shown[0].monster, shown[2].monster);
}

// Compares by value with a definition built on the spot, so stale parts left in a reused record
// show up. A failed ASSERT in here ends this helper and not the test that called it.
void expect_made_afresh(const game::MonsterDef& got, const game::Monster& kind) {
  const game::MonsterDef want = game::monster_for_art(kind);
  EXPECT_EQ(got.key, want.key);
  EXPECT_EQ(got.name, want.name);
  ASSERT_EQ(got.body.size(), want.body.size());
  for (std::size_t i = 0; i < want.body.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got.body[i].behind, want.body[i].behind);
    EXPECT_EQ(got.body[i].by, want.body[i].by);
    EXPECT_EQ(got.body[i].ahead, want.body[i].ahead);
    EXPECT_EQ(got.body[i].right, want.body[i].right);
    EXPECT_EQ(got.body[i].size, want.body[i].size);
  }
}

// The definitions are kept from frame to frame to be written over: a kind
// changed in place, or another kind in a record used before, still reads as
// made afresh, and what one frame handed out stays put through it.
TEST(Creatures, TheKeptDefinitionsFollowEveryChangeOfKind) {
  // The vector keeps its size throughout, so the pointers given to art.of stay valid while the
  // kinds behind them are assigned anew. Entry 2 shares the cow's key but not its name, which
  // catches definitions told apart by key alone.
  std::vector<game::Monster> kinds = {monster_kind("cow"), monster_kind("great_serpent"), monster_kind("cow")};
  kinds[2].name = "calf";
  struct Frame {
    const char* name;
    std::function<void()> change;
    std::vector<std::size_t> asked;  // into `kinds`
  };
  // The order matters: one ArtMonsters runs through the frames, and each frame finds the records
  // the earlier ones filled. The second frame, for instance, asks for the serpent first, where the
  // first frame had asked for the cow.
  const std::vector<Frame> frames = {
      {"two kinds", [] {}, {0, 1}},
      {"the second kind in the first record", [] {}, {1}},
      {"none", [] {}, {}},
      {"a kind changed in place", [&] { kinds[0] = monster_kind("great_serpent"); }, {0, 1, 0}},
      {"a links kind becomes plain", [&] { kinds[1] = monster_kind("cow"); }, {2, 1, 0}},
      {"a kind renamed", [&] { kinds[2].name = "heifer"; }, {2}},
  };
  ArtMonsters art;
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.name);
    f.change();
    // Clearing starts a new frame, after the kinds have changed. The pointers collected below are
    // read before the next clear.
    art.clear();
    std::vector<const game::MonsterDef*> handed;
    // Every definition is asked for before the first is checked, so a later request that moved or
    // overwrote an earlier answer would be seen.
    for (const std::size_t k : f.asked) handed.push_back(art.of(&kinds[k]));
    for (std::size_t i = 0; i < f.asked.size(); ++i) {
      ASSERT_NE(handed[i], nullptr);
      expect_made_afresh(*handed[i], kinds[f.asked[i]]);
      // Two requests share a definition exactly when they name the same kind object. In the frame
      // that asks {0, 1, 0}, kinds 0 and 1 are both great serpents by then, yet they must get
      // separate definitions, while the two requests for kind 0 share one.
      for (std::size_t j = 0; j < i; ++j) EXPECT_EQ(handed[i] == handed[j], f.asked[i] == f.asked[j]);
    }
  }
  EXPECT_EQ(art.of(nullptr), nullptr);
}

// A blow counts from its own tick until eight ticks later, so at tick 1000 those of 992 to 1000
// do. Bars follow the blows in order, the striker before the one struck, and a fighter met again
// adds no second bar. A fall later than the blow discards the blow for both fighters; a fall
// before it removes just the fallen one.
TEST(HealthBars, EveryoneInARecentBlowOnceLeavingOutTheFallen) {
  struct Case {
    std::string name;
    std::vector<Blow> blows;
    std::vector<FallenFigure> bodies;
    std::vector<std::string> bars;  // "cow", or "player" for a person
  };
  const FighterKey cow{COW}, other{OTHER}, own{OWN};
  const std::vector<Case> cases = {
      {"both fighters of a blow", {blow_at(999, other, cow)}, {}, {"player", "cow"}},
      {"eight ticks old still counts", {blow_at(992, cow, other)}, {}, {"cow", "player"}},
      {"older than eight ticks", {blow_at(991, cow, other)}, {}, {}},
      {"a blow not struck yet", {blow_at(1001, cow, other)}, {}, {}},
      {"each fighter once", {blow_at(998, other, cow), blow_at(999, cow, other)}, {}, {"player", "cow"}},
      {"a fallen player gets no bar", {blow_at(998, cow, other), blow_at(999, cow, own)},
       {fallen(OTHER, 997, 103, 100)}, {"cow", "player"}},
      {"a fall after the blow drops the whole blow", {blow_at(995, cow, other)}, {fallen(OTHER, 997, 103, 100)}, {}},
      {"a fighter without hit points is left out", {blow_at(999, FighterKey{77u}, cow)}, {}, {"cow"}},
  };
  for (const Case& c : cases) {
    SessionState s = fixture();
    s.fights.blows = c.blows;
    s.fights.fallen_figures = c.bodies;
    // The reading used is the latest one not after the shown tick: 0.5 from tick 1000, not 0.9
    // from 990 or 0.1 from 1001.
    s.fights.health_rings[cow] = {{990, 0.9f}, {1000, 0.5f}, {1001, 0.1f}};
    s.fights.health_rings[other] = {{1001, 0.75f}};  // all later: the oldest
    s.fights.health_rings[own] = {{990, 1.0f}};
    // An empty ring means the hit points are unknown, so this fighter gets no bar, while the other
    // side of its blow keeps one.
    s.fights.health_rings[FighterKey{77u}] = {};
    const std::vector<HealthBar> bars = shown_health_bars(s);
    std::vector<std::string> got;
    for (const HealthBar& bar : bars) got.push_back(bar.creature ? std::string(*bar.creature) : "player");
    EXPECT_EQ(got, c.bars) << c.name;
    for (const HealthBar& bar : bars) {
      if (bar.creature) {
        EXPECT_EQ(bar.fraction, 0.5f) << c.name;
        EXPECT_EQ(bar.x, 105.0f) << c.name;
      } else if (bar.x == 103.0f) {
        // The x of 103 picks out OTHER. The own player's bar also has no creature key, and its
        // fraction is not checked here.
        EXPECT_EQ(bar.fraction, 0.75f) << c.name;
      }
    }
  }
}

// Ages are in seconds: at display tick 1000.5 the blow of 999 is 1.5 ticks old, and 1.5 * 0.6 =
// 0.9, still inside the second. The fighter named second in a blow is the one struck, and the
// number stands over it.
TEST(HitNumbers, ShownForOneSecondASecondMarkOnOneTargetSitsAside) {
  SessionState s = fixture();
  const FighterKey cow{COW}, other{OTHER};
  s.display_tick = 1000.5;
  s.fights.blows = {blow_at(999, other, cow, 4), blow_at(1000, other, cow, 2),
                    blow_at(1000, cow, FighterKey{PlayerId{5, 5}}, 1), blow_at(1001, other, cow, 9)};
  const std::vector<HitNumber> numbers = shown_hit_numbers(s);
  ASSERT_EQ(numbers.size(), 3u);  // the blow of tick 1001 is still to come
  EXPECT_EQ(numbers[0].creature, std::optional<std::string_view>("cow"));
  EXPECT_EQ(numbers[0].x, 105.0f);
  EXPECT_EQ(numbers[0].amount, 4u);
  EXPECT_NEAR(numbers[0].age, 0.9f, 1e-6);
  // The step aside is 7 / 48 of a tile across and 3 / 48 down, measured from the cow at (105,
  // 102).
  EXPECT_NEAR(numbers[1].x, 105.0f + 0.1458333f, 1e-6);
  EXPECT_NEAR(numbers[1].y, 102.0f + 0.0625f, 1e-6);
  EXPECT_EQ(numbers[1].amount, 2u);
  // A target the world does not place is marked at the blow's own tile.
  EXPECT_EQ(numbers[2].x, 1.0f);
  EXPECT_EQ(numbers[2].y, 2.0f);
  EXPECT_FALSE(numbers[2].creature);

  // At half a second a tick, a second is two ticks, its far end included.
  s.nominal_tick_interval = 0.5;
  s.fights.blows = {blow_at(1000, other, cow)};
  s.display_tick = 1002.0;
  EXPECT_EQ(shown_hit_numbers(s).size(), 1u);
  // A double near 1002 still holds a step of 1e-9, but a float would round it away, so the window
  // has to be compared before anything is narrowed.
  s.display_tick = 1002.0 + 1e-9;
  EXPECT_TRUE(shown_hit_numbers(s).empty());
}

// A mark has a kind and either a tile or an entity number, and what the number names depends on
// the kind: a packed tile for a resource, an id for a station, person, passage or creature, and
// index with generation for a player.
TEST(TargetRing, EachKindOfMarkGivesItsBody) {
  SessionState s = fixture();
  WorldMirror& m = *s.world;
  // A plain tile mark on this tile has to find the grave and take its body instead of none.
  m.header.graves.push_back(GraveMark{3, "Ayla", {95, 95, 0}});
  testing_motion::add_station(m, game::stations::furnace, {102, 98, 0});
  // The turn is set through back(), so it has to come before any other station is added.
  m.stations.back().rotation = 1;
  testing_motion::add_npc(s, game::npcs::banker, game::outfits::forge_apron, {104, 96, 0});
  // The same column and row as the person before, one level up: the player is on level 0, so a
  // mark on this one gives no target.
  testing_motion::add_npc(s, game::npcs::banker, game::outfits::forge_apron, {104, 96, 1});
  m.nodes_by_tile.insert_or_assign(Tile{99, 97, 0}, &game::nodes::tree);
  m.passages.push_back(PassageEntry{77, nullptr, {97, 103, 0}, {}, 0, 0});
  const game::Shape& furnace = game::stations::furnace.shape;
  struct Case {
    std::string name;
    TargetMarkState mark;
    std::optional<std::uint16_t> body;
    float x = 0, y = 0;
  };
  // An empty optional means no target at all, while NO_BODY is a target that has a place but no
  // body. The x and y left at zero are not read.
  const std::vector<Case> cases = {
      {"a plain tile", {0, {90, 91, 0}, 0}, TargetBody::NO_BODY, 90, 91},
      {"a grave's tile", {0, {95, 95, 0}, 0}, 6, 95, 95},
      {"a resource", {1, {}, game::pack_tile({99, 97, 0})}, 0, 99, 97},
      {"a station, turned", {2, {}, m.stations.back().id}, TargetBody::FOOTPRINT, 102, 98},
      {"a person", {3, {}, m.npcs[0].id}, 2, 104, 96},
      {"a person on another level", {3, {}, m.npcs[1].id}, std::nullopt},
      {"a passage", {4, {}, 77}, 5, 97, 103},
      {"a creature", {5, {}, COW}, TargetBody::MONSTER, 105, 102},
      {"a creature of links", {5, {}, SERPENT}, TargetBody::LINKED, 110, 100},
      {"a creature gone", {5, {}, 99}, std::nullopt},
      {"a player", {6, {}, std::uint64_t{OTHER.index} | std::uint64_t{OTHER.generation} << 32}, 2, 103, 100},
      {"a player not in view", {6, {}, 12}, std::nullopt},
      {"none", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    // A creature's target refers to a definition that art keeps, so art is declared first and
    // outlives the target.
    ArtMonsters art;
    const std::optional<SceneTarget> target = target_of_mark(s, c.mark, art);
    ASSERT_EQ(target.has_value(), c.body.has_value()) << c.name;
    if (!target) continue;
    EXPECT_EQ(target->body.kind, *c.body) << c.name;
    EXPECT_EQ(target->x, c.x) << c.name;
    EXPECT_EQ(target->y, c.y) << c.name;
  }
  ArtMonsters art;
  const auto station = target_of_mark(s, {2, {}, m.stations.back().id}, art);
  // One quarter turn swaps the sides, so the ring's width is the shape's height.
  EXPECT_EQ(station->body.width, furnace.height());
  EXPECT_EQ(station->body.height, furnace.width());
  const auto serpent = target_of_mark(s, {5, {}, SERPENT}, art);
  EXPECT_EQ(serpent->body.link_count, 9u);
  // Links are offsets here, so the head is at 0, whereas shown_creatures gives the same link its
  // place in the world, 110.
  EXPECT_EQ(serpent->body.links[0].x, 0.0f);  // from the head
  EXPECT_EQ(serpent->body.body.size(), 9u);
  EXPECT_EQ(serpent->definition->key, "great_serpent");
}

// The two ticks decide who is believed. When the world has reached last_tick its own focus counts
// and the pending mark is ignored, even if the focus is none; then the last pending step stands
// in, if there is one. When the world is a tick behind, the pending mark counts, even if that is
// none.
TEST(TargetRing, TheWorldsOwnTargetForTheLatestTickElseThePendingMark) {
  struct Case {
    std::string name;
    std::optional<protocol::ViewRef> focus;
    std::uint64_t last_tick;
    TargetMarkState pending;
    std::vector<Tile> walk;
    std::optional<TargetMarkState> want;
  };
  const TargetMarkState cow_mark{5, {}, COW};
  const protocol::ViewRef cow_ref{protocol::ViewRefKind::Id, {}, 0, COW, {}};
  const std::vector<Case> cases = {
      {"the world's target", cow_ref, TICK, {}, {}, cow_mark},
      {"the pending mark while the world is behind", std::nullopt, TICK + 1, cow_mark, {}, cow_mark},
      {"a pending none", cow_ref, TICK + 1, {}, {}, TargetMarkState{}},
      {"none with no walk", std::nullopt, TICK, cow_mark, {}, TargetMarkState{}},
      {"none: the walk's end stands in", std::nullopt, TICK, {}, {{101, 100, 0}, {102, 101, 0}},
       TargetMarkState{0, {102, 101, 0}, 0}},
  };
  for (const Case& c : cases) {
    SessionState s = fixture();
    s.world->header.activity = activity_of_focus(c.focus);
    s.last_tick = c.last_tick;
    s.pending_target_mark = c.pending;
    s.world->header.pending_steps = c.walk;
    const std::optional<TargetMarkState> got = target_source(s);
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.name;
    EXPECT_EQ(got->kind, c.want->kind) << c.name;
    EXPECT_EQ(got->tile, c.want->tile) << c.name;
    EXPECT_EQ(got->entity, c.want->entity) << c.name;
  }

  // Standing on the walk's end (within 0.05 tiles) rings nothing.
  SessionState s = fixture();
  s.world->header.pending_steps = {{100, 100, 0}};
  // Inside play the answer for nothing is a mark of kind NO_MARK, not an empty optional. The empty
  // one is kept for being outside play, as checked at the end.
  EXPECT_EQ(target_source(s)->kind, NO_MARK);
  ArtMonsters art;
  EXPECT_FALSE(shown_target(s, art));
  // Outside play there is no ring at all.
  s.phase = session_phase::Connecting{};
  s.pending_target_mark = cow_mark;
  EXPECT_FALSE(target_source(s));
}

// The reference goes through the activity and comes back as a mark, so both conversions have to
// agree. The values are wide on purpose: 65535 as a column, a key using the high bytes, an id of
// 32 set bits. A player packs its index low and its generation high, so {3, 9} gives 3 | 9 << 32.
TEST(TargetRing, WhatTheViewSaysThePlayerIsBusyWithReadsBackAsAMark) {
  using K = protocol::ViewRefKind;
  struct Case {
    protocol::ViewRef ref;
    TargetMarkState mark;
  };
  const std::vector<Case> cases = {
      {{K::Tile, {65535, 7, 3}, 0, 0, {}}, {0, {65535, 7, 3}, 0}},
      {{K::KeyA, {}, 0x0123456789ABCDEFull, 0, {}}, {1, {}, 0x0123456789ABCDEFull}},
      {{K::KeyD, {}, 12, 0, {}}, {4, {}, 12}},
      {{K::Id, {}, 0, 0xFFFFFFFFu, {}}, {5, {}, 0xFFFFFFFFu}},
      {{K::Player, {}, 0, 0, {3, 9}}, {6, {}, 3 | (std::uint64_t{9} << 32)}},
  };
  for (const Case& c : cases) {
    const TargetMarkState got = target_of_activity(activity_of_focus(c.ref));
    EXPECT_EQ(got.kind, c.mark.kind);
    EXPECT_EQ(got.tile, c.mark.tile);
    EXPECT_EQ(got.entity, c.mark.entity);
  }
  EXPECT_EQ(activity_of_focus(std::nullopt).kind, NO_ACTIVITY);
  EXPECT_EQ(target_of_activity(HeaderActivity{}).kind, NO_MARK);
}

TEST(SceneThings, NodesAreSpentOrLockedAsTheWorldAndTheSkillsSay) {
  SessionState s = fixture();
  WorldMirror& m = *s.world;
  const Tile tree{99, 97, 0}, oak{98, 97, 0}, spent{97, 97, 0}, upstairs{99, 97, 1};
  for (const auto& [tile, node] : {std::pair{tree, &game::nodes::tree}, std::pair{oak, &game::nodes::oak},
                                   std::pair{spent, &game::nodes::tree}, std::pair{upstairs, &game::nodes::tree}}) {
    // The mirror holds a node twice, by its tile and in the tile list of its sector, so a node
    // added by hand has to go into both.
    m.nodes_by_tile.insert_or_assign(tile, node);
    m.node_tiles_by_sector[sector_of_tile(tile)].push_back(tile);
  }
  // A state record alone does not make a node spent: both trees have one, and the tree whose
  // leading pair starts with 1 is the one expected to be depleted.
  m.node_states.push_back(NodeState{{1, 0}, &game::nodes::tree, 5, pack_xy(spent), 0});
  m.node_states.push_back(NodeState{{0, 0}, &game::nodes::tree, 6, pack_xy(tree), 0});
  struct Case {
    std::uint32_t woodcutting_xp;
    std::vector<std::array<std::uint8_t, 2>> flags;  // depleted, locked: tree, oak, spent tree
  };
  // With no experience the oak is locked and the plain trees are open; a million unlocks the oak.
  // Being spent does not depend on the skill, so the third pair stays the same.
  for (const Case& c : {Case{0, {{0, 0}, {0, 1}, {1, 0}}}, Case{1'000'000, {{0, 0}, {0, 0}, {1, 0}}}}) {
    m.header.skills = {protocol::SkillXp{game::Skill::Woodcutting, c.woodcutting_xp}};
    const std::vector<SceneNode> nodes = shown_nodes(m);
    ASSERT_EQ(nodes.size(), 3u) << "the node upstairs is left out";
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      EXPECT_EQ(nodes[i].depleted, c.flags[i][0]) << i;
      EXPECT_EQ(nodes[i].locked, c.flags[i][1]) << i;
    }
  }
}

TEST(SceneThings, StationsWithinTwentySixTilesDecorAndWallsInView) {
  SessionState s = fixture();
  WorldMirror& m = *s.world;
  // A station whose near cell is empty: only its far one counts.
  static constexpr std::array<std::string_view, 1> gap_rows{".X"};
  // Static, because the mirror's station entries hold a pointer to the definition and not a copy.
  static const game::StationDef gap{.key = "gap", .name = "Gap", .glyph = U'G', .verb = "Use", .examine = "",
                                    .shape = game::Shape::of_rows(gap_rows), .opens = game::StationUse::Make};
  testing_motion::add_station(m, game::stations::furnace, {126, 100, 0});  // 26 away
  testing_motion::add_station(m, game::stations::furnace, {127, 100, 0});  // 27 away
  testing_motion::add_station(m, gap, {126, 80, 0});                       // its cell 27 away
  // The distance is the larger of the two axis gaps, taken from an occupied cell. The X here
  // stands at (126, 80), 26 columns and 20 rows from the player, so it counts; one tile further
  // east it is 27 away and does not.
  testing_motion::add_station(m, gap, {125, 80, 0});                       // its cell 26 away
  testing_motion::add_station(m, game::stations::furnace, {100, 100, 1});
  const std::vector<game::PlacedStation> near = stations_near(m);
  ASSERT_EQ(near.size(), 2u);
  EXPECT_EQ(near[0].tile, (Tile{126, 100, 0}));
  EXPECT_EQ(near[1].tile, (Tile{125, 80, 0}));

  // The view over (100, 100) takes columns 89 to 111 and rows 94 to 106;
  // decor reaching in from the left or from the six rows below is kept.
  static constexpr std::array<std::string_view, 1> long_row{"xxxx"};
  static const game::DecorDef bench{"bench", "Bench", "", game::DecorLayer::Standing, game::Shape::of_rows(long_row),
                                    false, 0, false, nullptr};
  const SceneView view = view_over({100, 100, 0});
  const VisibleTiles visible = visible_tile_range(view);
  // The bounds are asserted first because the places below are chosen to lie just inside or just
  // outside them. The end row is exclusive: 107 means that row 106 is the last.
  ASSERT_EQ(visible.first_col, 89u);
  ASSERT_EQ(visible.end_row, 107u);
  auto& chunk = m.decor_by_sector[SectorKey{0, 1, 1}];
  // The bench is four tiles wide: from 86 it covers 86 to 89 and touches the first visible column,
  // from 85 it ends at 88. Downwards, row 112 is six below the last visible row and is kept, and
  // 113 is not.
  chunk = {{&bench, {86, 100, 0}, 0}, {&bench, {85, 100, 0}, 0}, {&bench, {100, 112, 0}, 0},
           {&bench, {100, 113, 0}, 0}};
  m.decor_by_sector[SectorKey{0, 1, 0}] = {{&bench, {100, 60, 0}, 0}};
  const std::vector<game::PlacedDecor> decor = decor_in_range(m, visible);
  ASSERT_EQ(decor.size(), 2u);
  EXPECT_EQ(decor[0].tile, (Tile{86, 100, 0}));
  EXPECT_EQ(decor[1].tile, (Tile{100, 112, 0}));

  // A wall stands on its one tile: only the visible tiles' walls are taken,
  // none from the rows below, whatever the decor there.
  m.sides.walls_by_sector[SectorKey{0, 1, 1}] = {
      {nullptr, {89, 94, 0}, 0},  {nullptr, {100, 107, 0}, 0}, {nullptr, {100, 112, 0}, 1}, {nullptr, {88, 100, 0}, 0},
      {nullptr, {112, 100, 0}, 0}, {nullptr, {100, 93, 0}, 1}, {nullptr, {111, 106, 0}, 1}};
  const game::EmptyTileSource tiles;
  const WorldScene scene = world_scene(s, view, tiles, 2.0f);
  std::vector<Tile> wall_tiles, decor_tiles;
  for (const game::PlacedWall& wall : scene.contents.walls) wall_tiles.push_back(wall.tile);
  for (const game::PlacedDecor& piece : scene.contents.decor) decor_tiles.push_back(piece.tile);
  // The two walls kept stand in opposite corners of the view, (89, 94) and (111, 106). The others
  // are outside it, four of them by a single row or column, which pins all four edges.
  EXPECT_EQ(wall_tiles, (std::vector<Tile>{{89, 94, 0}, {111, 106, 0}}));
  EXPECT_EQ(decor_tiles, (std::vector<Tile>{{86, 100, 0}, {100, 112, 0}}));
}

// A worker holding a tool that has no tool picture works in the pose of the
// station it stands at.
TEST(SceneThings, AStationsOwnPoseForAWorkerWhoseToolHasNoToolPicture) {
  using WP = WorkPose;
  namespace st = game::stations;
  struct Case {
    const game::StationDef* station;
    WorkPose pose;
  };
  const Case cases[] = {{&st::furnace, WP::HandWork},       {&st::anvil, WP::HammerStrike},
                        {&st::campfire, WP::CrouchedHandWork}, {&st::hearth, WP::CrouchedHandWork},
                        {&st::archery_bench, WP::BenchWork}, {&st::alchemy_table, WP::HandWork},
                        {&st::lectern, WP::HandWork},        {&st::drafting_table, WP::HandWork}};
  const game::EmptyTileSource tiles;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.station->key);
    SessionState s = fixture();
    WorkRecord work;
    work.activity = game::FigureActivity::Station;
    work.place = c.station;
    work.action = &game::recipes::cook_beef_hearth.action;  // its timing only
    work.tool = &game::items::knife;
    // Begun one tick ago, so the work is under way at the tick the scene is drawn for.
    work.start_tick = TICK - 1;
    work.player_tile = {103, 100, 0};
    work.work_tile = {104, 100, 0};
    s.player_work.insert_or_assign(OTHER, work);
    const WorldScene scene = world_scene(s, view_over({100, 100, 0}), tiles, 2.0f);
    const auto bo = std::find_if(scene.contents.people.begin(), scene.contents.people.end(),
                                 [](const game::Roamer& r) { return r.name == "Bo"; });
    // The check has to stop the test here, since the end iterator must not be dereferenced below.
    ASSERT_NE(bo, scene.contents.people.end());
    EXPECT_EQ(figure_work_pose(*bo), c.pose);
  }
}

TEST(HeadUp, PulsesAndSkillMarksLastFourTicks) {
  struct Case {
    double age_ticks;
    bool shown;
  };
  for (const Case c : {Case{0.0, true}, Case{3.99, true}, Case{4.0, false}, Case{-0.01, false}}) {
    SessionState s = fixture();
    s.display_tick = static_cast<double>(TICK) + c.age_ticks;
    s.world_update_marks.level_up_marks = {LevelUpMark{OTHER, TICK}, LevelUpMark{{9, 9}, TICK}};
    s.world_update_marks.level_marks = {LevelMark{3, 12, TICK}};
    const std::vector<TilePulse> pulses = shown_work_pulses(s, view_over({100, 100, 0}));
    ASSERT_EQ(pulses.size(), c.shown ? 1u : 0u) << c.age_ticks;  // the unlisted player never pulses
    const std::vector<SkillMark> marks = shown_skill_marks(s);
    ASSERT_EQ(marks.size(), c.shown ? 1u : 0u) << c.age_ticks;
    if (!c.shown) continue;
    // Pulses are placed in screen pixels: OTHER is three tiles east of the tile the view is over,
    // at 48 pixels a tile, so 500 + 144 = 644.
    EXPECT_FLOAT_EQ(pulses[0].x, 500.0f + 3 * 48);
    EXPECT_NEAR(pulses[0].age, c.age_ticks * 0.6, 1e-5);
    EXPECT_NEAR(pulses[0].window, 2.4f, 1e-6);
    EXPECT_EQ(marks[0].skill, 3);
    EXPECT_EQ(marks[0].number, 12);
    EXPECT_NEAR(marks[0].life, 2.4f, 1e-6);
  }
  EXPECT_TRUE(shown_work_pulses(new_session_state(), view_over({0, 0, 0})).empty());
}

// The started timer decides whether there is a ring, and the two risks decide its colour: red
// needs both, and one side or neither gives grey. Before the start even two risks show nothing.
TEST(HeadUp, DuelIconRedOnlyWhenBothSidesRiskTheirItems) {
  struct Case {
    bool started;
    bool mine, theirs;
    std::optional<shapes::Colour> ring;
  };
  const shapes::Colour red{1, 107.0f / 255, 94.0f / 255, 1}, grey{125.0f / 255, 132.0f / 255, 140.0f / 255, 1};
  const std::vector<Case> cases = {
      {false, 1, 1, std::nullopt}, {true, 1, 1, red}, {true, 1, 0, grey}, {true, 0, 1, grey}, {true, 0, 0, grey}};
  for (const Case& c : cases) {
    SessionState s = fixture();
    s.duel_window.emplace();
    s.duel_window->timer = c.started;
    s.duel_window->risk_mine = c.mine;
    s.duel_window->risk_theirs = c.theirs;
    EXPECT_EQ(duel_icon_ring(s), c.ring) << c.started << int{c.mine} << int{c.theirs};
  }
  EXPECT_FALSE(duel_icon_ring(fixture()));
}

TEST(ItemFlights, AHandOverFliesToThePartnerWhereThePartnerStands) {
  SessionState s = fixture();
  ItemMark mark;
  mark.code = 4;
  mark.item = &game::items::knife;
  mark.tick = TICK;
  mark.partner = OTHER;
  s.world_update_marks.item_marks = {mark};
  mark.partner = {9, 9};  // not in view
  s.world_update_marks.item_marks.push_back(mark);
  // The flight's own end is the point passed in, 100.25, and not the player's tile at 100, so
  // items keep to a figure drawn between tiles.
  const std::vector<ItemFlight> flights = shown_item_flights(s, game::FigurePoint{100.25f, 100.0f});
  // A partner out of view does not remove the flight; it is kept without another end, so has_other
  // must be read before other_x.
  ASSERT_EQ(flights.size(), 2u);
  EXPECT_EQ(flights[0].has_other, 1u);
  EXPECT_EQ(flights[0].other_x, 103.0f);
  EXPECT_EQ(flights[0].actor_x, 100.25f);
  EXPECT_EQ(flights[1].has_other, 0u);
}

TEST(WorldScene, TheWholeFeedWithAndWithoutAWorld) {
  SessionState s = fixture();
  s.fights.blows = {blow_at(999, FighterKey{OTHER}, FighterKey{COW})};
  s.fights.health_rings[FighterKey{COW}] = {{1000, 0.5f}};
  s.pending_target_mark = TargetMarkState{5, {}, COW};
  // Puts the world one tick behind, so the pending mark on the cow is taken as the target instead
  // of the world's own focus.
  s.last_tick = TICK + 1;
  const game::EmptyTileSource tiles;
  const WorldScene scene = world_scene(s, view_over({100, 100, 0}), tiles, 2.0f);
  EXPECT_EQ(scene.contents.people.size(), 2u);
  EXPECT_EQ(scene.contents.lists.creatures.size(), 2u);
  EXPECT_EQ(scene.contents.lists.health_bars.size(), 1u);
  EXPECT_EQ(scene.contents.lists.hit_numbers.size(), 1u);
  ASSERT_EQ(scene.contents.targets.size(), 1u);
  // Compares addresses: the ring and the creature list have to share one definition within a
  // scene.
  EXPECT_EQ(scene.contents.targets[0].definition, scene.contents.lists.creatures[0].monster);
  EXPECT_TRUE(scene.contents.terrain_cache_key);

  // Without a world the scene still carries a map, so whoever draws it need not test for null, but
  // it has no terrain key.
  const WorldScene bare = world_scene(new_session_state(), view_over({0, 0, 0}), tiles, 2.0f);
  EXPECT_FALSE(bare.contents.terrain_cache_key);
  EXPECT_NE(bare.contents.map, nullptr);
  EXPECT_TRUE(bare.contents.lists.creatures.empty());
  EXPECT_TRUE(bare.contents.targets.empty());
}

// What a scene holds, list by list, in a form two scenes compare by.
std::string described(const SceneContents& c) {
  // Creatures are written by key and not by address, since two scenes have definitions of their
  // own. Numbers pass through to_string with six decimals, so smaller differences do not show.
  // From the targets on, lists are compared by size alone.
  std::string out;
  const auto add = [&](const auto&... values) { ((out += std::to_string(values) + " "), ...); };
  for (const game::Roamer& r : c.people) {
    out += std::string(r.name) + " ";
    add(r.x, r.y, r.fight_pose, r.swing, r.walking);
  }
  for (const game::SceneCreature& k : c.lists.creatures) {
    out += std::string(k.monster->key) + " ";
    add(k.x, k.y, k.pose.attack_swing, k.pose.dying, k.pose.alpha, k.link_count);
  }
  for (const HealthBar& b : c.lists.health_bars) add(b.x, b.y, b.fraction);
  for (const HitNumber& n : c.lists.hit_numbers) add(n.x, n.y, n.amount, n.age);
  add(c.targets.size(), c.work_strikes.size(), c.item_flights.size(), c.writing_marks.size(), c.nodes.size(),
      c.stations.size(), c.decor.size(), c.walls.size(), c.passages.size(), c.ground_items.size(),
      c.lists.tile_marks.size(), c.path_tiles.size(), c.clock, c.alt_palette, c.darkness);
  // Writing has_value as well tells a missing key from a key of 0, which value_or would make look
  // alike.
  add(c.terrain_cache_key.value_or(0), c.terrain_cache_key.has_value(), c.map != nullptr);
  return out;
}

// A scene written over must not keep anything from the frame before. The busy session fills many
// lists, the calm one has to shrink them, and the busy one has to fill them again; each result is
// compared with a scene built from nothing.
TEST(WorldScene, AKeptSceneHoldsWhatAFreshOneHolds) {
  SessionState busy = fixture();
  const FighterKey cow{COW}, other{OTHER}, own{OWN};
  busy.fights.blows = {blow_at(997, other, cow), blow_at(998, own, cow), blow_at(999, cow, own),
                       blow_at(1000, cow, other, 5)};
  for (const FighterKey& f : {cow, other, own}) busy.fights.health_rings[f] = {{1000, 0.5f}};
  MonsterFall fall;
  fall.monster = &busy.world->monster_kinds[0];
  fall.id = 40;
  fall.tick = TICK - 2;
  fall.tile = {90, 90, 0};
  busy.fights.monster_falls.push_back(fall);
  busy.world->header.pending_steps = {{101, 100, 0}, {102, 100, 0}};
  busy.pending_target_mark = TargetMarkState{5, {}, COW};
  busy.last_tick = TICK + 1;

  SessionState calm = fixture();
  calm.fights.blows = {blow_at(999, other, cow)};
  calm.fights.health_rings[cow] = {{1000, 0.25f}};

  const game::EmptyTileSource tiles;
  WorldScene kept;
  world_scene(busy, view_over({100, 100, 0}), tiles, 2.0f, kept);
  EXPECT_EQ(described(kept.contents), described(world_scene(busy, view_over({100, 100, 0}), tiles, 2.0f).contents));
  for (const SessionState* next : {&calm, &busy}) {
    world_scene(*next, view_over({100, 100, 0}), tiles, 3.0f, kept);
    const WorldScene fresh = world_scene(*next, view_over({100, 100, 0}), tiles, 3.0f);
    EXPECT_EQ(described(kept.contents), described(fresh.contents));
  }
  // After the loop the kept scene holds the busy session again. The text form leaves addresses
  // out, so the shared definition is checked apart: a pointer left from an earlier frame would
  // differ from this frame's creature.
  ASSERT_EQ(kept.contents.targets.size(), 1u);
  EXPECT_EQ(kept.contents.targets[0].definition, kept.contents.lists.creatures[0].monster)
      << "the ring's body is this frame's definition";

  // Going from a full scene to a session with no world is the hardest case for leftovers, since
  // the lists and the terrain key have to be emptied without a world to refill them.
  world_scene(new_session_state(), view_over({0, 0, 0}), tiles, 2.0f, kept);
  EXPECT_EQ(described(kept.contents), described(world_scene(new_session_state(), view_over({0, 0, 0}), tiles, 2.0f).contents));
}

}  // namespace
}  // namespace dm::client
