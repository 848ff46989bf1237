/*
 * Drives a client session with server events and checks what each one leaves in it. Tests hand
 * events to apply_link_update, some built directly and some first written as wire bytes and read
 * back through a LinkReader. Most start from played_session, which has already taken a welcome,
 * while those about the time before or around the first welcome start from a bare session. Answers
 * such as the pack, ground items and graves wait in pending fields until a world update moves them
 * into the world, so their tests send that update too. A failed or refused event shows as an Ended
 * phase, as a line in the log, or as both.
 */
#include "client/session/updates/link_update.hpp"

#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/session/corner_switch.hpp"
#include "client/session/mirror/mirror_fixture.hpp"
#include "client/session/town_book.hpp"
#include "client/session/updates/link_answers.hpp"
#include "game/content/registry.hpp"
#include "game/monsters.hpp"
#include "game/state/sector/codec.hpp"
#include "protocol/link/reader.hpp"
#include "protocol/message_bytes.hpp"
#include "protocol/wire/codec.hpp"
#include "protocol/wire/frame.hpp"
#include "support/counting_new/counting_new.hpp"

namespace dm::client {
namespace {

using testing_mirror::empty_sector;
using testing_mirror::level_of;

constexpr PlayerId OWN{1, 1};
constexpr PlayerId BOB{2, 7};

// A definition the welcome accepts. Tests of refusal copy it and spoil one field, such as
// hitpoints set to 0, so the rest must stay valid for the refusal to have a single cause.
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

// A welcome to level 0 with both players in view and one monster kind. Kind 0 is therefore the
// only index a monster in view may name, and the view itself lists no monsters. The tick is the
// part that varies, which lets a test tell an old world (100) from a new one (200 or 300).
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

// The event carries the welcome in a Box, so it has to be wrapped here before it can be applied
// like the smaller events.
protocol::ServerEvent welcome_event(protocol::Welcome w) { return protocol::ServerEvent{protocol::Box<protocol::Welcome>(std::move(w))}; }

// Needs at least one line in the log, because back() of an empty vector is undefined. A session
// that has taken a welcome has its greeting there.
const std::string& last_line(const SessionState& s) { return s.log.lines.back().text; }

// A session with a world and a little of every per-world kind of state.
SessionState played_session() {
  SessionState s = new_session_state();
  apply_link_update(s, welcome_event(welcome_at(100)));
  // Throws because ASSERT_TRUE returns without a value and so cannot be used in a function that
  // returns a session.
  if (!s.world) throw std::runtime_error("the test welcome is refused");
  // The chest, the pending pack and the queued count belong to the world and should go with it.
  // The friend belongs to the player and should outlive a new welcome.
  s.loot_chest.push_back(game::ItemStack{});
  s.pending_pack = game::Inventory(3);
  s.item_actions.queued = 4;
  s.friends.push_back(Friend{});
  return s;
}

TEST(LinkUpdatePlaceInLine, MovesOnlyASessionNotYetPlaying) {
  SessionState s = new_session_state();
  // Of two places the later one counts, so the session waits at 3. Once it is playing, a place in
  // line changes nothing, or a late one would throw the player back into the queue.
  apply_link_update(s, protocol::PlaceInLine{5});
  apply_link_update(s, protocol::PlaceInLine{3});
  EXPECT_EQ(s.phase, SessionPhase{session_phase::WaitingInLine{3}});

  apply_link_update(s, welcome_event(welcome_at(100)));
  apply_link_update(s, protocol::PlaceInLine{2});
  EXPECT_EQ(s.phase, SessionPhase{session_phase::Playing{}});
}

TEST(LinkUpdateWelcome, BuildsTheWorldStoresWaitingSectorsAndResetsPerWorldState) {
  SessionState s = new_session_state();
  // The sector comes before there is a world to put it in, so it waits. The welcome then stores it
  // in the new world but leaves it in the waiting list too, where a later change of level can find
  // it again.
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
  EXPECT_EQ(s.log.lines.back().kind, LogLineKind::Information);
  ASSERT_TRUE(s.player_tracks.contains(BOB));
  EXPECT_EQ(s.player_tracks.at(BOB).count, 1);
  // A track begins with a single stop: the place and tick of the welcome.
  EXPECT_EQ(s.player_tracks.at(BOB).stops[0].tile, (Tile{12, 11, 0}));
  EXPECT_EQ(s.player_tracks.at(BOB).stops[0].tick, 100u);
  ASSERT_TRUE(s.quest_book);
  // The quest book takes its monster kinds from the welcome, here the one rat.
  EXPECT_EQ(s.quest_book->monster_kinds.size(), 1u);
  // Per-world state goes; the player's own does not.
  EXPECT_TRUE(s.loot_chest.empty());
  EXPECT_FALSE(s.pending_pack);
  EXPECT_EQ(s.friends.size(), 1u);
}

#if defined(__SANITIZE_ADDRESS__)
// Declared by hand; the address sanitizer's runtime provides the definition, under its C name.
extern "C" void __sanitizer_purge_allocator();
#endif

// The pages the process holds in memory, in bytes, once the allocator has
// given back what is free (the address sanitizer's quarantine holds a
// quarter of a gigabyte of freed blocks otherwise).
std::uint64_t resident_bytes() {
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_purge_allocator();
#else
  // Asks the C library to return free heap pages to the system, so that freed blocks don't count
  // as memory still held.
  malloc_trim(0);
#endif
  std::ifstream statm("/proc/self/statm");
  std::uint64_t size = 0, resident = 0;
  // The first two numbers of statm are the total and the resident size, both counted in pages,
  // hence the multiplication by the page size below.
  statm >> size >> resident;
  return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// The largest level has a closed bit for each of its 4.3 billion tiles: a
// welcome that cleared them, or copied or compared them, would take seconds
// and keep half a gigabyte, and a server could send one after another. The
// bounds are on memory, which the machine's load cannot move.
TEST(LinkUpdateWelcome, WelcomesOfTheLargestLevelCostLittleMemory) {
  SessionState s = new_session_state();
  protocol::Welcome largest = welcome_at(100);
  largest.level = game::MapLevel{0, 0, 0, 65535, 65535};
  const std::uint64_t before = resident_bytes();
  const testing_alloc::Allocations made = testing_alloc::allocations_of([&] {
    // Twenty in a row, so that anything a welcome keeps or fails to give back adds up.
    // welcome_event takes its argument by value, so the copy of the welcome is part of what is
    // counted.
    for (int i = 0; i < 20; ++i) apply_link_update(s, welcome_event(largest));
  });
  ASSERT_TRUE(s.world);
  const std::uint64_t after = resident_bytes();
  // Taking the smaller of the two keeps the unsigned subtraction from wrapping when memory has
  // shrunk: with 100 before and 90 after, this is 90 - 90 = 0.
  const std::uint64_t grown = after - std::min(after, before);
  // Many times what the welcomes keep, and far below what a single cleared
  // grid costs.
  EXPECT_LT(grown, std::uint64_t{128} << 20) << "bytes left resident: " << grown;
  // Nor may a welcome build a table with an entry for each of the level's
  // million blocks: 8 bytes an entry would be 8 MiB a welcome.
  EXPECT_LT(made.bytes / 20, std::uint64_t{1} << 20) << "bytes allocated a welcome: " << made.bytes / 20;
  // The grid is whole: its far corner can be closed and read back.
  const Tile corner{65534, 65534, 0};
  // The width is 65535, so 65534 is the last tile in each direction. Reading the neighbour as open
  // shows that one bit was set and not a whole block.
  s.world->blocked_tiles.set_tile_flag(corner);
  EXPECT_TRUE(s.world->blocked_tiles.tile_flag(corner));
  EXPECT_FALSE(s.world->blocked_tiles.tile_flag(Tile{65533, 65534, 0}));
}

// An Ended phase is not final: a new welcome replaces both the phase and the world, as the tick of
// 200 shows.
TEST(LinkUpdateWelcome, AWelcomeAfterTheEndMakesTheSessionPlayAgain) {
  SessionState s = played_session();
  apply_link_update(s, protocol::Kicked{"bye"});
  apply_link_update(s, welcome_event(welcome_at(200)));
  EXPECT_EQ(s.phase, SessionPhase{session_phase::Playing{}});
  EXPECT_EQ(s.world->header.tick, 200u);
}

// A new welcome brings new sketches; a map that was sketching asks for them
// again, unless the new world's first quest holds the map back.
TEST(LinkUpdateWelcome, AMapThatWasSketchingAsksAgainWhenTheMapMayShow) {
  using Rounds = std::vector<protocol::RoundOrder>;
  protocol::Welcome held_back = welcome_at(200);
  protocol::QuestDef paces;
  paces.key = "mind_the_paces";
  held_back.quests = {paces};
  // Puts the player at step 0 of quest 0, the paces quest, which is the state in which the map may
  // not show.
  held_back.quest_list = {protocol::QuestEntry{0, protocol::AtStep{0}}};
  struct Case {
    const char* name;
    bool switched_on;
    protocol::Welcome welcome;
    // Serves as two expectations: the requests that must be queued, and, by being empty or not,
    // whether the session is still sketching afterwards.
    Rounds asked;
  };
  const Case cases[] = {
      {"sketching, the paces done", true, welcome_at(200), {protocol::round_order::RoundsOn{}}},
      {"not sketching", false, welcome_at(200), {}},
      {"sketching, the first quest holding the map back", true, held_back, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionState s = played_session();
    // The switch must be on before the second welcome, since what matters is whether a map already
    // sketching starts again.
    if (c.switched_on) toggle_corner_switch(s);
    s.map_sketches.summaries.insert_or_assign(SectorKey{0, 0, 0}, SketchSummary{});
    apply_link_update(s, welcome_event(c.welcome));
    EXPECT_EQ(s.map_sketches.sketching, !c.asked.empty());
    // Compares the whole list, so a request left over from before the welcome would fail the case
    // as surely as a missing one.
    EXPECT_EQ(s.map_sketches.map_requests, c.asked);
    EXPECT_TRUE(s.map_sketches.summaries.empty()) << "the old world's sketches are gone";
  }
}

TEST(LinkUpdateWelcome, AFailedWelcomeLeavesTheOldWorldAndPerWorldState) {
  struct Case {
    const char* name;
    // Breaks one thing in a welcome that is otherwise accepted.
    void (*spoil)(protocol::Welcome&);
  };
  const Case cases[] = {
      {"a refused monster definition", [](protocol::Welcome& w) { w.monsters.back().hitpoints = 0; }},
      {"a refused level", [](protocol::Welcome& w) { w.level.width = 0; }},
      {"a monster naming no kind",
       [](protocol::Welcome& w) {
         // Kind 1 is past the end of the kinds, since the welcome defines the rat alone. Without
         // this check the monster would point at a definition that doesn't exist.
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
    // The tick is still 100 and not 300, so the refused welcome did not get as far as replacing
    // the header. The checks below hold the state that a good welcome would have cleared, which
    // shows that clearing waits until the new world is known to be good.
    EXPECT_EQ(s.world->header.tick, 100u) << c.name;
    EXPECT_EQ(s.loot_chest.size(), 1u) << c.name;
    EXPECT_TRUE(s.pending_pack) << c.name;
    EXPECT_EQ(s.item_actions.queued, 4u) << c.name;
  }
}

TEST(LinkUpdateWelcome, AFailedFirstWelcomeLeavesNoWorld) {
  SessionState s = new_session_state();
  protocol::Welcome w = welcome_at(100);
  // The first rat is sound and the second is not; one bad definition is enough to refuse the whole
  // welcome.
  w.monsters.push_back(rat());
  w.monsters.back().hitpoints = 0;
  apply_link_update(s, welcome_event(std::move(w)));
  EXPECT_FALSE(s.world);
  EXPECT_EQ(s.phase, SessionPhase{session_phase::Ended{std::string(OTHER_CONTENT)}});
}

TEST(LinkUpdateEnterLevel, StoresWaitingSectorsAgainOnTheNewLevel) {
  SessionState s = new_session_state();
  // A sector key begins with the level, so this sector belongs to level 1. The welcome is to level
  // 0, where it cannot be stored, and it has to go on waiting.
  apply_link_update(s, protocol::SectorData{game::write_sector(empty_sector(SectorKey{1, 0, 0}))});
  apply_link_update(s, welcome_event(welcome_at(100)));
  EXPECT_FALSE(s.world->loaded_sectors.contains(SectorKey{1, 0, 0}));
  // One figure on the level being left and one on the level being entered. Only the second may
  // remain, or a figure of the old level would lie on the new one.
  s.fights.fallen_figures = {FallenFigure{.level = 0}, FallenFigure{.level = 1}};
  s.pending_order_arrival.state = PendingOrderArrival::State::Waiting;

  apply_link_update(s, protocol::LevelChange{level_of(1, 0, 0).level, false});
  EXPECT_EQ(s.world->current_level.level.level, 1);
  EXPECT_TRUE(s.world->loaded_sectors.contains(SectorKey{1, 0, 0}));
  // Storing a waiting sector does not use it up; it stays for another change of level.
  EXPECT_EQ(s.waiting_sectors.size(), 1u);
  ASSERT_EQ(s.fights.fallen_figures.size(), 1u);
  EXPECT_EQ(s.fights.fallen_figures[0].level, 1);
  EXPECT_EQ(s.pending_order_arrival.state, PendingOrderArrival::State::None);
}

TEST(LinkUpdateEnterLevel, AFailedLevelChangeEndsTheSessionAndKeepsWhatItReplaced) {
  // A refused level changes nothing.
  SessionState refused = played_session();
  game::MapLevel wide = level_of(1, 0, 0).level;
  // A level of width 0 is refused before the world is touched, so the session ends with level 0
  // still in place.
  wide.width = 0;
  apply_link_update(refused, protocol::LevelChange{wide, false});
  EXPECT_EQ(refused.phase, SessionPhase{session_phase::Ended{std::string(OTHER_CONTENT)}});
  EXPECT_EQ(refused.world->current_level.level.level, 0);

  // A waiting sector that cannot be stored: the new level stays, with the
  // sectors stored before the failure.
  SessionState s = played_session();
  // The order matters. Sector (1, 1, 0) goes in first and succeeds, then (1, 0, 0) fails. The
  // other way round there would be no stored sector to show that earlier work is kept.
  s.waiting_sectors.push_back(empty_sector(SectorKey{1, 1, 0}));
  s.waiting_sectors.push_back(empty_sector(SectorKey{1, 0, 0}));
  NodeStateItem orphan;
  // A node state at (5, 5) on level 1, which lies in sector (1, 0, 0). That sector is empty and
  // has no node there for the state to belong to, which is what makes storing it fail.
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
    // Whether the line also becomes a said text for the speaker's bubble. Local talk does; a
    // global line is only logged.
    bool said;
  };
  for (const Case c : {Case{protocol::ChatScope::Global, "[Global] Bob: hi", false},
                       Case{protocol::ChatScope::Local, "Bob: hi", true}}) {
    SessionState s = played_session();
    apply_link_update(s, protocol::Chat{protocol::ChatLine{c.scope, BOB, "Bob", "hi"}});
    const LogLine& line = s.log.lines.back();
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.kind, LogLineKind::Chat);
    EXPECT_EQ(line.scope, c.scope);
    EXPECT_EQ(line.second, std::optional<std::string>("Bob"));
    EXPECT_EQ(s.said_texts.contains(BOB), c.said) << c.text;
    if (c.said) {
      // The number is a tick: the session stands at 100 and the text is kept until five ticks
      // later, 105.
      EXPECT_EQ(s.said_texts.at(BOB), (std::pair<std::string, std::uint64_t>{"hi", 105}));
    }
  }
}

// The bubble shows 80 characters and "…" for more: of a longer text the
// session keeps 81, enough to know there is more; the log line stays whole.
TEST(LinkUpdateChat, ASaidTextKeepsWhatItsBubbleCanShow) {
  // Each character is an é, two bytes in UTF-8. A limit counted in bytes would cut at about half
  // the length and fail the cases below.
  const auto said = [](std::size_t characters) {
    std::string text;
    for (std::size_t k = 0; k < characters; ++k) text += "\u00E9";
    return text;
  };
  struct Case {
    std::size_t characters, kept;
  };
  // The cases lie on both sides of the cut: 80 and 81 are kept whole, 82 is cut to 81. The last,
  // over two million characters, shows that the kept text does not grow with what is sent.
  for (const Case c : {Case{80, 80}, Case{81, 81}, Case{82, 81}, Case{std::size_t{2} << 20, 81}}) {
    SessionState s = played_session();
    apply_link_update(s, protocol::Chat{protocol::ChatLine{protocol::ChatScope::Local, BOB, "Bob", said(c.characters)}});
    EXPECT_EQ(s.said_texts.at(BOB).first, said(c.kept)) << c.characters;
    // The log line is "Bob: ", five bytes, and then two bytes a character: 82 characters give 5 +
    // 164 = 169.
    EXPECT_EQ(s.log.lines.back().text.size(), 5 + 2 * c.characters) << c.characters;
  }
}

// The fields of a social event's payload, in wire order.
struct SocialWire {
  protocol::Bytes bytes;
  // Appends a number as a varint and returns the object, so that a payload can be written as one
  // chain in the order of the wire.
  SocialWire& u(std::uint64_t value) {
    protocol::write_varint(bytes, value);
    return *this;
  }
  SocialWire& text(std::string_view value) {
    protocol::write_text(bytes, value);
    return *this;
  }
};

// What the player sees of one server event read off the session's stream:
// the last line of the log, the end of the session, or "" for neither.
std::string social_event_seen(std::uint8_t event, const SocialWire& payload) {
  // The payload follows a zero byte and the number of the event.
  protocol::Bytes message{0x00, event};
  message.insert(message.end(), payload.bytes.begin(), payload.bytes.end());
  protocol::LinkReader reader;
  protocol::feed_link_reader(reader, *protocol::write_frame(message));
  // Two layers to tell apart: an empty step means the reader has no whole message, and a step
  // without a value means it refused one. Both give a text that no case expects, so a reading
  // fault appears in the failure message.
  auto step = protocol::next_link_update(reader);
  if (!step) return "nothing read";
  if (!*step) return "the session ends: " + protocol::text(step->error());
  SessionState state = new_session_state();
  apply_link_update(state, std::move(**step));
  // The phase is looked at before the log, because an ending also logs its reason and would
  // otherwise pass for an ordinary line.
  if (const auto* ended = std::get_if<session_phase::Ended>(&state.phase)) return "the session ends: " + ended->reason;
  return state.log.lines.empty() ? "" : state.log.lines.back().text;
}

// Every variant of each closed set of the social and moderation events,
// from the wire to what the player sees; the last of each especially, which
// a reader that counts one variant short refuses.
TEST(SocialEvents, EveryVariantReadOffTheWireShowsItsLine) {
  using W = SocialWire;
  // The numbers these events have on the wire, written out here so that the test does not depend
  // on the writer agreeing with the reader.
  constexpr std::uint8_t CHAT = 14, KICKED = 16, FRIENDS = 20, MODERATION = 21, BAN = 22;
  struct Case {
    const char* name;
    std::uint8_t event;
    SocialWire payload;
    std::string seen;
  };
  // The first number of a payload picks the variant and the rest are its fields. In the friends
  // event, 2, "Zed", 3 is a refusal about Zed for reason 3, a full list. A mute's length is a
  // presence number first: 1 then 5 is five hours, 0 alone is for life. An empty expected text
  // still proves something: the event was read, did not end the session and logged nothing.
  const std::vector<Case> cases = {
      {"a local line", CHAT, W().u(0).u(2).u(7).text("Bob").text("hi"), "Bob: hi"},
      {"a global line", CHAT, W().u(1).u(2).u(7).text("Bob").text("hi"), "[Global] Bob: hi"},
      {"kicked", KICKED, W().text("spam"), "the session ends: Kicked: spam"},
      {"a friend list, online", FRIENDS, W().u(0).u(1).text("Bob").u(0), ""},
      {"a friend list, offline", FRIENDS, W().u(0).u(1).text("Bob").u(1), ""},
      {"a friend list, the third state", FRIENDS, W().u(0).u(1).text("Bob").u(2), ""},
      {"a friend added", FRIENDS, W().u(1).text("Bob").u(2), "Bob is now on your friends list."},
      {"no such player", FRIENDS, W().u(2).text("Zed").u(0), "No player is called Zed."},
      {"yourself", FRIENDS, W().u(2).text("Zed").u(1), "You can't add yourself."},
      {"already listed", FRIENDS, W().u(2).text("Zed").u(2), "Zed is already on your friends list."},
      {"list full", FRIENDS, W().u(2).text("Zed").u(3), "Your friends list is full."},
      {"not now, the last refusal", FRIENDS, W().u(2).text("Zed").u(4), "Friends can't be added right now."},
      {"a friend's presence", FRIENDS, W().u(3).text("Bob").u(2), ""},
      {"added by", FRIENDS, W().u(4).text("Bob"), "Bob has added you as a friend."},
      {"whispered", FRIENDS, W().u(5).u(0).text("Bob").text("Bob").text("hi"), "Bob: hi"},
      {"whisper to one offline", FRIENDS, W().u(6).u(0).text("Bob").u(0), "Bob is offline."},
      {"whisper to one who added nobody", FRIENDS, W().u(6).u(0).text("Bob").u(1),
       "Bob hasn't added you as a friend."},
      {"moderator status", MODERATION, W().u(0).u(1), ""},
      {"the board", MODERATION, W().u(1).u(1).text("Ann").u(1).text("Bob").u(1).u(24).text("spam"), ""},
      {"muted", MODERATION, W().u(2).u(0).u(1).u(5).text("spam"), "You have been muted for 5 hours: spam"},
      {"reminded", MODERATION, W().u(3).u(0).text("spam"), "You are muted for life: spam"},
      {"unmuted", MODERATION, W().u(4), "You can talk again."},
      {"a mute done", MODERATION, W().u(5).u(0).text("Bob").u(1).u(5), "Bob is muted for 5 hours."},
      {"a mute released", MODERATION, W().u(5).u(1).text("Bob"), "Bob can talk again."},
      {"not a moderator", MODERATION, W().u(6).u(0), "You are not a Player Moderator."},
      {"the target a moderator", MODERATION, W().u(6).u(1), "You can't mute a Player Moderator."},
      {"not muted", MODERATION, W().u(6).u(2), "That player is not muted."},
      {"no such player to mute", MODERATION, W().u(6).u(3), "No player is called that."},
      {"muted yourself", MODERATION, W().u(6).u(4), "You can't mute anyone while you are muted."},
      {"a bad reason, the last refusal", MODERATION, W().u(6).u(5), "The reason must be 1 to 100 plain characters."},
      {"banned", BAN, W().text("cheating"), "the session ends: You have been banned: cheating"},
  };
  for (const Case& c : cases) EXPECT_EQ(social_event_seen(c.event, c.payload), c.seen) << c.name;
}

TEST(LinkUpdateEnd, EachEndingGivesItsTextOnce) {
  protocol::LoginRefusal old_protocol{protocol::LoginRefusal::OldProtocol{7}};
  protocol::LoginRefusal wrong{protocol::LoginRefusal::WrongPassword{}};
  struct Case {
    protocol::ServerEvent update;
    std::string text;
    // Set only when the refusal is about the protocol version. A wrong password is a refusal too,
    // but leaves it false.
    bool refused_for_version;
  };
  // The refusal texts come from protocol::text, so these cases pin the words put in front of them
  // and not the wording of the refusal itself. The empty text of the last case marks a reason
  // known only by its beginning.
  const std::vector<Case> cases = {
      {protocol::Kicked{"spam"}, "Kicked: spam", false},
      {protocol::Ban{"cheating"}, "You have been banned: cheating", false},
      {protocol::LoginRefused{old_protocol}, "Refused: " + protocol::text(old_protocol), true},
      {protocol::LoginRefused{wrong}, "Refused: " + protocol::text(wrong), false},
      {protocol::SectorData{{1, 2, 3}}, "", false},
  };
  for (const Case& c : cases) {
    SessionState s = new_session_state();
    apply_link_update(s, c.update);
    const auto* ended = std::get_if<session_phase::Ended>(&s.phase);
    ASSERT_TRUE(ended);
    if (c.text.empty()) {
      EXPECT_TRUE(ended->reason.starts_with("the server sent a broken sector: ")) << ended->reason;
      // Something must follow the prefix, so that the reason says what was wrong with the bytes.
      EXPECT_GT(ended->reason.size(), std::string("the server sent a broken sector: ").size());
      // A sector that could not be read is not left waiting, or the next welcome would try to
      // store it.
      EXPECT_TRUE(s.waiting_sectors.empty());
    } else {
      EXPECT_EQ(ended->reason, c.text);
    }
    EXPECT_EQ(s.refused_for_version, c.refused_for_version) << c.text;
    // The reason goes to the log as well as to the phase, marked as a refusal.
    EXPECT_EQ(s.log.lines.back().text, ended->reason);
    EXPECT_EQ(s.log.lines.back().kind, LogLineKind::Refusal);
  }
}

TEST(LinkUpdateEnd, UpdatesAreStillAppliedAfterTheEnd) {
  SessionState s = played_session();
  apply_link_update(s, protocol::Kicked{"spam"});
  // The second ending must not replace the first: the phase below still gives the kick as the
  // reason. The events after it go through as usual, so the chat line is logged, the pack waits
  // and the sector is stored.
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
  // Two packs before one tick. The later replaces the earlier, so the world ends up with 5 slots
  // and not 2.
  apply_link_update(s, protocol::PackSlots{game::Inventory(5)});
  protocol::WorldUpdate update;
  update.view = welcome_at(101).view;
  apply_link_update(s, protocol::ServerEvent{protocol::Box<protocol::WorldUpdate>(std::move(update))});
  EXPECT_TRUE(s.map_sketches.world_update_seen);
  EXPECT_EQ(s.world->header.tick, 101u);
  EXPECT_EQ(s.world->pack.size(), 5u);
  // The waiting pack is used up by the tick; left in place it would be put in again by a later
  // one.
  EXPECT_FALSE(s.pending_pack);
}

TEST(LinkUpdateWorld, TheViewsNamedMarksAreTheGravesInSightUntilTheNextView) {
  protocol::Welcome w = welcome_at(100);
  // A label holds id, tile and name, while a grave mark holds id, name and tile. The marks keep
  // the order the server sent, here 7 before 3, and are not sorted by id.
  w.view.labels = {protocol::ViewLabel{7, Tile{11, 10, 0}, "Bob"}, protocol::ViewLabel{3, Tile{9, 9, 0}, "Ada"}};
  SessionState s = new_session_state();
  apply_link_update(s, welcome_event(std::move(w)));
  ASSERT_TRUE(s.world);
  EXPECT_EQ(s.world->header.graves,
            (std::vector<GraveMark>{GraveMark{7, "Bob", Tile{11, 10, 0}}, GraveMark{3, "Ada", Tile{9, 9, 0}}}));

  // A grave no longer in view is gone with the next tick.
  protocol::WorldUpdate update;
  update.view = welcome_at(101).view;
  // The new view lists only grave 3, and the header is replaced rather than merged, so grave 7
  // disappears.
  update.view.labels = {protocol::ViewLabel{3, Tile{9, 9, 0}, "Ada"}};
  apply_link_update(s, protocol::ServerEvent{protocol::Box<protocol::WorldUpdate>(std::move(update))});
  EXPECT_EQ(s.world->header.graves, (std::vector<GraveMark>{GraveMark{3, "Ada", Tile{9, 9, 0}}}));
}

// The answers that change the session at once or wait for the next tick,
// each from a played session with a little set up first.
struct AnswerCase {
  const char* name;
  void (*setup)(SessionState&);
  // A function rather than a value, so that the event, with any item lookup in it, is made when
  // the case runs and not while the table is being initialised.
  protocol::ServerEvent (*event)();
  // Returns nothing because the ASSERT macros need that. A failed one leaves only this function,
  // and the loop goes on to the next case.
  void (*check)(const SessionState&);
};

// Items are compared by address in these tests, so the expected item has to come from the registry
// and not from a definition made here.
const game::ItemDef* knife() { return game::item_by_key("knife"); }

// One quest at its second step, whose goal is 10 rats, with `kills` already counted. The goal
// names the monster by key, and the kind list supplies the name "Rat" for the log line. The
// definition, the checked quest and the progress entry belong together by index 0.
QuestBook rat_quest_book(std::uint64_t kills) {
  QuestBook book;
  protocol::QuestDef def;
  def.key = "rats";
  def.steps.resize(2);
  // This text is what the log shows when the step's goal is met.
  def.steps[1].text = "The cellar is clear.";
  book.definitions.push_back(def);
  CheckedQuest checked;
  checked.steps.resize(2);
  checked.steps[1].keyed_counts = {protocol::KeyCount{"rat", 10}};
  book.checked.push_back(checked);
  game::Monster monster;
  monster.key = "rat";
  monster.name = "Rat";
  book.monster_kinds.push_back(monster);
  book.progress.push_back(protocol::QuestEntry{0, protocol::AtStep{1}, {kills, 0, 0, 0}});
  return book;
}

// The same quest at the same step as in rat_quest_book, so that the count is the only thing that
// can differ from the book.
protocol::ServerEvent rat_kills(std::uint64_t kills) {
  return protocol::Quests{{protocol::QuestEntry{0, protocol::AtStep{1}, {kills, 0, 0, 0}}}};
}

// A page with one transaction. Tests tell it by its count from the listing already in the session,
// and `more` says whether further pages follow.
protocol::ServerEvent transactions(std::uint64_t count, bool more) {
  protocol::market_answer::Transactions page;
  page.page.push_back(protocol::Transaction{.time = 5, .item = knife(), .count = count, .price = 2});
  page.more = more;
  return protocol::MarketAnswer{page};
}

void no_setup(SessionState&) {}
// A count of 9, unlike the 2 that the pages bring, shows whether the old listing was replaced or
// kept.
void one_listing(SessionState& s) { s.market_listings.push_back(MarketListing{.count = 9}); }

// Each entry gives a name, a setup, the event and the check.
const AnswerCase ANSWER_CASES[] = {
    {"ground items wait with their id, count and flag", no_setup,
     [] {
       return protocol::ServerEvent{protocol::GroundItems{{protocol::GroundItem{9, Tile{3, 4, 0}, knife(), 3, 1}}}};
     },
     [](const SessionState& s) {
       ASSERT_TRUE(s.pending_ground);
       ASSERT_EQ(s.pending_ground->size(), 1u);
       // The same values in another order: the record begins with id 9 and the tile, the waiting
       // item with the tile and the flag 1, then the item, the id and the count 3.
       EXPECT_EQ(s.pending_ground->front(), (GroundItem{Tile{3, 4, 0}, 1, knife(), 9, 3}));
     }},
    {"an open grave waits with its ticks left", no_setup,
     [] {
       return protocol::ServerEvent{protocol::Grave{protocol::GraveContents{4, {game::ItemStack{knife(), 1}}, 50}}};
     },
     [](const SessionState& s) {
       // Two layers: the outer says that an answer has come, the inner that there is a grave. An
       // answer of no grave must still wait, so that the next tick can take an old one away.
       ASSERT_TRUE(s.pending_grave && *s.pending_grave);
       EXPECT_EQ((*s.pending_grave)->id, 4u);
       // Still the ticks left, 50. It becomes a tick of the world only when the next update says
       // what tick it is.
       EXPECT_EQ((*s.pending_grave)->values[0], 50u);
       EXPECT_EQ((*s.pending_grave)->items.size(), 1u);
     }},
    {"no grave still waits, saying there is none", no_setup,
     [] { return protocol::ServerEvent{protocol::Grave{std::nullopt}}; },
     [](const SessionState& s) {
       ASSERT_TRUE(s.pending_grave);
       EXPECT_FALSE(*s.pending_grave);
     }},
    {"a refused order lets go of the arrival waiting for it",
     [](SessionState& s) {
       s.pending_order_arrival.state = PendingOrderArrival::State::Waiting;
       // The arrival and the refused order are matched by both kind and id. A refusal for bank 5
       // clears this one.
       s.pending_order_arrival.target_kind = ArrivalKind::Bank;
       s.pending_order_arrival.target_id = 5;
     },
     [] {
       return protocol::ServerEvent{
           protocol::ActionRefused{protocol::client_action::BankAt{5}, game::Refusal(game::RefusalKind::TooFarAway)}};
     },
     [](const SessionState& s) { EXPECT_EQ(s.pending_order_arrival.state, PendingOrderArrival::State::None); }},
    {"a refused order for another target keeps the arrival",
     [](SessionState& s) {
       s.pending_order_arrival.state = PendingOrderArrival::State::Waiting;
       s.pending_order_arrival.target_kind = ArrivalKind::Bank;
       s.pending_order_arrival.target_id = 5;
     },
     [] {
       return protocol::ServerEvent{
           protocol::ActionRefused{protocol::client_action::MarketAt{5}, game::Refusal(game::RefusalKind::TooFarAway)}};
     },
     [](const SessionState& s) { EXPECT_EQ(s.pending_order_arrival.state, PendingOrderArrival::State::Waiting); }},
    {"a refused attack forgets the opponent", [](SessionState& s) { s.fights.opponent = std::pair{3u, 90u}; },
     [] {
       return protocol::ServerEvent{protocol::ActionRefused{protocol::client_action::AttackMonster{3},
                                                            game::Refusal(game::RefusalKind::TooFarAway)}};
     },
     [](const SessionState& s) { EXPECT_FALSE(s.fights.opponent); }},
    {"quotes fill the price histories by item name", no_setup,
     [] {
       protocol::Quote q{knife(), 7, 4, 6, {protocol::PriceDay{20000, 1, 2, 3, 4}, protocol::PriceDay{20002, 1, 1, 1, 1}}};
       return protocol::ServerEvent{protocol::MarketAnswer{protocol::market_answer::Quotes{{q}}}};
     },
     [](const SessionState& s) {
       // The histories are keyed by the item's name, "Knife", and not by its key, "knife".
       const auto at = s.price_histories.find(std::string("Knife"));
       ASSERT_NE(at, s.price_histories.end());
       EXPECT_EQ(at->second.best_for_sale, 7u);
       EXPECT_EQ(at->second.best_wanted, 4u);
       EXPECT_EQ(at->second.base, 6u);
       EXPECT_EQ(at->second.days.size(), 2u);
       // The last day is that of the last entry. The days 20000 and 20002 have a gap between them,
       // so adding the number of entries to the first would give a wrong day.
       EXPECT_EQ(at->second.last_day, 20002u);
     }},
    {"a book becomes the quote", no_setup,
     [] {
       // The one line for sale and the two wanted ones add up to the totals at the end: 2 for
       // sale, and 1 + 8 = 9 wanted.
       protocol::MarketBook book{knife(), {protocol::BookLine{5, 2}}, {protocol::BookLine{3, 1}, protocol::BookLine{2, 8}},
                                 {}, 2, 9};
       return protocol::ServerEvent{protocol::MarketAnswer{book}};
     },
     [](const SessionState& s) {
       ASSERT_TRUE(s.quote);
       EXPECT_EQ(s.quote->item, knife());
       EXPECT_EQ(s.quote->for_sale.size(), 1u);
       EXPECT_EQ(s.quote->wanted.size(), 2u);
     }},
    {"a page with no page asked for replaces the list", one_listing, [] { return transactions(2, true); },
     [](const SessionState& s) {
       // With no request waiting, the page is taken as the start of the list and the old listing
       // goes.
       ASSERT_EQ(s.market_listings.size(), 1u);
       EXPECT_EQ(s.market_listings[0].count, 2u);
       EXPECT_TRUE(s.more_of_my_orders);
       EXPECT_TRUE(s.market_panel.more_transactions);
     }},
    {"a page asked for with a cursor is appended",
     [](SessionState& s) {
       one_listing(s);
       // The requests stand in the order they were sent, 1 for one with a cursor and 0 for one
       // without. The answer belongs to the oldest, the 1 in front, so its page is appended and
       // that request is removed.
       s.my_orders_page_requests = {1, 0};
     },
     [] { return transactions(2, false); },
     [](const SessionState& s) {
       ASSERT_EQ(s.market_listings.size(), 2u);
       EXPECT_EQ(s.market_listings[1].count, 2u);
       EXPECT_EQ(s.my_orders_page_requests, (std::deque<std::uint8_t>{0}));
       EXPECT_FALSE(s.more_of_my_orders);
     }},
    {"a refused page drops the oldest matching page request and says why",
     [](SessionState& s) { s.my_orders_page_requests = {0, 1, 1}; },
     [] {
       return protocol::ServerEvent{protocol::MarketAnswer{protocol::market_answer::MarketRefused{
           protocol::market_request::ShowOrders{7}, game::MarketRefusal(game::MarketRefusalKind::MarketClosed)}}};
     },
     [](const SessionState& s) {
       EXPECT_EQ(s.my_orders_page_requests, (std::deque<std::uint8_t>{0, 1}));
       EXPECT_EQ(last_line(s), "Can't trade at the market: " +
                                   game::text(game::MarketRefusal(game::MarketRefusalKind::MarketClosed)));
       EXPECT_EQ(s.log.lines.back().kind, LogLineKind::Refusal);
     }},
    {"a counter moving toward its goal is counted", [](SessionState& s) { s.quest_book = rat_quest_book(2); },
     [] { return rat_kills(3); },
     [](const SessionState& s) {
       // From 2 to 3 kills of 10: the line gives the new count and the goal, and the book takes
       // the new count.
       EXPECT_EQ(last_line(s), "Rat: 3 / 10");
       EXPECT_EQ(s.log.lines.back().kind, LogLineKind::Description);
       EXPECT_EQ(s.quest_book->progress[0].counters[0], 3u);
     }},
    {"the last counter reaching its goal gives the step text alone",
     [](SessionState& s) { s.quest_book = rat_quest_book(9); }, [] { return rat_kills(10); },
     [](const SessionState& s) {
       // Going from 9 to 10 meets the goal, and the step's text is the last line rather than a
       // count of 10 / 10.
       EXPECT_EQ(last_line(s), "The cellar is clear.");
       EXPECT_EQ(s.log.lines.back().kind, LogLineKind::QuestNews);
     }},
    {"an open quest sheet is asked for once",
     [](SessionState& s) {
       s.quest_book = rat_quest_book(2);
       s.open_quest_sheet = 0;
       // The sheet's quest is already asked for. The update touches that quest again but must not
       // add a second request to the list.
       s.quest_asks = {0};
     },
     [] { return rat_kills(2); }, [](const SessionState& s) { EXPECT_EQ(s.quest_asks, (std::vector<std::uint16_t>{0})); }},
    {"a Landlord's sheet replaces the sheet's tile and sketches", no_setup,
     [] {
       return protocol::ServerEvent{protocol::CommissionUpdate{protocol::Sheet{Tile{40, 41, 0}, {}}}};
     },
     [](const SessionState& s) {
       EXPECT_EQ(s.sheet_tile, (Tile{40, 41, 0}));
       EXPECT_TRUE(s.sheet_sketches);
     }},
    {"no commission closes the sheet", [](SessionState& s) { s.sheet_open = true; },
     [] { return protocol::ServerEvent{protocol::CommissionUpdate{protocol::CommissionState{}}}; },
     [](const SessionState& s) {
       // A sheet without a commission has nothing to show, so it is closed and not left open on
       // the old one.
       EXPECT_FALSE(s.sheet_open);
       EXPECT_FALSE(s.commission);
     }},
    {"a commission elsewhere than the sheet asks for the sheet", [](SessionState& s) { s.sheet_open = true; },
     [] {
       protocol::CommissionInfo info;
       // The sheet is open but has not been given this tile, so what it shows is of another place
       // and has to be asked for.
       info.place = Tile{5, 5, 0};
       return protocol::ServerEvent{protocol::CommissionUpdate{protocol::CommissionState{info}}};
     },
     [](const SessionState& s) {
       EXPECT_TRUE(s.commission);
       EXPECT_TRUE(s.sheet_wanted);
     }},
    {"a commission at the sheet's own place asks for nothing",
     [](SessionState& s) {
       s.sheet_open = true;
       s.sheet_tile = Tile{5, 5, 0};
       // The sheet counts as filled only with sketches as well as the tile, so the setup gives it
       // both.
       s.sheet_sketches = new_map_sketches();
     },
     [] {
       protocol::CommissionInfo info;
       info.place = Tile{1, 1, 0};
       // The commission's own place, (1, 1), differs from the sheet's, but its named place is (5,
       // 5), where the sheet already is. The named place is the one compared, so no new sheet is
       // wanted.
       info.named_place = protocol::NamedPlace{Tile{5, 5, 0}, "the mill"};
       return protocol::ServerEvent{protocol::CommissionUpdate{protocol::CommissionState{info}}};
     },
     [](const SessionState& s) { EXPECT_FALSE(s.sheet_wanted); }},
    {"new Town Book suggestions are announced", no_setup,
     [] { return protocol::ServerEvent{protocol::TownBook{protocol::NewSuggestions{}}}; },
     [](const SessionState& s) {
       EXPECT_EQ(last_line(s), "New suggestions await your vote in the Town Book, at the bank.");
       EXPECT_EQ(s.log.lines.back().kind, LogLineKind::TownBookNews);
     }},
};

TEST(LinkUpdateAnswers, EachAnswerChangesWhatItCarries) {
  for (const AnswerCase& c : ANSWER_CASES) {
    SCOPED_TRACE(c.name);
    // A fresh session for each case, since the checks look at the last log line and at whole lists
    // that an earlier case would have changed.
    SessionState s = played_session();
    c.setup(s);
    apply_link_update(s, c.event());
    c.check(s);
  }
}

TEST(LinkUpdateAnswers, GroundAndGraveReachTheMirrorWithTheNextTick) {
  SessionState s = played_session();
  apply_link_update(s, protocol::GroundItems{{protocol::GroundItem{9, Tile{3, 4, 0}, knife(), 3, 0}}});
  apply_link_update(s, protocol::Grave{protocol::GraveContents{4, {}, 50}});
  protocol::WorldUpdate update;
  update.view = welcome_at(101).view;
  apply_link_update(s, protocol::ServerEvent{protocol::Box<protocol::WorldUpdate>(std::move(update))});
  ASSERT_EQ(s.world->ground_items.size(), 1u);
  EXPECT_EQ(s.world->ground_items[0].id, 9u);
  EXPECT_EQ(s.world->ground_items[0].count, 3u);
  ASSERT_TRUE(s.world->grave);
  // The 50 ticks left count from the tick that brings the grave in: 101 + 50 = 151. Counting from
  // the tick at which the answer came would give 150.
  EXPECT_EQ(s.world->grave->expiry_tick, 151u);
}

// A refused order names what the player sees: a tree of a sector the
// server sent, and an item that came to lie on the ground with the last tick.
TEST(LinkUpdateOrderRefused, NamesTheNodeAndTheGroundItemInView) {
  SessionState s = played_session();
  const Tile tree{5, 6, 0};
  game::Sector sector = empty_sector(SectorKey{0, 0, 0});
  // The node goes through the sector's written form, so the tree the client names is one it has
  // read from the server's bytes.
  sector.nodes.push_back(game::PlacedNode{tree, &game::nodes::tree});
  apply_link_update(s, protocol::SectorData{game::write_sector(sector)});
  apply_link_update(s, protocol::GroundItems{{protocol::GroundItem{9, Tile{3, 4, 0}, knife(), 3, 0}}});
  protocol::WorldUpdate update;
  update.view = welcome_at(101).view;
  // The knife is only waiting until this tick. Without the update, a refusal to take item 9 would
  // have no ground item to name.
  apply_link_update(s, protocol::ServerEvent{protocol::Box<protocol::WorldUpdate>(std::move(update))});

  namespace act = protocol::client_action;
  using game::RefusalKind;
  struct Case {
    protocol::ClientAction action;
    RefusalKind refusal;
    std::string line;
  };
  // Gathering and using an item on a node both find the name by the packed tile, and taking finds
  // it by the ground item's id. Tile (7, 7) and item 8 match nothing, so those lines use general
  // words.
  const Case cases[] = {
      {act::Gather{game::pack_tile(tree)}, RefusalKind::Depleted, "Can't gather Tree: resource is depleted"},
      {act::UseItemOn{game::pack_tile(tree), knife()}, RefusalKind::Gone, "Can't gather Tree: it's gone"},
      {act::TakeGround{9}, RefusalKind::Gone, "Can't take Knife: it's gone"},
      // Nothing stands or lies there: the fallback words.
      {act::Gather{game::pack_tile(Tile{7, 7, 0})}, RefusalKind::Depleted, "Can't gather Resource: resource is depleted"},
      {act::TakeGround{8}, RefusalKind::Gone, "Can't take that: it's gone"},
  };
  // The cases share one session: a refusal only adds a line to the log, and the next case still
  // finds the tree and the knife where they were.
  for (const Case& c : cases) {
    apply_link_update(s, protocol::ServerEvent{protocol::ActionRefused{c.action, game::Refusal(c.refusal)}});
    EXPECT_EQ(last_line(s), c.line);
    EXPECT_EQ(s.log.lines.back().kind, LogLineKind::Refusal);
  }
}

TEST(LinkUpdateAnswers, ALiveQuoteFillsTheFormWaitingForIt) {
  struct Case {
    const char* name;
    const game::ItemDef* item;  // the form's
    protocol::OrderSide side;
    bool awaits;
    // True while the price was put there by the program. Once the player has typed over it, a
    // quote may no longer change it.
    bool filled;  // the price is still the program's
    const char* price_after;
    bool awaits_after;
  };
  const game::ItemDef* logs = game::item_by_key("logs");
  const Case cases[] = {
      {"a buyer's price becomes the lowest offer", knife(), protocol::OrderSide::Buy, true, true, "5", false},
      {"a seller's the highest bid", knife(), protocol::OrderSide::Sell, true, true, "3", false},
      {"a price the player typed stays, and the wait ends", knife(), protocol::OrderSide::Buy, true, false, "40",
       false},
      {"a form that waits for nothing keeps its price", knife(), protocol::OrderSide::Buy, false, true, "40", false},
      {"a quote of another item is not the one awaited", logs, protocol::OrderSide::Buy, true, true, "40", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionState s = played_session();
    s.market_panel.session.emplace();
    MarketForm form;
    form.item = c.item;
    form.side = c.side;
    form.awaits_quote = c.awaits;
    // Starts at 40, a price the book does not contain, so that an untouched field can be told from
    // a filled one.
    form.price = MarketTextField{"40", 2, c.filled};
    s.market_panel.session->form = std::move(form);
    // The lowest offer is 5 and the highest bid is 3, of two bids at 3 and 2. A buyer is given the
    // 5 and a seller the 3.
    protocol::MarketBook book{knife(), {protocol::BookLine{5, 2}}, {protocol::BookLine{3, 1}, protocol::BookLine{2, 8}},
                              {}, 2, 9};
    apply_link_update(s, protocol::ServerEvent{protocol::MarketAnswer{book}});
    // Read from the session, since the form built above was moved into it.
    const MarketForm& after = *s.market_panel.session->form;
    EXPECT_EQ(after.price.text, c.price_after);
    EXPECT_EQ(after.awaits_quote, c.awaits_after);
    ASSERT_TRUE(s.quote);
    // The quote is taken in every case, even when the form waits for another item or for nothing.
    EXPECT_EQ(s.quote->item, knife());
  }
}

namespace book_wire {

using W = protocol::testing::Wire;

// An edit is a number for its kind, 0 to keep, 1 to drop and 2 to insert, then a count. Keeping
// and dropping walk over the old entries from the oldest on.
W keep(std::uint64_t n) { return W().u(0).u(n); }
W drop(std::uint64_t n) { return W().u(1).u(n); }
// New days, each `day` counted from the delta's day base.
W insert(std::initializer_list<std::int64_t> days) {
  W w = W().u(2).u(days.size());
  // The day is signed, because it may lie before the base. Each one counts from the base and not
  // from the day before it: from 20000, the days 1 and 2 give 20001 and 20002. The four figures
  // after it match those of the book's own days.
  for (std::int64_t day : days) w.i(day).u(1).u(2).u(3).u(4);
  return w;
}

// The knife's book, one line a side, with a day of one trade for each of `days`.
protocol::Bytes book(const std::vector<std::uint64_t>& days) {
  // The totals at the end, 2 for sale and 1 wanted, are what a case expects when its deltas send
  // none.
  protocol::MarketBook b{knife(), {protocol::BookLine{5, 2}}, {protocol::BookLine{3, 1}}, {}, 2, 1};
  for (std::uint64_t day : days) b.history.push_back(protocol::PriceDay{day, 1, 2, 3, 4});
  protocol::Bytes out = protocol::testing::event(12);
  // EXPECT rather than ASSERT, because the function returns the bytes.
  EXPECT_TRUE(protocol::write_market_answer(out, protocol::MarketAnswer{b}));
  return out;
}

// The totals a delta sends; one it leaves out stays as it was.
struct Totals {
  // Absent and 0 are different things here: absent keeps the old total, and 0 sets the side to
  // none.
  std::optional<std::uint64_t> for_sale, wanted;
};

// A number for presence, then the value if there is one.
W optional_u64(std::optional<std::uint64_t> v) { return v ? W().u(1).u(*v) : W().u(0); }

// A book delta that keeps both sides, edits the days and sends `totals`.
protocol::Bytes delta(std::initializer_list<W> edits, Totals totals = {}) {
  // The last number counts the edits of the days, which follow at once. The two totals close the
  // message, for sale before wanted.
  W w = W().u(6).u(0).u(1).u(0).u(0).u(1).u(0).u(edits.size());
  for (const W& edit : edits) w.then(edit);
  return w.then(optional_u64(totals.for_sale)).then(optional_u64(totals.wanted));
}

}  // namespace book_wire

// A book and its deltas read off the session's stream, each step applied to
// the session: a delta's new days count from the day of the last entry of
// the history the book held just before it, and the totals it sends replace
// the book's (2 for sale, 1 wanted) while those it leaves out stay.
TEST(LinkUpdateAnswers, ABookDeltasNewDaysCountFromTheLastDayOfTheBook) {
  using namespace book_wire;
  struct Case {
    const char* name;
    std::vector<std::uint64_t> days;
    std::vector<protocol::Bytes> deltas;
    std::vector<std::uint64_t> shown;  // the days the session's book holds after them
    std::pair<std::uint64_t, std::uint64_t> totals{2, 1};  // for sale and wanted, after them
  };
  // Take the days 19990, 19995 and 20000: dropping one leaves 19995 and 20000, and the new days 1
  // and 2 become 20001 and 20002. The base is the last entry by position, so a history ending
  // 20004, 20000 gives 20001 and not 20005. Entries that no edit mentions stay at the end: keeping
  // one and inserting -2 puts 19998 before the untouched 20000.
  const std::vector<Case> cases = {
      {"no days: from day 0", {}, {delta({insert({3})})}, {3}},
      {"one day", {20000}, {delta({keep(1), insert({1})})}, {20000, 20001}},
      {"two days: from the second", {20000, 20004}, {delta({keep(2), insert({1})})}, {20000, 20004, 20005}},
      {"several days, the oldest dropped and two added",
       {19990, 19995, 20000},
       {delta({drop(1), keep(2), insert({1, 2})})},
       {19995, 20000, 20001, 20002}},
      {"a day back from the last, put between", {19990, 20000}, {delta({keep(1), insert({-2})})},
       {19990, 19998, 20000}},
      {"the last entry's day, not the greatest", {20004, 20000}, {delta({keep(2), insert({1})})},
       {20004, 20000, 20001}},
      {"a second delta counts from the day the first added",
       {20000, 20004},
       {delta({keep(2), insert({1})}), delta({keep(3), insert({1})})},
       {20000, 20004, 20005, 20006}},
      {"a new total for sale, the wanted one kept", {20000}, {delta({keep(1), insert({1})}, {7, std::nullopt})},
       {20000, 20001}, {7, 1}},
      {"a new total wanted, the one for sale kept", {20000}, {delta({keep(1)}, {std::nullopt, 9})}, {20000}, {2, 9}},
      {"both totals, one of them down to none", {20000}, {delta({keep(1)}, {0, 9})}, {20000}, {0, 9}},
      {"a second delta that sends none keeps the first's",
       {20000},
       {delta({keep(1)}, {7, 4}), delta({keep(1), insert({1})})},
       {20000, 20001},
       {7, 4}},
      {"a second delta that sends one keeps the other of the first's",
       {20000},
       {delta({keep(1)}, {7, 4}), delta({keep(1)}, {std::nullopt, 0})},
       {20000},
       {7, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    protocol::LinkReader reader;
    protocol::feed_link_reader(reader, *protocol::write_frame(book(c.days)));
    // The whole stream goes in before anything is read, so the reader has to hand out several
    // buffered messages one at a time and in order. A second delta must find the book as the first
    // left it.
    for (const protocol::Bytes& d : c.deltas) protocol::feed_link_reader(reader, *protocol::write_frame(d));
    SessionState s = played_session();
    std::size_t read = 0;
    // An empty step ends the loop: the stream has no further whole message.
    while (auto step = protocol::next_link_update(reader)) {
      // Stops before the step is used, since a refused one holds an error and no update.
      ASSERT_TRUE(*step) << protocol::text(step->error());
      apply_link_update(s, std::move(**step));
      ++read;
    }
    // One update for the book and one for each delta. A delta that was read but gave no update
    // would otherwise be seen only through the days it failed to add.
    EXPECT_EQ(read, 1 + c.deltas.size());
    ASSERT_TRUE(s.quote);
    std::vector<std::uint64_t> shown;
    // Only the days are compared, in the order held, so a wrong place shows as well as a wrong
    // day.
    for (const game::HistoryDay& d : s.quote->days) shown.push_back(d.day);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(s.quote->for_sale.size(), 1u) << "the sides are kept";
    EXPECT_EQ(std::pair(s.quote->for_sale_orders, s.quote->wanted_orders), c.totals);
  }
}

// A wrap that tells itself apart from the whole line: the text in halves.
std::vector<std::string> halves(std::string_view text, float, float) {
  // "a ferry!" has eight characters and splits into "a fe" and "rry!". The two widths are ignored,
  // so the result depends on the text alone.
  return {std::string(text.substr(0, text.size() / 2)), std::string(text.substr(text.size() / 2))};
}

TEST(LinkUpdateAnswers, TownBookSuggestionsAreCutByTheWrapTheScreenInstalled) {
  struct Case {
    const char* name;
    SuggestionWrap wrap;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"the installed wrap", &halves, {"a fe", "rry!"}},
      {"none installed: the suggestion stays one line", nullptr, {"a ferry!"}},
  };
  for (const Case& c : cases) {
    // The wrap is installed for the program and not for a session, so it is set again for each
    // case, the null one included.
    install_suggestion_wrap(c.wrap);
    SessionState s = played_session();
    // Opened before its pages come, as a player would have it, so that the answer has a book to
    // fill.
    open_town_book(s);
    apply_link_update(s, protocol::TownBook{protocol::BookPages{
                             {protocol::SuggestionPage{1, "a ferry!", "Ann", false, {0, 0}, std::nullopt}}, false}});
    ASSERT_TRUE(s.town_book.book);
    EXPECT_EQ(s.town_book.book->suggestion_lines, std::vector<std::vector<std::string>>{c.lines}) << c.name;
  }
  // Takes the wrap out again, or tests that run later in the same process would have their
  // suggestions cut in halves.
  install_suggestion_wrap(nullptr);
}

}  // namespace
}  // namespace dm::client
