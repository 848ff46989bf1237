#pragma once
// The quests tab: every quest of the game with its state, searched, grouped
// by difficulty, length or region (or in one alphabetic list), folded by
// group, and opened into its sheet. The input pass finds the row under the
// pointer with the same rows and layout the drawing uses.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/session/motion/inventory_view.hpp"
#include "client/session/quest_records.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_passes.hpp"
#include "shapes/list.hpp"

namespace dm::client {

enum class QuestListMode : std::uint8_t { Alphabetic = 0, Difficulty = 1, Length = 2, Region = 3 };

// The session counts its sort modes in another order: 0 by name, 1 by
// region, 2 by length, 3 by difficulty. A value past them sorts by name.
[[nodiscard]] QuestListMode quest_list_mode(QuestSortMode sort_mode);
[[nodiscard]] QuestSortMode quest_sort_mode(QuestListMode mode);

// The list's view settings, which the input pass writes.
struct QuestListSettings {
  std::vector<std::pair<std::uint8_t, std::uint64_t>> collapsed;  // (mode, group)
  std::string search;
  std::uint64_t caret = 0;  // byte offset
  bool search_focus = false;
  float scroll = 0;
  bool menu_open = false;
  QuestListMode mode = QuestListMode::Alphabetic;
};

// In the order rows sort within a group.
enum class QuestStatus : std::uint8_t { Started = 0, Available = 1, Locked = 2, Done = 3 };

// The list's settings as the session holds them, its folded groups keyed
// by the list's own modes.
[[nodiscard]] QuestListSettings quest_list_settings(const QuestSearch& search);

struct QuestRowKey {
  std::optional<std::uint64_t> group;
  std::string name;
  QuestStatus status = QuestStatus::Available;
  std::uint16_t quest = 0;
};

struct QuestListRow {
  bool header = false;
  // Header
  bool collapsed = false;
  std::uint64_t group = 0;
  std::uint64_t count = 0;
  std::string label;
  // Quest
  QuestStatus status = QuestStatus::Available;
  std::uint16_t quest = 0;
};

std::uint64_t quest_group_count(QuestListMode mode);
std::string_view quest_group_label(QuestListMode mode, std::uint64_t group);
std::string_view quest_mode_name(QuestListMode mode);

// The next quest of the catalogue, from `cursor` on, that the search keeps.
std::optional<QuestRowKey> next_quest_row(std::size_t& cursor, const QuestListSettings& settings,
                                          const QuestBook& book, const SkillXp& xp);
// By name bytes, stable. Grouped modes sort by (group, status, name, index).
void sort_quest_rows(std::vector<QuestRowKey>& rows);
std::vector<QuestListRow> quest_list_rows(const QuestListSettings& settings, const QuestBook& book,
                                          const SkillXp& xp);
// One byte a row: 1 a quest, 0 a header.
std::vector<shapes::Rect> layout_quest_list_rows(const shapes::Rect& list, const std::vector<std::uint8_t>& kinds,
                                                 float scroll);
std::vector<std::uint8_t> quest_row_kinds(const std::vector<QuestListRow>& rows);

// The panel's parts, shared with the input pass.
shapes::Rect quest_list_area(const shapes::Rect& panel);
shapes::Rect quest_search_box(const shapes::Rect& panel);
shapes::Rect quest_mode_button(const shapes::Rect& panel);
shapes::Rect quest_mode_menu_box(const shapes::Rect& panel);
shapes::Rect quest_mode_option(const shapes::Rect& panel, std::uint8_t option);

// The list's rows and their rectangles in a side panel, as drawn and hit.
struct QuestListPlaces {
  std::vector<QuestListRow> rows;
  std::vector<shapes::Rect> rects;  // one a row
  shapes::Rect list;
  float content_height = 0;  // of every row, unscrolled
};
[[nodiscard]] QuestListPlaces quest_list_places(const shapes::Rect& panel, const QuestListSettings& settings,
                                                const QuestBook& book, const SkillXp& xp);

void draw_quest_marker(shapes::Point centre, const shapes::Colour& colour);

void draw_quest_list(const shapes::Rect& panel, const QuestBook* book, const SkillXp& xp,
                     const QuestListSettings& settings, bool open, std::uint16_t open_quest, float sheet_scroll,
                     float pointer_x, float pointer_y);

// The quest list's search field, while it is editing.
struct QuestSearchKeys {
  static bool takes_keys(const SessionState& state);
  static void typed_keys(const PanelKeys& k);
};

}  // namespace dm::client
