/*
 * Turns the quest book into requirement rows, journal entries and short display texts.
 * Requirements and the journal start from the checked entry, so a quest without one gives no rows
 * and no journal. Progress is reduced to a state of 1, 2 or 3, which then decides what is met,
 * what is counted and which journal parts appear. Journal entries borrow their text and rows from
 * the book, so they must not be kept once the book changes.
 */
#include "client/session/quest_text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <variant>

#include "base/numeric.hpp"
#include "client/session/quest_book.hpp"
#include "client/text/amount.hpp"
#include "game/content/registry.hpp"
#include "game/content/tables.hpp"

namespace dm::client {

// The pointer leads into the book's own vector. Null covers both an index past the end and a
// definition that failed its check.
const CheckedQuest* details_of(const QuestBook& book, std::uint16_t quest) {
  if (quest >= book.checked.size() || !book.checked[quest]) return nullptr;
  return &*book.checked[quest];
}

// A skill index past the table counts as zero experience instead of reading out of bounds.
std::uint8_t level_of(const SkillXp& xp, std::uint8_t skill) {
  return game::skill_level_for_xp(skill < xp.size() ? xp[skill] : 0);
}

// An entry whose state byte is neither 1 nor 2 also gives 3, so callers see it just as they see a
// quest with no entry.
std::uint8_t quest_state_of(const QuestBook& book, std::uint16_t quest) {
  const protocol::QuestEntry* entry = quest_progress(book, quest);
  if (!entry) return 3;
  const std::uint8_t state = quest_state_byte(*entry);
  return state == 1 || state == 2 ? state : 3;
}

// Points come from the raw definitions, so a completed quest counts even when it has no checked
// entry.
std::uint64_t earned_quest_points(const QuestBook& book) {
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < book.definitions.size(); ++i)
    if (quest_state_of(book, static_cast<std::uint16_t>(i)) == 2)
      total = base::saturating_add<std::uint64_t>(total, book.definitions[i].points);
  return total;
}

std::vector<QuestRequirement> quest_requirements(const QuestBook& book, std::uint16_t quest, const SkillXp& xp) {
  std::vector<QuestRequirement> out;
  const CheckedQuest* details = details_of(book, quest);
  if (!details) return out;
  // Walking the definitions, not the required keys, gives catalogue order; a required key that no
  // definition carries adds no row. The bound keeps the cast to 16 bits lossless.
  for (std::size_t i = 0; i < book.definitions.size() && i <= 0xFFFF; ++i) {
    const std::string& key = book.definitions[i].key;
    if (std::find(details->required_quests.begin(), details->required_quests.end(), key) ==
        details->required_quests.end())
      continue;
    const auto index = static_cast<std::uint16_t>(i);
    out.push_back({.kind = QuestRequirementKind::Quest, .quest = index, .met = quest_state_of(book, index) == 2});
  }
  for (const auto& [skill, level] : details->skills_needed) {
    const auto s = static_cast<std::uint8_t>(skill);
    out.push_back({.kind = QuestRequirementKind::Skill, .level = level, .skill = s, .met = level_of(xp, s) >= level});
  }
  if (details->points_needed != 0)
    out.push_back({.kind = QuestRequirementKind::Points,
                   .points = details->points_needed,
                   .met = earned_quest_points(book) >= details->points_needed});
  return out;
}

// Counts rows without building them, by the same matching as quest_requirements, which lists them
// whatever the state. Two required quests in the catalogue, one skill and a points threshold give
// 2 + 1 + 1 = 4.
std::uint64_t quest_requirement_count(const QuestBook& book, std::uint16_t quest) {
  const CheckedQuest* details = details_of(book, quest);
  if (!details || quest_state_of(book, quest) != 3) return 0;
  std::uint64_t n = 0;
  for (const protocol::QuestDef& def : book.definitions)
    if (std::find(details->required_quests.begin(), details->required_quests.end(), def.key) !=
        details->required_quests.end())
      ++n;
  return n + (details->points_needed != 0 ? 1 : 0) + details->skills_needed.size();
}

std::string quest_requirement_text(const QuestBook& book, const QuestRequirement& r) {
  switch (r.kind) {
    case QuestRequirementKind::Quest:
      return r.quest < book.definitions.size() ? book.definitions[r.quest].name : std::string();
    case QuestRequirementKind::Skill: {
      std::string out;
      write_skill_name(r.skill, out);
      return fmt::format("{} {}", out, r.level);
    }
    case QuestRequirementKind::Points:
      return quest_points_text(r.points);
  }
  return {};
}

const JournalText* journal_text(const QuestBook& book, std::uint16_t quest, game::StepKeyKind mark, std::uint8_t step) {
  // Other kinds are looked up with step 0, so a caller may pass whatever step it has at hand.
  const bool stepped = mark == game::StepKeyKind::StepDone || mark == game::StepKeyKind::StepAt;
  const auto found = book.journal_texts.find(JournalKey{quest, game::StepKey{mark, stepped ? step : std::uint8_t{0}}});
  return found == book.journal_texts.end() ? nullptr : &found->second;
}

std::vector<StepLine> quest_step_entry(const std::vector<game::Monster>& monsters,
                                       const std::vector<CheckedStep>& steps, std::uint8_t step) {
  std::vector<StepLine> out;
  if (steps.empty()) return out;
  // The empty check above must come first, as size() - 1 would wrap. With three steps, a step of 7
  // reads index 2.
  const CheckedStep& s = steps[std::min<std::size_t>(step, steps.size() - 1)];
  for (const auto* list : {&s.items_a, &s.items_b})
    for (const game::ItemStack& stack : *list) out.push_back({.kind = StepLineKind::Item, .item = stack.item, .needed = stack.count});
  for (const protocol::KeyCount& kc : s.keyed_counts) {
    // A key with no matching monster still yields a line, with a null monster and the key to show
    // instead.
    const auto m = std::find_if(monsters.begin(), monsters.end(), [&](const game::Monster& x) { return x.key == kc.key; });
    out.push_back({.kind = StepLineKind::Monster,
                   .monster = m == monsters.end() ? nullptr : &*m,
                   .monster_key = kc.key,
                   .needed = kc.count});
  }
  return out;
}

std::vector<JournalEntry> quest_journal(const QuestBook& book, std::uint16_t quest) {
  std::vector<JournalEntry> out;
  const CheckedQuest* details = details_of(book, quest);
  if (!details) return out;
  const protocol::QuestEntry* record = quest_progress(book, quest);
  const std::uint8_t state = quest_state_of(book, quest);
  const std::uint8_t step = record ? quest_step_byte(*record) : 0;
  for (const game::StepKey& key : game::quest_step_keys(details->steps.size(), state, step)) {
    const JournalText* text = journal_text(book, quest, key.kind, key.step);
    // A part whose text has not arrived is left out, so the journal can be shorter than the list
    // of parts.
    if (!text) continue;
    JournalEntry entry{text->text, key.kind, {}, &text->rows};
    if (key.kind == game::StepKeyKind::StepAt) {
      std::vector<StepLine> lines = quest_step_entry(book.monster_kinds, details->steps, key.step);
      // Cut to four before the counters are read, so the index stays at 3 or below. Counters are
      // matched by position: with one item and two monsters, counter 0 is the item's and 1 and 2
      // the monsters', so the line order of quest_step_entry must not change.
      if (lines.size() > 4) lines.resize(4);
      for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i].progress = record && state != 3 ? record->counters[i] : 0;
      entry.lines = std::move(lines);
    }
    out.push_back(std::move(entry));
  }
  return out;
}

void write_skill_name(std::uint8_t skill, std::string& sink) {
  // Guards the cast and the table lookup; an unknown skill leaves the sink as it was.
  if (skill >= game::SKILL_COUNT) return;
  sink += game::skill_def(static_cast<game::Skill>(skill)).name;
}

std::string reward_text(const CheckedReward& reward) {
  if (const auto* item = std::get_if<CheckedItemReward>(&reward)) {
    const std::string_view name = item->item ? item->item->name : std::string_view();
    // Counts of 0 and 1 show the bare name. Skill rewards below have no such case and always show
    // their amount.
    if (item->count < 2) return std::string(name);
    return fmt::format("{} {}", format_compact_amount(item->count).text, name);
  }
  const auto& skill = std::get<CheckedSkillReward>(reward);
  std::string out = format_compact_amount(skill.amount).text;
  out += ' ';
  write_skill_name(static_cast<std::uint8_t>(skill.skill), out);
  out += " XP";
  return out;
}

std::string quest_points_text(std::uint64_t points) {
  // Only exactly 1 is singular, so zero reads "0 Quest points".
  return points == 1 ? std::string("1 Quest point") : fmt::format("{} Quest points", points);
}

}  // namespace dm::client
