/*
 * Builds server updates about a single player, OWN, and a session that has already taken its
 * welcome. Both the welcome and the world update take their view from view_at, which puts the same
 * tile in the view's position and in its one listed player. An update can be applied to a session
 * directly, as played_session does, or wrapped by item to travel through an inbox channel.
 */
#pragma once
// A session that has had its welcome, and the updates the frame tests feed it.
#include <stdexcept>
#include <utility>
#include <vector>

#include "client/screen/typing_fixture.hpp"
#include "client/session/mirror/mirror_fixture.hpp"
#include "client/session/updates/link_update.hpp"
#include "protocol/link/inbox.hpp"

namespace dm::client::testing_frame {

inline constexpr PlayerId OWN{1, 1};

inline protocol::View view_at(std::uint64_t tick, Tile tile) {
  protocol::View v;
  v.tick = tick;
  v.name = "Ada";
  v.position = tile;
  v.players.push_back(protocol::ViewPlayer{.id = OWN, .name = "Ada", .place = tile});
  return v;
}

// The welcome with the player at `own` on `level`.
inline protocol::ServerEvent welcome(std::uint64_t tick, Tile own = Tile{10, 10, 0},
                                     const game::MapLevel& level = testing_mirror::level_of(0, 0, 0).level) {
  protocol::Welcome w;
  w.player = OWN;
  w.view = view_at(tick, own);
  w.level = level;
  return protocol::ServerEvent{protocol::Box<protocol::Welcome>(std::move(w))};
}

// Places the player at (10, 10, 0), the welcome's default tile; after a welcome elsewhere this
// update also moves the player.
inline protocol::ServerEvent world_update(std::uint64_t tick, std::vector<game::WorldEvent> events = {}) {
  return protocol::ServerEvent{
      protocol::Box<protocol::WorldUpdate>(protocol::WorldUpdate{view_at(tick, Tile{10, 10, 0}), std::move(events)})};
}

inline protocol::ServerEvent chat(std::string text) {
  return protocol::Chat{protocol::ChatLine{.speaker = OWN, .name = "Ada", .text = std::move(text)}};
}

inline protocol::InboxItem item(protocol::ServerEvent update) {
  return protocol::InboxItem{protocol::InboxItem::Update{std::make_unique<protocol::ServerEvent>(std::move(update))}};
}

// A session in play with an empty world.
using testing_typing::playing;

// Throws because a fatal gtest assertion cannot be used in a function that returns a value.
inline SessionState played_session(std::uint64_t tick = 100) {
  SessionState s = new_session_state();
  apply_link_update(s, welcome(tick));
  if (!s.world) throw std::runtime_error("the test welcome is refused");
  return s;
}

}  // namespace dm::client::testing_frame
