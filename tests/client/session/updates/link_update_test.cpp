#include "client/session/updates/link_update.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/mirror/mirror_fixture.hpp"
#include "game/monsters.hpp"
#include "game/state/sector/codec.hpp"

namespace dm::client {
namespace {

using testing_mirror::empty_sector;
using testing_mirror::level_of;

constexpr PlayerId OWN{1, 1};
constexpr PlayerId BOB{2, 7};

game::MonsterDef rat() {
  game::MonsterDef d;
  d.key = "rat";
  d.name = "Rat";
  d.examine = "A rat.";
  d.hitpoints = 5;
  d.attack = 1;
  d.defence = 1;
  d.speed = 4;
  d.respawn_ticks = 20;
  d.body = {game::RawLink{.size = 1}};
  return d;
}

protocol::Welcome welcome_at(std::uint64_t tick) {
  protocol::Welcome w;
  w.player = OWN;
  w.view.tick = tick;
  w.view.name = "Ada";
  w.view.position = Tile{10, 10, 0};
  w.view.players.push_back(protocol::ViewPlayer{.id = OWN, .name = "Ada", .place = Tile{10, 10, 0}});
  w.view.players.push_back(protocol::ViewPlayer{.id = BOB, .name = "Bob", .place = Tile{12, 11, 0}});
  w.level = level_of(0, 0, 0).level;
  w.monsters = {rat()};
  return w;
}

protocol::ServerEvent welcome_event(protocol::Welcome w) { return protocol::ServerEvent{protocol::Box<protocol::Welcome>(std::move(w))}; }

const std::string& last_line(const SessionState& s) { return s.log.lines.back().text; }

// A session with a world and a little of every per-world kind of state.
SessionState played_session() {
  SessionState s = new_session_state();
  apply_link_update(s, welcome_event(welcome_at(100)));
  if (!s.world) throw std::runtime_error("the test welcome is refused");
  s.loot_chest.push_back(game::ItemStack{});
  s.pending_pack = game::Inventory(3);
  s.item_actions.queued = 4;
  s.friends.push_back(Friend{});
  return s;
}

TEST(LinkUpdatePlaceInLine, MovesOnlyASessionNotYetPlaying) {
  SessionState s = new_session_state();
  apply_link_update(s, protocol::PlaceInLine{5});
  apply_link_update(s, protocol::PlaceInLine{3});
  EXPECT_EQ(s.phase, SessionPhase{session_phase::WaitingInLine{3}});

  apply_link_update(s, welcome_event(welcome_at(100)));
  apply_link_update(s, protocol::PlaceInLine{2});
  EXPECT_EQ(s.phase, SessionPhase{session_phase::Playing{}});
}

TEST(LinkUpdateWelcome, BuildsTheWorldStoresWaitingSectorsAndResetsPerWorldState) {
  SessionState s = new_session_state();
  apply_link_update(s, protocol::SectorData{game::write_sector(empty_sector(SectorKey{0, 1, 0}))});
  ASSERT_EQ(s.waiting_sectors.size(), 1u);
  s.loot_chest.push_back(game::ItemStack{});
  s.pending_pack = game::Inventory(3);
  s.friends.push_back(Friend{});

  apply_link_update(s, welcome_event(welcome_at(100)));
  ASSERT_TRUE(s.world);
  EXPECT_EQ(s.phase, SessionPhase{session_phase::Playing{}});
  EXPECT_TRUE(s.world->loaded_sectors.contains(SectorKey{0, 1, 0}));
  EXPECT_EQ(s.waiting_sectors.size(), 1u);
  EXPECT_EQ(last_line(s), "Welcome, Ada! Click a tile to walk, a tree or a rock to gather it, someone to talk to them.");
  EXPECT_EQ(s.log.lines.back().kind, 2);
  ASSERT_TRUE(s.player_tracks.contains(BOB));
  EXPECT_EQ(s.player_tracks.at(BOB).count, 1);
  EXPECT_EQ(s.player_tracks.at(BOB).stops[0].tile, (Tile{12, 11, 0}));
  EXPECT_EQ(s.player_tracks.at(BOB).stops[0].tick, 100u);
  ASSERT_TRUE(s.quest_book);
  EXPECT_EQ(s.quest_book->monster_kinds.size(), 1u);
  // Per-world state goes; the player's own does not.
  EXPECT_TRUE(s.loot_chest.empty());
  EXPECT_FALSE(s.pending_pack);
  EXPECT_EQ(s.friends.size(), 1u);
}

TEST(LinkUpdateWelcome, AWelcomeAfterTheEndMakesTheSessionPlayAgain) {
  SessionState s = played_session();
  apply_link_update(s, protocol::Kicked{"bye"});
  apply_link_update(s, welcome_event(welcome_at(200)));
  EXPECT_EQ(s.phase, SessionPhase{session_phase::Playing{}});
  EXPECT_EQ(s.world->header.tick, 200u);
}

TEST(LinkUpdateWelcome, AFailedWelcomeLeavesTheOldWorldAndPerWorldState) {
  struct Case {
    const char* name;
    void (*spoil)(protocol::Welcome&);
  };
  const Case cases[] = {
      {"a refused monster definition", [](protocol::Welcome& w) { w.monsters.back().hitpoints = 0; }},
      {"a refused level", [](protocol::Welcome& w) { w.level.width = 0; }},
      {"a monster naming no kind",
       [](protocol::Welcome& w) {
         w.view.monsters.push_back(protocol::ViewMonster{.id = 9, .kind = 1, .place = Tile{11, 10, 0}});
       }},
  };
  for (const Case& c : cases) {
    SessionState s = played_session();
    protocol::Welcome w = welcome_at(300);
    c.spoil(w);
    apply_link_update(s, welcome_event(std::move(w)));
    EXPECT_EQ(s.phase, SessionPhase{session_phase::Ended{std::string(OTHER_CONTENT)}}) << c.name;
    ASSERT_TRUE(s.world) << c.name;
    EXPECT_EQ(s.world->header.tick, 100u) << c.name;
    EXPECT_EQ(s.loot_chest.size(), 1u) << c.name;
    EXPECT_TRUE(s.pending_pack) << c.name;
    EXPECT_EQ(s.item_actions.queued, 4u) << c.name;
  }
}

TEST(LinkUpdateWelcome, AFailedFirstWelcomeLeavesNoWorld) {
  SessionState s = new_session_state();
  protocol::Welcome w = welcome_at(100);
  w.monsters.push_back(rat());
  w.monsters.back().hitpoints = 0;
  apply_link_update(s, welcome_event(std::move(w)));
  EXPECT_FALSE(s.world);
  EXPECT_EQ(s.phase, SessionPhase{session_phase::Ended{std::string(OTHER_CONTENT)}});
}

TEST(LinkUpdateEnterLevel, StoresWaitingSectorsAgainOnTheNewLevel) {
  SessionState s = new_session_state();
  apply_link_update(s, protocol::SectorData{game::write_sector(empty_sector(SectorKey{1, 0, 0}))});
  apply_link_update(s, welcome_event(welcome_at(100)));
  EXPECT_FALSE(s.world->loaded_sectors.contains(SectorKey{1, 0, 0}));
  s.fights.fallen_figures = {FallenFigure{.level = 0}, FallenFigure{.level = 1}};
  s.pending_order_arrival.state = PendingOrderArrival::State::Waiting;

  apply_link_update(s, protocol::LevelChange{level_of(1, 0, 0).level, false});
  EXPECT_EQ(s.world->current_level.level.level, 1);
  EXPECT_TRUE(s.world->loaded_sectors.contains(SectorKey{1, 0, 0}));
  EXPECT_EQ(s.waiting_sectors.size(), 1u);
  ASSERT_EQ(s.fights.fallen_figures.size(), 1u);
  EXPECT_EQ(s.fights.fallen_figures[0].level, 1);
  EXPECT_EQ(s.pending_order_arrival.state, PendingOrderArrival::State::None);
}

TEST(LinkUpdateEnterLevel, AFailedLevelChangeEndsTheSessionAndKeepsWhatItReplaced) {
  // A refused level changes nothing.
  SessionState refused = played_session();
  game::MapLevel wide = level_of(1, 0, 0).level;
  wide.width = 0;
  apply_link_update(refused, protocol::LevelChange{wide, false});
  EXPECT_EQ(refused.phase, SessionPhase{session_phase::Ended{std::string(OTHER_CONTENT)}});
  EXPECT_EQ(refused.world->current_level.level.level, 0);

  // A waiting sector that cannot be stored: the new level stays, with the
  // sectors stored before the failure.
  SessionState s = played_session();
  s.waiting_sectors.push_back(empty_sector(SectorKey{1, 1, 0}));
  s.waiting_sectors.push_back(empty_sector(SectorKey{1, 0, 0}));
  NodeStateItem orphan;
  orphan.tile = Tile{5, 5, 1};
  s.world->header.node_states.push_back(orphan);
  apply_link_update(s, protocol::LevelChange{level_of(1, 0, 0).level, false});
  EXPECT_EQ(s.phase, SessionPhase{session_phase::Ended{std::string(OTHER_CONTENT)}});
  EXPECT_EQ(s.world->current_level.level.level, 1);
  EXPECT_TRUE(s.world->loaded_sectors.contains(SectorKey{1, 1, 0}));
}

TEST(LinkUpdateChat, GlobalAndLocalLines) {
  struct Case {
    protocol::ChatScope scope;
    const char* text;
    bool said;
  };
  for (const Case c : {Case{protocol::ChatScope::Global, "[Global] Bob: hi", false},
                       Case{protocol::ChatScope::Local, "Bob: hi", true}}) {
    SessionState s = played_session();
    apply_link_update(s, protocol::Chat{protocol::ChatLine{c.scope, BOB, "Bob", "hi"}});
    const LogLine& line = s.log.lines.back();
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.kind, 4);
    EXPECT_EQ(line.scope, static_cast<std::uint8_t>(c.scope));
    EXPECT_EQ(line.second, std::optional<std::string>("Bob"));
    EXPECT_EQ(s.said_texts.contains(BOB), c.said) << c.text;
    if (c.said) {
      EXPECT_EQ(s.said_texts.at(BOB), (std::pair<std::string, std::uint64_t>{"hi", 105}));
    }
  }
}

TEST(LinkUpdateEnd, EachEndingGivesItsTextOnce) {
  protocol::LoginRefusal old_protocol{protocol::LoginRefusal::OldProtocol{7}};
  protocol::LoginRefusal wrong{protocol::LoginRefusal::WrongPassword{}};
  struct Case {
    protocol::ServerEvent update;
    std::string text;
    std::uint8_t refused_for_version;
  };
  const std::vector<Case> cases = {
      {protocol::Kicked{"spam"}, "Kicked: spam", 0},
      {protocol::Ban{"cheating"}, "You have been banned: cheating", 0},
      {protocol::LoginRefused{old_protocol}, "Refused: " + protocol::text(old_protocol), 1},
      {protocol::LoginRefused{wrong}, "Refused: " + protocol::text(wrong), 0},
      {protocol::SectorData{{1, 2, 3}}, "", 0},
  };
  for (const Case& c : cases) {
    SessionState s = new_session_state();
    apply_link_update(s, c.update);
    const auto* ended = std::get_if<session_phase::Ended>(&s.phase);
    ASSERT_TRUE(ended);
    if (c.text.empty()) {
      EXPECT_TRUE(ended->reason.starts_with("the server sent a broken sector: ")) << ended->reason;
      EXPECT_GT(ended->reason.size(), std::string("the server sent a broken sector: ").size());
      EXPECT_TRUE(s.waiting_sectors.empty());
    } else {
      EXPECT_EQ(ended->reason, c.text);
    }
    EXPECT_EQ(s.refused_for_version, c.refused_for_version) << c.text;
    EXPECT_EQ(s.log.lines.back().text, ended->reason);
    EXPECT_EQ(s.log.lines.back().kind, 3);
  }
}

TEST(LinkUpdateEnd, UpdatesAreStillAppliedAfterTheEnd) {
  SessionState s = played_session();
  apply_link_update(s, protocol::Kicked{"spam"});
  apply_link_update(s, protocol::Ban{"later"});
  apply_link_update(s, protocol::Chat{protocol::ChatLine{protocol::ChatScope::Local, BOB, "Bob", "hi"}});
  apply_link_update(s, protocol::PackSlots{game::Inventory(2)});
  apply_link_update(s, protocol::SectorData{game::write_sector(empty_sector(SectorKey{0, 2, 2}))});
  EXPECT_EQ(s.phase, SessionPhase{session_phase::Ended{"Kicked: spam"}});
  EXPECT_EQ(last_line(s), "Bob: hi");
  ASSERT_TRUE(s.pending_pack);
  EXPECT_EQ(s.pending_pack->size(), 2u);
  EXPECT_TRUE(s.world->loaded_sectors.contains(SectorKey{0, 2, 2}));
}

TEST(LinkUpdateWorld, AWorldUpdateMovesTheHeaderAndThePendingPackIn) {
  SessionState s = played_session();
  apply_link_update(s, protocol::PackSlots{game::Inventory(2)});
  apply_link_update(s, protocol::PackSlots{game::Inventory(5)});
  protocol::WorldUpdate update;
  update.view = welcome_at(101).view;
  apply_link_update(s, protocol::ServerEvent{protocol::Box<protocol::WorldUpdate>(std::move(update))});
  EXPECT_EQ(s.map_sketches.world_update_seen, 1);
  EXPECT_EQ(s.world->header.tick, 101u);
  EXPECT_EQ(s.world->pack.size(), 5u);
  EXPECT_FALSE(s.pending_pack);
}

}  // namespace
}  // namespace dm::client
