#pragma once
// The quest book in words: a quest's state, what it needs before it can
// start, its journal so far with what the current step asks for, and the
// one-line texts of its rewards. The model logs them; the quest pages show them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/session/quest_records.hpp"
#include "client/session/session_state.hpp"
#include "game/quests.hpp"

namespace dm::client {

enum class QuestRequirementKind : std::uint8_t { Quest = 0, Skill = 1, Points = 2 };

struct QuestRequirement {
  QuestRequirementKind kind = QuestRequirementKind::Quest;
  std::uint16_t quest = 0;  // Quest
  std::uint8_t level = 0;   // Skill
  std::uint8_t skill = 0;   // Skill
  std::uint32_t points = 0;  // Points: needed
  bool met = false;
  friend bool operator==(const QuestRequirement&, const QuestRequirement&) = default;
};

// 1 under way, 2 complete, 3 when the quest has no progress record.
std::uint8_t quest_state_of(const QuestBook& book, std::uint16_t quest);
// The points of every completed quest of the catalogue.
std::uint64_t earned_quest_points(const QuestBook& book);

// Required quests in catalogue order, then the skills, then the points.
std::vector<QuestRequirement> quest_requirements(const QuestBook& book, std::uint16_t quest, const SkillXp& xp);
// The rows the sheet shows: none once a quest is started or done.
std::uint64_t quest_requirement_count(const QuestBook& book, std::uint16_t quest);
// "Needs …" for an unmet requirement; the sheet's own row text otherwise.
std::string quest_requirement_text(const QuestBook& book, const QuestRequirement& requirement);

// The checked details of a quest; none when it has none.
const CheckedQuest* details_of(const QuestBook& book, std::uint16_t quest);
// The level the skill's experience gives.
std::uint8_t level_of(const SkillXp& xp, std::uint8_t skill);

// The text received for that part of the quest's journal, with its kept
// rows; the step counts only for steps done and under way.
const JournalText* journal_text(const QuestBook& book, std::uint16_t quest, game::StepKeyKind mark, std::uint8_t step);

enum class StepLineKind : std::uint8_t { Item = 0, Monster = 1 };
struct StepLine {
  StepLineKind kind = StepLineKind::Item;
  const game::ItemDef* item = nullptr;     // Item
  const game::Monster* monster = nullptr;  // Monster: none when no kind has the key
  std::string_view monster_key;            // Monster
  std::uint64_t needed = 0;
  std::uint64_t progress = 0;
};

struct JournalEntry {
  std::string_view text;  // borrowed from the book
  game::StepKeyKind mark = game::StepKeyKind::NotBegun;
  std::vector<StepLine> lines;  // at most four
  WrappedRows* rows = nullptr;  // kept beside the text in the book
};

// The step's items, then its monsters; the index is held to the last step.
std::vector<StepLine> quest_step_entry(const std::vector<game::Monster>& monsters,
                                       const std::vector<CheckedStep>& steps, std::uint8_t step);
// One entry per journal part reached that has a text.
std::vector<JournalEntry> quest_journal(const QuestBook& book, std::uint16_t quest);

// The skill's name, appended.
void write_skill_name(std::uint8_t skill, std::string& sink);
// "Bones", "2 Bones", "1.5k Bones"; "2.5k Woodcutting XP".
std::string reward_text(const CheckedReward& reward);
// "1 Quest point", else "{} Quest points".
std::string quest_points_text(std::uint64_t points);

}  // namespace dm::client
