#include "client/session/first_quest.hpp"

#include <algorithm>
#include <string_view>

namespace dm::client {

bool mind_the_paces_done(const SessionState& state) {
  if (!state.quest_book) return false;
  const std::vector<protocol::QuestDef>& quests = state.quest_book->definitions;
  if (quests.empty()) return true;
  constexpr std::string_view KEY = "mind_the_paces";
  // The welcome sends the definitions sorted by key, byte by byte.
  const auto found = std::lower_bound(quests.begin(), quests.end(), KEY,
                                      [](const protocol::QuestDef& q, std::string_view key) { return q.key < key; });
  if (found == quests.end() || found->key != KEY) return true;
  const auto index = static_cast<std::size_t>(found - quests.begin());
  if (index > 65535) return true;
  for (const protocol::QuestEntry& entry : state.quest_book->progress) {
    if (entry.quest != index) continue;
    if (const auto* at = std::get_if<protocol::AtStep>(&entry.state)) return at->step != 0;
    return std::holds_alternative<protocol::Finished>(entry.state);
  }
  return false;
}

}  // namespace dm::client
