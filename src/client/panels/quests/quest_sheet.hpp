#pragma once
// The page of one quest in the quests tab: who gives it, what it needs
// before it can start, its journal so far with what the current step asks
// for, and its rewards. The input pass lays the sheet out with the same
// functions to bound its scroll and to start it at the current step.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/motion/inventory_view.hpp"
#include "client/session/quest_records.hpp"
#include "client/session/session_state.hpp"
#include "game/quests.hpp"
#include "shapes/list.hpp"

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

struct QuestSheetRow {
  shapes::Rect text;
  shapes::Point icon;
};

struct QuestSheetLayout {
  std::vector<QuestSheetRow> rows;
  shapes::Rect difficulty_line;
  shapes::Rect giver_line;
  shapes::Rect journal_heading;
  shapes::Rect panel;
  shapes::Rect back_button;
  shapes::Rect title;
  shapes::Rect body;
  std::optional<shapes::Rect> requirements_heading;
  std::optional<shapes::Rect> requirements_box;
};
QuestSheetLayout layout_quest_sheet_head(const shapes::Rect& panel, std::uint64_t requirement_rows);

// The text received for that part of the quest's journal; the step counts
// only for steps done and under way.
std::optional<std::string_view> journal_text(const QuestBook& book, std::uint16_t quest, game::StepKeyKind mark,
                                             std::uint8_t step);

struct StepLine {
  std::uint8_t kind = 0;                   // 0 an item, 1 a monster
  const game::ItemDef* item = nullptr;     // kind 0
  const game::Monster* monster = nullptr;  // kind 1: none when no kind has the key
  std::string_view monster_key;            // kind 1
  std::uint64_t needed = 0;
  std::uint64_t progress = 0;
};

struct JournalEntry {
  std::string_view text;  // borrowed from the book
  game::StepKeyKind mark = game::StepKeyKind::NotBegun;
  std::vector<StepLine> lines;  // at most four
};

// The step's items, then its monsters; the index is held to the last step.
std::vector<StepLine> quest_step_entry(const std::vector<game::Monster>& monsters,
                                       const std::vector<CheckedStep>& steps, std::uint8_t step);
// One entry per journal part reached that has a text.
std::vector<JournalEntry> quest_journal(const QuestBook& book, std::uint16_t quest);

struct WrappedEntry {
  std::vector<std::string> lines;
  std::uint64_t step_lines = 0;
  game::StepKeyKind mark = game::StepKeyKind::NotBegun;
};
std::vector<WrappedEntry> wrap_quest_sheet_texts(const std::vector<JournalEntry>& entries, float width);

struct JournalLineLayout {
  shapes::Rect icon, name, count;
};
struct JournalEntryLayout {
  shapes::Point marker;
  shapes::Rect text;
  std::vector<JournalLineLayout> lines;
  float bottom = 0;  // of the last step line, else of the text
};
struct RewardRowLayout {
  shapes::Rect row, icon, text;
};
struct JournalLayout {
  std::vector<JournalEntryLayout> entries;
  shapes::Rect rewards_heading;
  std::vector<RewardRowLayout> rewards;
  float largest_scroll = 0;
};
JournalLayout layout_quest_sheet(const QuestSheetLayout& head, float scroll, const std::vector<WrappedEntry>& entries,
                                 std::uint64_t reward_count);

// The rewards as the sheet lists them: the quest points first when the
// quest gives any, then the quest's own.
struct SheetReward {
  std::uint32_t points = 0;               // when `reward` is none
  const CheckedReward* reward = nullptr;  // borrowed from the book
};
std::vector<SheetReward> quest_sheet_rewards(const CheckedQuest& quest);

// The whole sheet laid out at a scroll, as drawing and input see it; none
// for a quest without details.
struct QuestSheetLayouts {
  QuestSheetLayout head;
  std::vector<JournalEntry> journal;
  std::vector<WrappedEntry> wrapped;
  JournalLayout body;
};
std::optional<QuestSheetLayouts> lay_out_quest_sheet(const shapes::Rect& panel, const QuestBook& book,
                                                     std::uint16_t quest, float scroll);

// Where a newly opened sheet starts: the current step brought into view.
float quest_sheet_start_scroll(const shapes::Rect& panel, const QuestBook& book, std::uint16_t quest);

// The sheet's largest scroll; 0 for a quest without details.
[[nodiscard]] float quest_sheet_scroll_limit(const shapes::Rect& panel, const QuestBook& book, std::uint16_t quest);

// The open sheet's scroll as shown: the stored one once the wheel set it,
// else where a newly opened sheet starts; 0 without an open sheet.
[[nodiscard]] float shown_quest_sheet_scroll(const SessionState& state, const shapes::Rect& panel);

void draw_quest_sheet(const shapes::Rect& panel, const QuestBook& book, std::uint16_t quest, const SkillXp& xp,
                      float scroll, float pointer_x, float pointer_y);

// A creature's icon size and centre in a box of 24 about (x, y).
struct CreatureFit {
  float size = 24;
  shapes::Point centre;
};
CreatureFit creature_icon_fit(std::string_view monster_key, float x, float y);

}  // namespace dm::client
