/*
 * Puts requests into the session's queues and sends nothing itself. A quest ask is also noted in
 * the quest book, and that note is what stops a repeat.
 */
#include "client/session/asks.hpp"

#include <utility>

#include "client/session/quest_book.hpp"

namespace dm::client {

void queue_add_friend(SessionState& state, std::string name) {
  if (name.empty()) return;
  state.conversations.requests.push_back(protocol::social_request::AddFriend{std::move(name)});
}

void ask_quest_once(SessionState& state, std::uint16_t quest) {
  if (!state.quest_book) return;
  QuestBook& book = *state.quest_book;
  if (!quest_has_open_step(book, quest)) return;
  // A quest not listed asks with step 0. The state byte is 0, 1 or 2.
  const protocol::QuestEntry* entry = quest_progress(book, quest);
  const QuestProgressState st =
      entry ? static_cast<QuestProgressState>(quest_state_byte(*entry)) : QuestProgressState::NotListed;
  const std::uint8_t step = entry ? quest_step_byte(*entry) : 0;
  // The step counts only in progress: there an ask at step 2 does not block one at step 3, while
  // in other states any earlier ask in that state does.
  for (const AskedQuest& asked : book.asked)
    if (asked.quest == quest && asked.state == st && (st != QuestProgressState::InProgress || asked.step == step))
      return;
  book.asked.push_back(AskedQuest{quest, st, step});
  state.quest_asks.push_back(quest);
}

}  // namespace dm::client
