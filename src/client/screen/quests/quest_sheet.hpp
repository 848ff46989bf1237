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

#include "client/session/motion/inventory_view.hpp"
#include "client/session/quest_records.hpp"
#include "client/session/quest_text.hpp"
#include "client/session/session_state.hpp"
#include "game/quests.hpp"
#include "shapes/list.hpp"

namespace dm::client {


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


// An entry's rows are those the book keeps beside its text, cut again only
// at a new width.
struct WrappedEntry {
  const WrappedRows* lines = nullptr;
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
