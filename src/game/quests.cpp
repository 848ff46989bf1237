/*
 * Lists the step keys a quest's progress has reached and tests them against the finished set.
 */
#include "game/quests.hpp"

#include <algorithm>

namespace dm::game {

DialoguePage one_line_page(std::string_view text) {
  DialoguePage page;
  page.lines.emplace_back(text);
  return page;
}

std::vector<StepKey> quest_step_keys(std::uint64_t step_count, std::uint8_t state, std::uint8_t current) {
  std::vector<StepKey> keys;
  if (state == 1) {
    // Both as bytes: a quest of no steps counts as 255.
    const auto last = static_cast<std::uint8_t>(step_count - 1);
    // A current step past the end is held at the last one: with 5 steps and current 9 the keys are
    // done 0 to 3, then at 4.
    const std::uint8_t m = std::min(last, current);
    for (std::uint8_t i = 0; i < m; ++i) keys.push_back(StepKey::done(i));
    keys.push_back(StepKey::at(m));
  } else if (state == 2) {
    // The cap keeps the count within a byte; 300 steps give done keys 0 to 254.
    const auto k = static_cast<std::uint8_t>(std::min<std::uint64_t>(step_count, 255));
    for (std::uint8_t i = 0; i < k; ++i) keys.push_back(StepKey::done(i));
    keys.push_back(StepKey::all_done());
  } else {
    keys.push_back(StepKey::not_begun());
  }
  return keys;
}

bool quest_has_open_step(std::uint64_t step_count, const std::optional<QuestProgress>& progress,
                         const base::HashSet<StepKey>& finished) {
  const QuestProgress p = progress.value_or(QuestProgress{});
  // The list holds at least one key, so an unstarted quest is open until its not-begun key is in
  // the set.
  for (const StepKey& key : quest_step_keys(step_count, p.state, p.current)) {
    if (!finished.contains(key)) return true;
  }
  return false;
}

}  // namespace dm::game
