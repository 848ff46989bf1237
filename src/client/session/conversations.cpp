/*
 * Keeps the list of private conversations within its limit and decides whether typed keys belong
 * to the conversations panel. Recency rests on a use counter: each touch raises it and stamps the
 * conversation with the new value. The two keyboard tests only read the session state.
 */
#include "client/session/conversations.hpp"

#include <algorithm>

namespace dm::client {

Conversation& touch_conversation(Conversations& conversations, const PlayerName& player) {
  std::vector<Conversation>& list = conversations.open;
  const std::uint64_t stamp = ++conversations.uses;
  // Names are the same ignoring ASCII case.
  const auto same = [](const PlayerName& a, const PlayerName& b) { return name_matches(a, name_bytes(b)); };
  const auto found =
      std::ranges::find_if(list, [&](const Conversation& talk) { return same(talk.player, player); });
  if (found != list.end()) {
    found->last_use = stamp;
    return *found;
  }
  if (list.size() >= CONVERSATION_LIMIT) {
    // The least recently touched, sparing the one on screen; the earliest
    // of equals.
    const auto older = [](const Conversation& a, const Conversation& b) { return a.last_use < b.last_use; };
    auto leaving = list.end();
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (conversations.shown && same(it->player, *conversations.shown)) continue;
      if (leaving == list.end() || older(*it, *leaving)) leaving = it;
    }
    // Reached when the loop skipped each entry as the shown one. The plain minimum still frees a
    // place, and the list cannot be empty here.
    if (leaving == list.end()) leaving = std::ranges::min_element(list, older);
    list.erase(leaving);
  }
  list.push_back(Conversation{player, {}, false, stamp});
  // The reference points into the vector, so a later touch that appends or erases can leave it
  // dangling; use it before touching another conversation.
  return list.back();
}

bool conversation_line_has_keyboard(const SessionState& state) {
  const Conversations& c = state.conversations;
  return c.message_focus && c.panel_open && !c.panel_folded && !c.open.empty();
}

bool conversation_has_keyboard(const SessionState& state) {
  return state.conversations.name_focus || conversation_line_has_keyboard(state);
}

}  // namespace dm::client
