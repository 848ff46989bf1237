#include "client/session/pending_status.hpp"

#include <utility>

#include "client/session/trade_window.hpp"

namespace dm::client {

void queue_add_friend(SessionState& state, std::string name) {
  if (name.empty()) return;
  state.conversations.requests.push_back(protocol::social_request::AddFriend{std::move(name)});
}

void ask_quest_once(SessionState&, std::uint16_t) {}

void close_trade_window(SessionState& state) { release_trade_window(state); }

std::optional<protocol::ClientMessage> click_pack_slot(SessionState&, std::uint8_t) { return std::nullopt; }

void act_target_mark(SessionState&, const protocol::ClientAction&) {}

}  // namespace dm::client
