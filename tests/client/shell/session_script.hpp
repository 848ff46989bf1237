#pragma once
// The server's side of a session that reaches the game: the welcome of one
// player on a level of one sector, and that sector.
#include <string_view>

#include "client/session/mirror/mirror_fixture.hpp"
#include "game/state/sector/codec.hpp"
#include "protocol/message_bytes.hpp"
#include "protocol/wire/frame.hpp"

namespace dm::client::testing_session {

using Bytes = std::vector<std::uint8_t>;
using protocol::testing::event;
using protocol::testing::Wire;

inline Bytes frame(const Bytes& payload) { return *protocol::write_frame(payload); }

// The welcome's level is one sector, so that sector is all the world there is
// around the player: grass, and the broker (or another person) standing next
// to the player's first tile and to the one a walk test moves him to, close
// enough to open the market without a walk.
inline Bytes sector_message(std::string_view person = "broker") {
  game::Sector sector = testing_mirror::empty_sector(SectorKey{0, 0, 0});
  const game::NpcDef* npc = testing_mirror::npc(person);
  sector.people.push_back(game::PlacedNpc{Tile{10, 11, 0}, npc, npc->outfit, 0, false});
  const Bytes bytes = game::write_sector(sector);
  Wire w = event(2).u(bytes.size());
  return w.then(bytes);
}
// The welcome of player 1/1, "Ann", listed among the players in sight at
// (10, 10), or another tile, of a level 0 of 16 x 16 tiles, with a pack of 4
// slots: empty, or one of the item keyed `first` in its first slot.
inline Bytes welcome(Tile at = Tile{10, 10, 0}, std::string_view first = {}) {
  const Wire view = Wire()
                        .u(100)
                        .text("Ann")
                        .tile(at.x, at.y, at.level)
                        .hex("00")                  // flag
                        .hex("00 00 00")            // xp, path, focus
                        .hex("00 00 00 00")         // four numbers
                        .u(1)                       // one player:
                        .u(1).u(1).text("Ann").hex("00").tile(at.x, at.y, at.level).hex("00 00 00")
                        .hex("00 00 00 00");        // marks, monsters, walkers, labels
  Wire w = event(0);
  w.u(1).u(1).then(view).hex("00 00 00 10 10").hex("00").u(4);
  if (first.empty()) {
    w.hex("00");
  } else {
    w.hex("01").item(first).u(1);
  }
  w.hex("00 00 00");
  return w.hex("00").hex("00").hex("00").hex("00");
}

// The messages of a server that logs the player in and then waits.
inline std::vector<Bytes> game_start() { return {frame(welcome()), frame(sector_message())}; }

}  // namespace dm::client::testing_session
