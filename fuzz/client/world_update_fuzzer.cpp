// World updates: arbitrary headers, events and waiting values applied one
// after another to a small grass world never crash the session or break
// its records: tracks keep a stop, rings keep four entries at most, and the
// loaded sectors stay on the player's level around him.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/invariant.hpp"
#include "client/session/updates/world_fixture.hpp"
#include "client/session/updates/world_update.hpp"
#include "game/content/catalog.hpp"

using namespace dm;
using namespace dm::client;
using namespace dm::client::testing_world;

namespace {

namespace e = game::world_event;
namespace ts = game::trade_stage;

// Drives a session through at most twelve updates built from the fuzzer's bytes, checking its
// records after each. Every update first plants waiting values in the session, then builds events
// and a header, and applies them together. The builders draw ids from small shared ranges, so that
// events, headers and offers often speak of the same players and monsters. Once the bytes run out
// every read gives zero, which makes the counts zero and lets a half-built update finish.
class Input {
 public:
  explicit Input(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool empty() const { return at_ >= bytes_.size(); }
  std::uint8_t u8() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
  std::uint16_t u16() { return static_cast<std::uint16_t>(u8() | (u8() << 8)); }
  std::uint32_t u32() { return std::uint32_t{u16()} | std::uint32_t{u16()} << 16; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// Tiles stay mostly near the grass, sometimes anywhere or on another level.
Tile tile(Input& in) {
  // About four tiles in five land on level 0 with both coordinates below 200: 199 still does,
  // while 200 gives any coordinates on levels 0 to 2.
  const std::uint8_t how = in.u8();
  if (how < 200) return Tile{static_cast<std::uint16_t>(in.u8() % 200), static_cast<std::uint16_t>(in.u8() % 200), 0};
  return Tile{in.u16(), in.u16(), static_cast<std::uint16_t>(in.u8() % 3)};
}

PlayerId player_id(Input& in) { return in.u8() % 4 == 0 ? OWN : PlayerId{in.u8() % 6u + 2, 1}; }

// Numbers 0 to 9 match the monster ids that header() gives out, so a hit or shot may name a
// monster that is present or one that is not.
FighterKey fighter(Input& in) {
  if (in.u8() % 2 == 0) return FighterKey{player_id(in)};
  return FighterKey{std::uint32_t{in.u8() % 10u}};
}

// One choice in four is a null item, so whatever takes an item from here must bear null.
const game::ItemDef* item(Input& in) {
  switch (in.u8() % 4) {
    case 0: return nullptr;
    case 1: return &game::items::iron_bar;
    case 2: return &game::items::bronze_arrows;
    default: return &game::items::copper_ore;
  }
}

game::WorldEvent event(Input& in) {
  switch (in.u8() % 16) {
    case 0: return e::ItemsLost{item(in), in.u8()};
    case 1: return e::ItemsGained{item(in), in.u8()};
    case 2: return e::XpGained{static_cast<game::Skill>(in.u8() % 14), in.u32()};
    case 3: return e::LevelUp{static_cast<game::Skill>(in.u8() % 14), in.u8()};
    case 4: return e::NpcAnswers{in.u8(), static_cast<game::NpcAnswer>(in.u8() % 5)};
    case 5: {
      // Choices 0, 1 and 6 all fall to NoRoom. Every branch returns, so control never runs on into
      // the hits below.
      switch (in.u8() % 7) {
        case 2: return e::TradeNews{ts::Opened{player_id(in)}};
        case 3: return e::TradeNews{ts::Done{player_id(in)}};
        case 4: return e::TradeNews{ts::Declined{player_id(in)}};
        case 5: return e::TradeNews{ts::PartnerLeft{player_id(in)}};
        default: return e::TradeNews{ts::NoRoom{player_id(in)}};
      }
    }
    // Hits and shots have two of the sixteen choices each, so they come twice as often as the
    // other events.
    case 6: case 7: return e::Hit{fighter(in), fighter(in), in.u32()};
    case 8: case 9: return e::Shot{fighter(in), fighter(in), item(in)};
    case 10: return e::MonsterFell{std::uint32_t{in.u8() % 10u}};
    case 11: return e::YouDied{};
    case 12: return e::PlayerFell{player_id(in)};
    case 13: return e::Ate{item(in), 0};
    case 14: return e::Yielded{player_id(in)};
    default: return e::PlayerLevelledUp{player_id(in)};
  }
}

WorldHeader header(Input& in, std::uint64_t tick) {
  WorldHeader h;
  h.tick = tick;
  h.own_tile = tile(in);
  h.hitpoints = in.u32();
  h.item_actions_handled = in.u8();
  h.orders_handled = in.u8() % 3;
  h.activity.kind = static_cast<std::uint16_t>(in.u8() % 8);
  // The data is drawn apart from the kind, so the two need not fit together.
  for (auto& b : h.activity.data) b = in.u8();
  for (std::uint8_t n = in.u8() % 3; n > 0; --n) h.pending_steps.push_back(tile(in));
  for (std::uint8_t n = in.u8() % 3; n > 0; --n) h.skills.push_back({static_cast<game::Skill>(in.u8() % 14), in.u32()});
  // One header in eight leaves the own player out here. The loop below may still add him, even
  // twice or on a tile other than own_tile.
  if (in.u8() % 8 != 0) h.players.push_back(player(OWN, h.own_tile));
  for (std::uint8_t n = in.u8() % 6; n > 0; --n) {
    HeaderPlayer p = player(player_id(in), tile(in));
    // Half the players keep the health that the fixture's player() set.
    if (in.u8() % 2) p.health = in.u8();
    h.players.push_back(std::move(p));
  }
  for (std::uint8_t n = in.u8() % 8; n > 0; --n) {
    // Now and then a kind past the list, which ends the session.
    HeaderMonster m = monster(in.u8() % 10u, static_cast<std::uint16_t>(in.u8() % 41 == 0 ? 2 : in.u8() % 2), tile(in),
                              in.u32());
    // The count, 0 to 8, is drawn apart from the steps, which are all filled whatever it says.
    m.trail.count = static_cast<std::uint8_t>(in.u8() % 9);
    for (auto& s : m.trail.steps) s = static_cast<game::Direction>(in.u8() % 9);
    m.facing = static_cast<game::Direction>(in.u8() % 9);
    h.monsters.push_back(m);
  }
  return h;
}

protocol::TradeOffer trade_offer(Input& in) {
  protocol::TradeOffer o;
  o.counterpart = player_id(in);
  for (std::uint8_t n = in.u8() % 3; n > 0; --n) o.your_offer.push_back({item(in), in.u8()});
  for (std::uint8_t n = in.u8() % 3; n > 0; --n) o.their_offer.push_back({item(in), in.u8()});
  o.you_accepted = in.u8() % 2;
  o.they_accepted = in.u8() % 2;
  return o;
}

// Each bit of one byte plants one kind of value, and a clear bit leaves what earlier updates put
// there. For example, 5 sets bits 1 and 4: it sets or clears the trade offer and queues one item
// action.
void waiting_values(Input& in, SessionState& s) {
  const std::uint8_t which = in.u8();
  if (which & 1) s.pending_trade_offer = in.u8() % 2 ? std::optional(trade_offer(in)) : std::nullopt;
  if (which & 2) s.pending_ground = std::vector<GroundItem>{GroundItem{tile(in), static_cast<std::uint8_t>(in.u8() % 3), item(in)}};
  if (which & 4) {
    s.item_actions.sent.push_back(protocol::item_action::MoveSlot{in.u8(), in.u8()});
    // Raised together with the list of sent actions, so the two stay in step, while the header's
    // handled count is any byte and may run past them.
    ++s.item_actions.queued;
  }
  if (which & 8) s.fights.orders_sent += 1;
  if (which & 16) {
    BankPanel bank;
    bank.tab = in.u8();
    bank.scroll = 1.0f;
    s.bank_panel = bank;
  }
  if (which & 32) s.selected_pack_slot = std::pair{std::uint64_t{in.u8()}, item(in)};
}

template <class Ring>
void check_ring(const Ring& ring) {
  base::require(!ring.empty() && ring.size() <= 4, "a ring keeps one to four entries");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built once and copied for each run, so no input sees what an earlier one left behind.
  static const SessionState start = grass_session();
  SessionState s = start;
  Input in(std::span<const std::uint8_t>(data, size));
  std::uint64_t tick = 100;
  for (int updates = 0; updates < 12 && !in.empty(); ++updates) {
    // The tick may stand still but never goes back, so two updates can carry the same one.
    tick += in.u8() % 4;
    // Moves by 0 to 3.75 in quarter steps, apart from the tick, so the display can run ahead of
    // the updates or fall behind.
    s.display_tick += static_cast<double>(in.u8() % 16) / 4.0;
    waiting_values(in, s);
    std::vector<game::WorldEvent> events;
    for (std::uint8_t n = in.u8() % 12; n > 0; --n) events.push_back(event(in));
    apply_world_update(s, header(in, tick), events);
    // An ended session is not held to the checks below.
    if (std::holds_alternative<session_phase::Ended>(s.phase)) break;

    for (const auto& [id, track] : s.player_tracks) base::require(track.count > 0, "a track has a stop");
    for (const auto& [id, m] : s.fights.monster_tracks) base::require(m.track.count > 0, "a track has a stop");
    for (const auto& [id, trail] : s.fights.body_trails) check_ring(trail);
    for (const auto& [key, ring] : s.fights.health_rings) check_ring(ring);
    // Unlike the rings above, this one may be empty.
    base::require(s.fights.own_hitpoints.size() <= 4, "a ring keeps four entries at most");
    const Tile at = s.world->header.own_tile;
    for (const SectorKey k : s.world->loaded_sectors) base::require(k.level == at.level, "sectors of the player's level");
  }
  return 0;
}
