#pragma once
// The skills tab: with no skill opened, the overview of fifteen tiles with
// their levels and experience bars; with one opened, its sheet of tabs and
// rows (what each level unlocks), locked rows under a padlock. The input
// pass turns clicks into state changes through the same two layouts.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "client/session/mirror/world_mirror.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/session/session_state.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// A skill's level, and how far it is through that level (1 at the last).
struct SkillProgress {
  std::uint8_t level = 1;
  float fraction = 0;
  std::optional<std::uint32_t> next;  // the experience of the next level
};
SkillProgress skill_progress(std::uint32_t xp);

struct SkillTile {
  std::optional<std::string_view> name;  // only the "Coming soon" tile
  std::uint8_t skill = 0;
  shapes::Rect rect;
};
std::vector<SkillTile> skill_row_layout(float x, float y);

struct SheetTabLayout {
  std::vector<shapes::Rect> tabs;  // empty below two tabs
  float x = 0, y = 0, w = 0, h = 0;
  shapes::Rect back;
  std::uint64_t selected = 0;
  float list_top = 0;
  bool labels_shown = false;
};
SheetTabLayout layout_skill_rows(const shapes::Rect& panel, const SkillSheet& sheet);

// Where the selected tab's rows lie for a player level, scroll applied.
struct SkillRowsLayout {
  float top = 0;       // of the first row, unscrolled
  float viewport = 0;  // its height
  std::uint64_t first_locked = 0;
  bool some_locked = false;
  float content = 0;  // 48 a row and the divider's gap
  float largest_scroll = 0;
  std::vector<float> row_y;
  float divider_y = 0;
};
SkillRowsLayout layout_skill_sheet_rows(const shapes::Rect& panel, const SkillSheet& sheet,
                                        const SheetTabLayout& tabs, std::uint8_t player_level);
// The thumb of the list's scroll bar, when the rows overflow.
std::optional<shapes::Rect> skill_scroll_thumb(const shapes::Rect& panel, const SkillRowsLayout& rows, float scroll);

void draw_skill_bar(const shapes::Rect& rect, float fraction);
void draw_skill_row_icon(const SheetIcon& icon, float cx, float cy, float size);

// `mirror` is absent before the welcome, `sheet` while the overview shows.
void draw_skills_sheet(const shapes::Rect& panel, const WorldMirror* mirror, const SkillSheet* sheet,
                       float pointer_x, float pointer_y, bool tooltips_allowed);

}  // namespace dm::client
