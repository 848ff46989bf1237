/*
 * Checks how the session becomes the list of figures to draw at a given display tick.
 * collect_roamers lists the players first and then the NPCs, leaving out those too far away, and
 * roamer_figure makes the figure of one player. Position, stance, work and fading are computed
 * from tracks, blows and records kept in the session, so the tests set those up and then read the
 * figures at chosen fractions of a tick. The last large test prints a whole mixed list and
 * compares it as text.
 */
#include "client/session/motion/roamers.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "base/angles.hpp"
#include "client/session/motion/fights.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "client/session/motion/tracks.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using testing_motion::OWN;
namespace items = game::items;

// Gives the first match or null. The pointer leads into the list, which must outlive it.
const game::Roamer* find_named(const std::vector<game::Roamer>& list, std::string_view name) {
  for (const game::Roamer& r : list)
    if (r.name == name) return &r;
  return nullptr;
}

TEST(NpcFigure, NamesOnlyThoseTalkedToAndCentresTheirFootprint) {
  static constexpr std::string_view rows[] = {"XX", "XX", "XX"};
  // Static because add_npc stores the outfit's address in the entry.
  static const game::OutfitDef tall{"tall", "Tall", game::Shape::of_rows(rows)};
  SessionState s = testing_motion::session_with_world();
  testing_motion::add_player(s, OWN, {10, 10, 0});
  testing_motion::add_npc(s, game::npcs::assay_ledger, game::outfits::wool_robe, {12, 10, 0});
  testing_motion::add_npc(s, game::npcs::banker, game::outfits::forge_apron, {14, 10, 0});
  testing_motion::add_npc(s, game::npcs::judge, tall, {20, 20, 0}, 1);
  const auto list = collect_roamers(s);
  ASSERT_EQ(list.size(), 4u);

  const game::Roamer& ledger = list[1];
  EXPECT_EQ(ledger.kind, game::PersonKind::Dressed);
  EXPECT_EQ(ledger.name, "") << "its verb is Read";
  EXPECT_EQ(ledger.worn.worn[static_cast<std::size_t>(game::EquipPart::Body)], &items::apprentice_robe);
  EXPECT_EQ(list[2].name, "Banker");
  EXPECT_EQ(list[2].worn, game::Equipment{});

  // The shape is 2 wide and 3 deep, and rotation 1 turns it to 3 by 2. The centre of a footprint
  // starting at (20, 20) is then 20 + (3 - 1) / 2 = 21 and 20 + (2 - 1) / 2 = 20.5.
  const game::Roamer& judge = list[3];
  EXPECT_EQ(judge.x, 21.0f);
  EXPECT_EQ(judge.y, 20.5f);
  EXPECT_EQ(judge.facing, base::PI) << "a wide person faces along its rotation";
  EXPECT_EQ(list[2].facing, base::HALF_PI);
}

// One moment t with the values expected then: arm is compared with work_lean, flash with work_rise
// and before_impact with shows_product.
struct WorkCase {
  double t;
  float arm;
  float flash;
  std::uint8_t before_impact;
};

// A roaming person at (30, 30) facing a station at (31, 30), working since tick 100.
game::Roamer working_figure(const game::StationDef& station, double t) {
  SessionState s = testing_motion::session_with_world(100);
  testing_motion::add_player(s, OWN, {30, 32, 0});
  const NpcEntry n = testing_motion::add_npc(s, game::npcs::banker, game::outfits::forge_apron, {30, 30, 0}, 0, true);
  testing_motion::add_station(*s.world, station, {31, 30, 0});
  s.world->header.roamers = {{n.id, {30, 30, 0}, 2, 1}};
  // Must come after the roamers are listed in the header, since the person's track is made from
  // the mirror. The header's tick is 100 here, which is where the work starts.
  update_tracks(s.npc_motion, *s.world);
  s.display_tick = t;
  const auto list = collect_roamers(s);
  // The player is entry 0. With at(), a person missing from the list throws instead of reading
  // past its end.
  return list.at(1);
}

// Work starts at 100, so the anvil is struck at 102, 104 and 106 and the furnace, worked without a
// tool, at 103 and 106. On those ticks arm and flash are both 1; at the moments sampled between
// them the arm is at 0.55 with no flash. shows_product is 1 until the first impact and 0 from then
// on.
TEST(NpcFigure, StrikesEveryTwoTicksWithAToolAndEveryThreeWithout) {
  struct Station {
    const game::StationDef* station;
    bool tool;
    std::vector<WorkCase> cases;
  };
  const std::vector<Station> stations = {
      {&game::stations::anvil, true,
       {{101.0, 0.55f, 0.0f, 1}, {102.0, 1.0f, 1.0f, 0}, {103.0, 0.55f, 0.0f, 0}, {104.0, 1.0f, 1.0f, 0},
        {106.0, 1.0f, 1.0f, 0}}},
      {&game::stations::furnace, false,
       {{102.0, 0.55f, 0.0f, 1}, {103.0, 1.0f, 1.0f, 0}, {104.0, 0.55f, 0.0f, 0}, {105.5, 0.55f, 0.0f, 0},
        {106.0, 1.0f, 1.0f, 0}}},
  };
  for (const Station& st : stations) {
    for (const WorkCase& c : st.cases) {
      SCOPED_TRACE(testing::Message() << st.station->key << " at " << c.t);
      const game::Roamer r = working_figure(*st.station, c.t);
      EXPECT_EQ(r.activity, game::FigureActivity::Station);
      EXPECT_EQ(std::get<const game::StationDef*>(r.activity_def), st.station);
      EXPECT_EQ(r.recipe, &first_station_recipe(*st.station));
      EXPECT_EQ(r.work_mode, st.tool ? 0 : 1);
      EXPECT_EQ(r.held_tool != nullptr, st.tool);
      EXPECT_EQ(r.target, (game::FigurePoint{31.0f, 30.0f}));
      EXPECT_NEAR(r.work_lean, c.arm, 1e-5);
      EXPECT_NEAR(r.work_rise, c.flash, 1e-5);
      EXPECT_EQ(r.shows_product, c.before_impact);
      EXPECT_EQ(r.work_weight, 1.0f);
    }
  }
}

// At each age either the record or the live player is drawn, not both. The tip is half done at
// 0.75 ticks, and the alpha falls by 1.25 a tick towards 3.5: at 3.0 it is 0.5 * 1.25 = 0.625. One
// who yielded doesn't fade but is nearly upright again at 4.1, and the live figure takes over at
// 4.2.
TEST(CollectRoamers, DrawsAFallenPlayerFromItsRecordWhileItFades) {
  struct Case {
    double age;
    bool yielded;
    bool from_record;
    bool live;
    float tip;
    float alpha;
  } cases[] = {
      {-0.5, 0, true, false, 0.0f, 1.0f},  // stands until its tick
      {0.75, 0, true, false, 0.5f, 1.0f},  {3.0, 0, true, false, 1.0f, 0.625f}, {3.4, 0, true, false, 1.0f, 0.125f},
      {3.5, 0, true, false, 1.0f, 0.0f},   {3.6, 0, false, true, 0, 0},          {4.1, 1, true, false, 0.0089f, 1.0f},
      {4.199999809265137, 1, true, false, 0.0f, 1.0f},  // the single-precision 4.2
      {4.2, 1, false, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.age << " yielded " << int{c.yielded});
    SessionState s = testing_motion::session_with_world(100);
    testing_motion::add_player(s, OWN, {10, 10, 0}, "me");
    testing_motion::add_player(s, {2, 1}, {12, 10, 0}, "live");
    FallenFigure f;
    f.roamer.name = "record";
    f.player = {2, 1};
    // This id ties the record to the live player of the same id, who is hidden while the record is
    // drawn.
    f.tick = 100;
    f.yielded = c.yielded;
    s.fights.fallen_figures.push_back(f);
    s.display_tick = 100.0 + c.age;
    const auto list = collect_roamers(s);
    EXPECT_EQ(find_named(list, "live") != nullptr, c.live);
    const game::Roamer* record = find_named(list, "record");
    ASSERT_EQ(record != nullptr, c.from_record);
    // The assertion above also passes when no record was expected and none was found.
    if (!record) continue;
    EXPECT_EQ(record->fading, c.age < 0 ? 0u : 1u);
    EXPECT_NEAR(record->tip, c.tip, 1e-4);
    EXPECT_NEAR(record->alpha, c.alpha, 1e-5);
  }
}

TEST(RoamerFigure, ReadyStanceShowsWornArrowsOnlyOfTheBowsStyle) {
  game::Monster beast;
  beast.body = game::plain_body();
  for (const game::ItemDef* ammo : {&items::bronze_arrows, &items::spark_scroll}) {
    SCOPED_TRACE(ammo->key);
    SessionState s = testing_motion::session_with_world(100);
    const HeaderPlayer me = testing_motion::add_player(s, OWN, {10, 10, 0});
    // The own player's gear is read from the world's worn_items, while other players carry theirs
    // in their HeaderPlayer entry.
    s.world->worn_items.worn[static_cast<std::size_t>(game::EquipPart::Weapon)] = &items::shortbow;
    s.world->worn_items.worn[game::AMMO_SLOT] = ammo;
    s.world->worn_items.ammo_count = 20;
    s.fights.blows = {Blow{99, &beast, FighterKey{OWN}, FighterKey{std::uint32_t{7}}, 2, {12, 10, 0}, false}};
    s.fights.monster_tracks.insert_or_assign(7, MonsterTrack{new_track(99, {12, 10, 0}), &beast});
    const game::Roamer r = roamer_figure(s, *s.world, me, 100.0);
    EXPECT_EQ(r.fight_pose, 1);
    EXPECT_EQ(r.fight_ammo, ammo == &items::bronze_arrows ? ammo : nullptr);
  }
}

// Both calls use the same session, whose display tick is 109, so the tick passed in decides: nine
// ticks after the blow the stance is gone, at 104 it is still held.
TEST(RoamerFigure, StandsAtEaseLongAfterAFight) {
  game::Monster beast;
  beast.body = game::plain_body();
  SessionState s = testing_motion::session_with_world(109);
  const HeaderPlayer me = testing_motion::add_player(s, OWN, {10, 10, 0});
  s.fights.blows = {Blow{100, &beast, FighterKey{OWN}, FighterKey{std::uint32_t{7}}, 2, {11, 10, 0}, false}};
  s.fights.monster_tracks.insert_or_assign(7, MonsterTrack{new_track(100, {11, 10, 0}), &beast});
  EXPECT_EQ(roamer_figure(s, *s.world, me, 109.0).fight_pose, game::FIGHT_POSE_NONE);
  EXPECT_EQ(roamer_figure(s, *s.world, me, 104.0).fight_pose, 2) << "still facing it five ticks on";
}

TEST(RoamerFigure, BusyHandsPutTheWeaponAway) {
  SessionState s = testing_motion::session_with_world(50);
  HeaderPlayer& other = testing_motion::add_player(s, {2, 1}, {10, 10, 0});
  other.worn.worn[static_cast<std::size_t>(game::EquipPart::Weapon)] = &items::bronze_sword;
  other.worn.worn[static_cast<std::size_t>(game::EquipPart::Head)] = &items::bronze_full_helm;
  const HeaderPlayer copy = other;
  // Busy from 48 up to but not including 53: at 52.9 the weapon is hidden while the helm stays,
  // and at 53.0 the gear is whole again.
  s.hands_busy.insert_or_assign(PlayerId{2, 1}, HandsBusy{48, 53, {10, 10, 0}});
  const game::Roamer busy = roamer_figure(s, *s.world, copy, 52.9);
  EXPECT_EQ(busy.worn.worn[static_cast<std::size_t>(game::EquipPart::Weapon)], nullptr);
  EXPECT_EQ(busy.worn.worn[static_cast<std::size_t>(game::EquipPart::Head)], &items::bronze_full_helm);
  EXPECT_EQ(roamer_figure(s, *s.world, copy, 53.0).worn, copy.worn);
}

// The arguments must keep the order of the placeholders. Rounding to three or four decimals keeps
// tiny float differences out of the comparison.
std::string describe(const game::Roamer& r) {
  return fmt::format(
      "{} {:?} at ({:.3f}, {:.3f}) facing {:.4f} walk {} {:.3f} pose {} swing {:.3f} {:.3f} activity {} {:.3f} {:.3f} "
      "weight {:.3f} chat {:?} fade {} {:.3f} {:.3f} cape {}",
      static_cast<int>(r.kind), r.name, r.x, r.y, r.facing, r.walking, r.walk_phase, r.fight_pose, r.swing, r.lunge,
      static_cast<int>(r.activity), r.work_lean, r.work_rise, r.work_weight, r.chat.value_or("-"), r.fading, r.tip,
      r.alpha, static_cast<int>(r.cape));
}

// A mirror with every kind of figure in it.
SessionState canned_session() {
  SessionState s = testing_motion::session_with_world(200);
  testing_motion::add_player(s, OWN, {40, 40, 0}, "Wren");
  HeaderPlayer& other = testing_motion::add_player(s, {2, 1}, {42, 40, 0}, "Osric");
  // Set before the next add_player, which may move the players' storage and leave this reference
  // dangling. It shows up as cape 1 in the print.
  other.sway = true;
  testing_motion::add_player(s, {3, 1}, {44, 44, 0}, "Fen");
  // At display tick 200.5 the player is halfway between the stops of 200 and 201, so it is drawn
  // at x 40.5 although its header tile is 40.
  Track walk = new_track(199, {39, 40, 0});
  push_track_stop(walk, 200, {40, 40, 0}, std::nullopt);
  push_track_stop(walk, 201, {41, 40, 0}, std::nullopt);
  s.player_tracks.insert_or_assign(OWN, walk);
  s.player_facing.insert_or_assign(OWN, 0.25f);
  s.said_texts.insert_or_assign(PlayerId{2, 1}, std::pair{std::string("hello"), std::uint64_t{203}});
  FallenFigure fell;
  fell.roamer.kind = game::PersonKind::OtherPlayer;
  fell.roamer.name = "Fen";
  fell.roamer.x = 44;
  fell.roamer.y = 44;
  fell.player = {3, 1};
  // Fell at 199, so 1.5 ticks ago at 200.5: fully tipped over and not yet fading, which prints as
  // 1.000 1.000.
  fell.tick = 199;
  s.fights.fallen_figures.push_back(fell);

  // Copied, since adding further NPCs may move the list, and the id is needed below.
  const NpcEntry banker = testing_motion::add_npc(s, game::npcs::banker, game::outfits::forge_apron, {45, 40, 0});
  testing_motion::add_npc(s, game::npcs::toolsmith, game::outfits::wool_robe, {90, 90, 0});  // too far
  const NpcEntry smith =
      testing_motion::add_npc(s, game::npcs::toolsmith, game::outfits::wool_robe, {50, 50, 0}, 0, true);
  testing_motion::add_station(*s.world, game::stations::anvil, {51, 50, 0});
  s.world->header.roamers = {{smith.id, {50, 50, 0}, 2, 1}};
  // Wound back while the tracks are made, so that the smith's work starts at 198 and he is in
  // mid-stroke at 200.5. The tick is put back afterwards for the rest of the session.
  s.world->header.tick = 198;
  update_tracks(s.npc_motion, *s.world);
  s.world->header.tick = 200;
  s.npc_lines.entries[banker.id] = {{199, "Welcome."}};
  s.display_tick = 200.5;
  return s;
}

TEST(CollectRoamers, PrintsTheSameListForTheSameMirror) {
  const std::string expected =
      "0 \"Wren\" at (40.500, 40.000) facing 0.2500 walk 1 1.500 pose 3 swing 0.550 0.000 activity 2 0.000 0.000 "
      "weight 0.000 chat \"-\" fade 0 0.000 1.000 cape 0\n"
      "1 \"Osric\" at (42.000, 40.000) facing 1.5708 walk 0 0.000 pose 3 swing 0.550 0.000 activity 2 0.000 0.000 "
      "weight 0.000 chat \"hello\" fade 0 0.000 1.000 cape 1\n"
      "1 \"Fen\" at (44.000, 44.000) facing 1.5708 walk 0 0.000 pose 3 swing 0.550 0.000 activity 2 0.000 0.000 "
      "weight 0.000 chat \"-\" fade 1 1.000 1.000 cape 0\n"
      "2 \"Banker\" at (45.000, 40.000) facing 1.5708 walk 0 0.000 pose 3 swing 0.550 0.000 activity 2 0.000 0.000 "
      "weight 0.000 chat \"Welcome.\" fade 0 0.000 1.000 cape 0\n"
      "2 \"Toolsmith\" at (50.000, 50.000) facing 1.5708 walk 0 0.000 pose 3 swing 0.550 0.000 activity 1 0.842 0.000 "
      "weight 1.000 chat \"-\" fade 0 0.000 1.000 cape 0\n";
  // The session is built anew for each run, so the text must not depend on where its objects
  // happen to lie in memory.
  for (int run = 0; run < 2; ++run) {
    const SessionState s = canned_session();
    std::string printed;
    for (const game::Roamer& r : collect_roamers(s)) printed += describe(r) + "\n";
    EXPECT_EQ(printed, expected);
  }
}

TEST(CollectRoamers, NothingWithoutAWorld) { EXPECT_TRUE(collect_roamers(new_session_state()).empty()); }

}  // namespace
}  // namespace dm::client
