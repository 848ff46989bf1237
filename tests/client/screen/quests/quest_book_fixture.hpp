/*
 * Helpers that put quests into a QuestBook in memory, without any message from a server. add_quest
 * grows the checked and definitions lists together, so one index serves both, and set_progress and
 * set_text take the index it returns. Quests are added first, then given progress and texts.
 */
#pragma once
// A quest book built by hand, the way the welcome and the quest changes
// would fill it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/session/quest_records.hpp"
#include "game/content/catalog.hpp"

namespace dm::client::testing {

inline protocol::QuestDef quest_def(std::string key, std::string name, std::size_t steps,
                                    protocol::QuestDifficulty difficulty = protocol::QuestDifficulty::Starter,
                                    protocol::QuestRegion region = protocol::QuestRegion::Dunmarsh,
                                    std::uint32_t points = 1) {
  protocol::QuestDef def;
  def.key = std::move(key);
  def.name = std::move(name);
  def.difficulty = difficulty;
  def.region = region;
  def.points = points;
  def.steps.resize(steps);
  return def;
}

inline CheckedQuest checked_of(const protocol::QuestDef& def) {
  CheckedQuest q;
  q.key = def.key;
  q.name = def.name;
  q.giver = &game::npcs::toolsmith;
  q.steps.resize(def.steps.size());
  q.points = def.points;
  q.difficulty = def.difficulty;
  q.region = def.region;
  return q;
}

// Adds a quest with its details; returns its index.
inline std::uint16_t add_quest(QuestBook& book, protocol::QuestDef def, bool with_details = true) {
  // checked_of reads def, so this line has to run before the next one moves def away. Without
  // details an empty optional still takes the place, keeping the indices level.
  book.checked.push_back(with_details ? std::optional<CheckedQuest>(checked_of(def)) : std::nullopt);
  book.definitions.push_back(std::move(def));
  return static_cast<std::uint16_t>(book.definitions.size() - 1);
}

inline void set_progress(QuestBook& book, std::uint16_t quest, protocol::QuestState state,
                         std::array<std::uint64_t, 4> counters = {}) {
  book.progress.push_back({quest, state, counters});
}

inline void set_text(QuestBook& book, std::uint16_t quest, game::StepKey part, std::string text) {
  // A second text for the same quest and part replaces the first, together with whatever was kept
  // beside it.
  book.journal_texts.insert_or_assign(JournalKey{quest, part}, JournalText{std::move(text), {}});
}

}  // namespace dm::client::testing
