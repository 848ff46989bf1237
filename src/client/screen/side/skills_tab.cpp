/*
 * Lays out and draws the skills tab: a grid of skill tiles, or the opened sheet of one skill. The
 * layout functions work from the panel's rectangle and the sheet alone and draw nothing, so hit
 * tests can use the same rectangles that are painted. For a sheet, layout_skill_rows comes first,
 * because the row layout starts from its list_top, and the scroll thumb is then worked out from
 * the row layout. XP goes through skill_progress, whose level decides which rows are locked.
 * Tooltips are drawn last so that nothing here covers them.
 */
#include "client/screen/side/skills_tab.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>

#include "base/numeric.hpp"
#include "client/art/draw/passages.hpp"
#include "client/art/fitted_text.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/skills/skill_icons.hpp"
#include "client/art/stations/station.hpp"
#include "client/art/text.hpp"
#include "client/widgets/small_vector_icon.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/tooltip.hpp"
#include "game/content/registry.hpp"
#include "game/content/tables.hpp"
#include "shapes/clip.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using palette::bytes;
constexpr shapes::Colour LOCKED_PILL{0.598f, 0.355f, 0.282f, 1.0f};

// A number past the last skill gives an empty name instead of a lookup outside the table.
std::string_view skill_name(std::uint8_t skill) {
  return skill < game::SKILL_COUNT ? game::skill_def(static_cast<game::Skill>(skill)).name : std::string_view();
}

// Null when the selected index is past the last section, as in an empty sheet. The pointer leads
// into the sheet, so it is good only while the sheet's sections stay unchanged.
const std::vector<SheetRow>* selected_rows(const SkillSheet& sheet) {
  return sheet.selected_tab < sheet.tabs.size() ? &sheet.tabs[sheet.selected_tab].rows : nullptr;
}

// Paints the rim as a full box and the inside as a second one 1 px smaller on each side; the inner
// radius shrinks with it but not below 0.
void inset_box(const shapes::Rect& r, float radius, const shapes::Colour& outer, const shapes::Colour& inner) {
  shapes::fill_rounded_rect(r, radius, outer);
  shapes::fill_rounded_rect({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, std::max(radius - 1, 0.0f), inner);
}

void draw_frame(const shapes::Rect& p) {
  shapes::fill_rect(p.x, p.y, p.w, p.h, palette::RIM_DARK);
  shapes::fill_rect(p.x + 1, p.y + 1, p.w - 2, p.h - 2, palette::FRAME);
  shapes::fill_rect(p.x + 1, p.y + 1, p.w - 2, 1, palette::RULE);
}

void draw_level_pill(const shapes::Rect& r, std::uint8_t level, const shapes::Colour& rim, const shapes::Colour& ink) {
  inset_box(r, 6, rim, palette::PANEL_BODY);
  draw_text_in_box(r, fmt::format("{}", level), {ink, 14, true}, TextAlign::Centre);
}

std::string xp_line(std::uint32_t xp, const SkillProgress& progress) {
  return progress.next ? fmt::format("{} / {} XP", xp, *progress.next) : fmt::format("{} XP", xp);
}

// A section without an icon of its own borrows the one of its first row, which after sorting is
// the row with the lowest level.
const SheetIcon& tab_icon(const SheetTab& tab) {
  return tab.icon.kind == SheetIconKind::None && !tab.rows.empty() ? tab.rows.front().icon : tab.icon;
}

void draw_overview(const shapes::Rect& p, const SkillXp& xp, float px, float py, bool tooltips) {
  const std::vector<SkillTile> tiles = skill_row_layout(p.x, p.y);
  // Points into tiles, which must not change before the tooltip is drawn. Tiles stand 8 px apart
  // across and 6 px down, so at most one holds the pointer.
  const SkillTile* hovered = nullptr;
  for (const SkillTile& tile : tiles) {
    const shapes::Rect& t = tile.rect;
    if (tile.name) {
      shapes::draw_dashed_rounded_rect(t, 8, 1, palette::DIM_TEXT);
      draw_text_in_box({t.x + 12, t.y + 9, t.w - 24, 20}, *tile.name, {palette::PALE_TEXT, 13, true}, TextAlign::Left);
      draw_text_in_box({t.x + 12, t.y + 31, t.w - 24, 18}, "Coming soon", {palette::DIM_TEXT, 12, false}, TextAlign::Left);
      // Leaves before any XP is read: the skill number in a placeholder tile is only a filler 0
      // and would show the wrong skill's progress.
      continue;
    }
    const bool hover = point_in_rect(t, px, py);
    if (hover) {
      hovered = &tile;
      inset_box(t, 8, palette::with_alpha(palette::GOLD, 0.7f), {0.190f, 0.185f, 0.153f, 1.0f});
    } else {
      inset_box(t, 8, palette::FIELD_RIM, bytes(32, 36, 42));
    }
    shapes::fill_regular_polygon(t.x + 22, t.y + 23, 20, 15, palette::FIELD_RIM);
    shapes::fill_regular_polygon(t.x + 22, t.y + 23, 20, 14, bytes(38, 42, 49));
    draw_skill_icon(tile.skill, t.x + 22, t.y + 23, 30);
    draw_text_in_box({t.x + 42, t.y + 5, t.w - 45, 20}, skill_name(tile.skill), {palette::LIGHT_TEXT, 13, true}, TextAlign::Left);
    const SkillProgress progress = skill_progress(xp[tile.skill]);
    draw_level_pill({t.x + 42, t.y + 26, 36, 20}, progress.level, palette::FIELD_RIM, palette::GOLD);
    draw_skill_bar({t.x + 7, t.y + t.h - 10, t.w - 14, 6}, progress.fraction);
  }
  // The tooltip waits until the loop is over, otherwise later tiles would be painted on top of it.
  if (!tooltips || !hovered) return;
  const std::uint32_t have = xp[hovered->skill];
  const SkillProgress progress = skill_progress(have);
  std::vector<TooltipLine> lines{{std::string(skill_name(hovered->skill)), palette::LIGHT_TEXT}, {xp_line(have, progress), palette::PALE_TEXT}};
  if (progress.next)
    lines.push_back({fmt::format("{} XP to level {}", base::saturating_sub(*progress.next, have), progress.level + 1),
                     palette::PALE_TEXT});
  draw_tooltip(lines, px, py);
}

void draw_sheet(const shapes::Rect& p, const SkillXp& xp, const SkillSheet& sheet, float px, float py,
                bool tooltips) {
  // The same layout that skills_command tests presses against, so what is drawn here and what can
  // be pressed agree.
  const SheetTabLayout layout = layout_skill_rows(p, sheet);
  const shapes::Rect& b = layout.back;
  inset_box(b, 7, palette::RIM_DARK, point_in_rect(b, px, py) ? palette::FACE_HOVER : palette::FACE);
  const shapes::Point bc{b.x + b.w / 2, b.y + b.h / 2};
  const std::array<shapes::Point, 3> chevron{{{bc.x + 4, bc.y - 7}, {bc.x - 3, bc.y}, {bc.x + 4, bc.y + 7}}};
  shapes::stroke_polyline(chevron, 2.4f, palette::LIGHT_TEXT);

  // An unknown skill number is shown as skill 0 rather than used as an index past the last skill.
  const std::uint8_t skill = sheet.skill < game::SKILL_COUNT ? sheet.skill : 0;
  const std::uint32_t have = xp[skill];
  const SkillProgress progress = skill_progress(have);
  shapes::fill_regular_polygon(p.x + 62, p.y + 24, 20, 17, palette::FIELD_RIM);
  shapes::fill_regular_polygon(p.x + 62, p.y + 24, 20, 16, bytes(38, 42, 49));
  draw_skill_icon(skill, p.x + 62, p.y + 24, 33);
  draw_text_in_box({p.x + 86, p.y + 4, p.w - 146, 20}, skill_name(skill), {palette::LIGHT_TEXT, 15, true}, TextAlign::Left);
  draw_level_pill({p.x + p.w - 52, p.y + 6, 40, 19}, progress.level, palette::FIELD_RIM, palette::GOLD);
  draw_skill_bar({p.x + 86, p.y + 29, p.w - 98, 9}, progress.fraction);
  draw_text_in_box({p.x + 86, p.y + 39, p.w - 98, 15}, xp_line(have, progress), {palette::DIM_TEXT, 11, false}, TextAlign::Right);
  shapes::fill_rect(p.x + 1, p.y + 58, p.w - 2, 1, palette::FIELD_RIM);
  // Without sections only the heading is drawn, and the code below may count on at least one.
  if (sheet.tabs.empty()) return;

  // The tab strip.
  std::optional<std::size_t> hovered_tab;
  // The layout gives no tabs for a single section, so the strip is left out and the list moves up.
  if (!layout.tabs.empty()) {
    inset_box({p.x + 12, p.y + 67, p.w - 24, 34}, 8, palette::RIM_DARK, palette::PANEL_BODY);
    for (std::size_t i = 0; i < layout.tabs.size(); ++i) {
      const shapes::Rect& t = layout.tabs[i];
      const SheetTab& tab = sheet.tabs[i];
      if (point_in_rect(t, px, py)) hovered_tab = i;
      const bool selected = i == layout.selected;
      if (selected) inset_box(t, 6, palette::SELECTED_RIM, palette::SELECTED_BODY);
      // A thin line at a tab's left edge, left out at the first tab and on both sides of the
      // selected one, whose rim already separates it. With tab 1 of four selected, only tab 3 gets
      // a line.
      if (!selected && i != 0 && i != layout.selected + 1) shapes::fill_rect(t.x, t.y + 5, 1, 20, palette::FIELD_RIM);
      if (!selected && !layout.labels_shown) {
        draw_skill_row_icon(tab_icon(tab), t.x + t.w / 2, t.y + 16, 24);
        continue;
      }
      // Icon and label are centred as one group, with 24 px kept for the icon. In a tab 100 wide a
      // label of 40 gives a pad of 18, so the icon's centre is at 28 and the text starts at 42. A
      // longer label is held to the tab's width less 32.
      const float k = std::min(text_width(tab.label, 12, true), t.w - 32);
      const float pad = (t.w - (k + 24)) / 2;
      draw_skill_row_icon(tab_icon(tab), t.x + pad + 10, t.y + 16, 22);
      draw_text_in_box(measure_text_line(t.x + pad + 24, t.y + 20, k, 12, true), tab.label,
                       {selected ? palette::GOLD : palette::PALE_TEXT, 12, true}, TextAlign::Left);
    }
  }

  // Captions and rows.
  const float top = layout.list_top;
  // Both branches are views: a std::string against a literal makes the
  // conditional a temporary copy, gone before the caption is drawn.
  const std::string_view header =
      layout.selected < sheet.tabs.size() ? std::string_view(sheet.tabs[layout.selected].header) : std::string_view();
  draw_text_fitted(measure_text_line(p.x + 12, top + 19, 120, 11, true), header, 11, palette::PALE_TEXT, TextAlign::Left);
  draw_text_fitted(measure_text_line(p.x + p.w - 50, top + 19, 48, 11, true), "Level", 11, palette::PALE_TEXT, TextAlign::Left);

  // Uses the level worked out above, so the divider and the locked look of the rows rest on the
  // same number.
  const SkillRowsLayout rows = layout_skill_sheet_rows(p, sheet, layout, progress.level);
  const std::vector<SheetRow>* list = selected_rows(sheet);
  // The current clip is kept and put back after the divider, since rows scrolled partly out of the
  // viewport must be cut without losing a clip set by the caller.
  const shapes::ClipRect saved = shapes::clip_rect_slot();
  shapes::set_clip_rect({1, {p.x, rows.top, p.w, rows.viewport}});
  const SheetRow* hovered_row = nullptr;
  // The row layout comes from the same selected rows, so row_y has an entry for each j; list is
  // null when no section is selected.
  for (std::size_t j = 0; list && j < list->size(); ++j) {
    const SheetRow& row = (*list)[j];
    const float ry = rows.row_y[j];
    // A row at exactly the player's level is already open.
    const bool locked = row.level > progress.level;
    inset_box({p.x + 12, ry + 4, 40, 40}, 7, palette::FIELD_RIM, palette::PANEL_BODY);
    shapes::fill_rect(p.x + 19, ry + 5, 26, 2, palette::SHADOW_STRIP);
    draw_skill_row_icon(row.icon, p.x + 32, ry + 25, 36);
    if (locked) {
      shapes::fill_rounded_rect({p.x + 13, ry + 5, 38, 38}, 6, palette::VEIL);
      draw_padlock(p.x + 48, ry + 40, 14);
    }
    draw_text_in_box({p.x + 62, ry + 6, p.w - 120, 19}, row.name, {locked ? palette::PALE_TEXT : palette::LIGHT_TEXT, 14, true}, TextAlign::Left);
    draw_text_in_box({p.x + 62, ry + 25, p.w - 120, 15}, row.detail, {locked ? palette::DIM_TEXT : palette::PALE_TEXT, 11, false}, TextAlign::Left);
    inset_box({p.x + p.w - 50, ry + 14, 38, 19}, 6, locked ? LOCKED_PILL : palette::FIELD_RIM, palette::PANEL_BODY);
    draw_text_in_box({p.x + p.w - 50, ry + 14, 38, 19}, fmt::format("{}", row.level), {locked ? palette::STOP : palette::GOLD, 14, true},
                     TextAlign::Centre);
    shapes::fill_rect(p.x + 12, ry + 47, p.w - 24, 1, {1, 1, 1, 0.04f});
    // The pointer must be inside the viewport as well as the row, or a row scrolled beneath the
    // captions would react. On an edge shared by two rows the later one wins.
    if (px >= p.x && px <= p.x + p.w && py >= rows.top && py <= rows.top + rows.viewport && py >= ry &&
        py <= ry + 48)
      hovered_row = &row;
  }
  // The mark lies in the 22 px gap before the first locked row, or after the last row when nothing
  // is locked.
  const float yd = rows.divider_y;
  shapes::fill_rect(p.x + 12, yd + 10.5f, p.w - 24, 1.5f, palette::with_alpha(palette::GOOD, 0.7f));
  const std::string label =
      rows.some_locked ? fmt::format("You are level {}", progress.level) : std::string("Everything unlocked");
  const float lw = text_width(label, 11, true);
  // Sized from its text, the pill grows to the left and keeps its right end 16 px inside the
  // panel.
  const shapes::Rect pill{p.x + p.w - lw - 30, yd + 2, lw + 14, 18};
  shapes::fill_rounded_rect(pill, 9, {0.168f, 0.245f, 0.175f, 1.0f});
  draw_text_in_box({pill.x + 7, yd + 2, lw, 18}, label, {bytes(134, 197, 106), 11, true}, TextAlign::Left);
  // Restored before the scroll bar and the tooltips, which must not be cut to the list's viewport.
  shapes::set_clip_rect(saved);

  if (const auto thumb = skill_scroll_thumb(p, rows, sheet.scroll)) {
    const float v = rows.viewport;
    shapes::fill_rounded_rect({p.x + p.w - 7, rows.top + 2, 4, v - 4}, 2, palette::FIELD_RIM);
    shapes::fill_rounded_rect({p.x + p.w - 6, rows.top + 3, 2, v - 6}, 1, palette::PANEL_BODY);
    shapes::fill_rounded_rect(*thumb, 2, palette::RULE);
  }

  if (!tooltips) return;
  // Only icon-only tabs need their label in a tooltip; a selected tab or a strip with labels
  // already shows it. The tab is asked before the rows, so one tooltip at most appears.
  if (hovered_tab && *hovered_tab != layout.selected && !layout.labels_shown) {
    draw_tooltip({{sheet.tabs[*hovered_tab].label, palette::LIGHT_TEXT}}, px, py);
  } else if (hovered_row) {
    std::vector<TooltipLine> lines{{hovered_row->name, palette::LIGHT_TEXT}};
    if (hovered_row->level > progress.level)
      lines.push_back({fmt::format("Needs {} {}", skill_name(skill), hovered_row->level), palette::STOP});
    lines.push_back({hovered_row->detail, palette::PALE_TEXT});
    draw_tooltip(lines, px, py);
  }
}

}  // namespace

// Gives the level, the XP threshold of the next one and how far between the two the player is.
// With thresholds of 100 and 200, 150 XP gives a fraction of 0.5.
SkillProgress skill_progress(std::uint32_t xp) {
  const auto t = game::xp_thresholds();  // t[L - 1] is the threshold of level L
  SkillProgress out;
  out.level = game::skill_level_for_xp(xp);
  // The top level has no next threshold, so this returns before one is looked up, with next unset
  // and the bar full.
  if (out.level >= game::MAX_LEVEL) {
    out.fraction = 1;
    return out;
  }
  const std::uint32_t from = t[out.level - 1];
  const std::uint32_t next = t[out.level];
  out.next = next;
  // Divides in double, as a float cannot hold every 32-bit XP value exactly. The thresholds must
  // rise strictly, or the divisor would be 0.
  out.fraction = static_cast<float>(static_cast<double>(base::saturating_sub(xp, from)) /
                                    static_cast<double>(next - from));
  return out;
}

// Places the tiles in two columns. Entry 5 falls in column 1, row 2, so its tile starts 144 right
// of and 156 below the given point; the fifteenth stands alone in the last row. In the order table
// -1 marks a tile that has a name but no skill.
std::vector<SkillTile> skill_row_layout(float x, float y) {
  // Hitpoints, a skill still to come, then the fighting skills and the rest.
  constexpr std::array<int, 15> ORDER{0, -1, 1, 2, 3, 6, 4, 5, 7, 8, 9, 10, 11, 12, 13};
  std::vector<SkillTile> tiles;
  for (std::size_t i = 0; i < ORDER.size(); ++i) {
    const shapes::Rect rect{x + 12 + 132.0f * static_cast<float>(i % 2), y + 28 + 64.0f * static_cast<float>(i / 2),
                            124, 58};
    if (ORDER[i] < 0)
      tiles.push_back({"Agility", 0, rect});
    else
      tiles.push_back({std::nullopt, static_cast<std::uint8_t>(ORDER[i]), rect});
  }
  return tiles;
}

// Places the back button, the section tabs and the top of the list. Tabs get equal widths when all
// labels fit; otherwise the selected tab takes the room and the rest shrink to icons.
SheetTabLayout layout_skill_rows(const shapes::Rect& p, const SkillSheet& sheet) {
  SheetTabLayout l;
  l.x = p.x;
  l.y = p.y;
  l.w = p.w;
  l.h = p.h;
  l.back = {p.x + 10, p.y + 9, 30, 28};
  l.selected = sheet.selected_tab;
  const std::size_t n = sheet.tabs.size();
  // One section needs no strip: tabs stays empty and the list starts 56 px higher than it would
  // below one.
  if (n < 2) {
    l.list_top = p.y + 59;
    return l;
  }
  l.list_top = p.y + 115;
  const float strip = p.w - 24;
  const float tw = strip / static_cast<float>(n);
  bool fits = n <= 3;
  // Each label must fit its equal share less 32 px for the icon and margins. In a panel 288 wide
  // three tabs get 88 each, so one label wider than 56 hides the labels of all unselected tabs.
  for (const SheetTab& tab : sheet.tabs) fits = fits && text_width(tab.label, 12, true) <= tw - 32;
  if (fits) {
    for (std::size_t i = 0; i < n; ++i) l.tabs.push_back({p.x + 12 + static_cast<float>(i) * tw, p.y + 69, tw, 30});
    l.labels_shown = true;
    return l;
  }
  // The selected tab gets what the 40 px tabs leave: with a strip of 264 and five sections that is
  // 104. Too many sections would make it negative, hence the floor of 0.
  const float wide = std::max(strip - 40.0f * static_cast<float>(n - 1), 0.0f);
  float x = p.x + 12;
  for (std::size_t i = 0; i < n; ++i) {
    const float w = i == sheet.selected_tab ? wide : 40.0f;
    l.tabs.push_back({x, p.y + 69, w, 30});
    x += w;
  }
  return l;
}

// Finds each row's top on screen, the divider and the scroll range for the selected section.
// Positions already include the scroll, so they may lie above or below the viewport.
SkillRowsLayout layout_skill_sheet_rows(const shapes::Rect& p, const SkillSheet& sheet, const SheetTabLayout& tabs,
                                        std::uint8_t level) {
  SkillRowsLayout r;
  r.top = tabs.list_top + 28;
  r.viewport = std::max(0.0f, (p.y + p.h) - r.top);
  const std::vector<SheetRow>* rows = selected_rows(sheet);
  const std::size_t count = rows ? rows->size() : 0;
  // Starts as the row count, which stands for "nothing locked" and also puts the divider after the
  // last row.
  r.first_locked = count;
  for (std::size_t j = 0; j < count; ++j)
    if ((*rows)[j].level > level) {
      r.first_locked = j;
      break;
    }
  r.some_locked = r.first_locked < count;
  // The 22 px for the divider is counted even when nothing is locked, since it is still drawn at
  // the end. Ten rows make 502, which in a viewport of 300 leaves 202 to scroll.
  r.content = 48.0f * static_cast<float>(count) + 22;
  r.largest_scroll = std::max(0.0f, r.content - r.viewport);
  // A negative scroll counts as 0. The upper limit is reported in largest_scroll but not applied
  // to the positions here.
  const float scroll = std::max(sheet.scroll, 0.0f);
  // Rows from the first locked one on move down by the divider's 22 px. With five rows, the third
  // being the first locked, and no scroll, the tops are at 0, 48, 118, 166 and 214 and the divider
  // is at 96.
  for (std::size_t j = 0; j < count; ++j)
    r.row_y.push_back(r.top + 48.0f * static_cast<float>(j) + (r.some_locked && j >= r.first_locked ? 22.0f : 0.0f) -
                      scroll);
  r.divider_y = r.top + 48.0f * static_cast<float>(r.first_locked) - scroll;
  return r;
}

std::optional<shapes::Rect> skill_scroll_thumb(const shapes::Rect& p, const SkillRowsLayout& rows, float scroll) {
  const float c = rows.content, v = rows.viewport;
  // Nothing to scroll means no thumb; the test also keeps the clamp's upper bound above its lower
  // one and the divisor above 0.
  if (c <= v) return std::nullopt;
  // A scroll outside the rows' range keeps the thumb on its track.
  const float at = std::clamp(scroll, 0.0f, c - v);
  // The track is the viewport less 2 px at each end. With content 400 and viewport 204 the thumb
  // is 102 high, and at the largest scroll of 196 it starts at 100 and ends at 202, exactly the
  // track's end.
  return shapes::Rect{p.x + p.w - 7, rows.top + 2 + at / c * (v - 4), 4, v / c * (v - 4)};
}

void draw_skill_bar(const shapes::Rect& r, float f) {
  shapes::fill_rounded_rect(r, 4.5f, palette::FIELD_RIM);
  shapes::fill_rounded_rect({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, 3.5f, palette::PANEL_BODY);
  shapes::fill_rect(r.x + 4.5f, r.y + 1, r.w - 9, 2, palette::SHADOW_STRIP);
  // The test against 0 must come before std::min, which would hand a NaN on. The fill is measured
  // over the full width, so a full bar covers the rim too.
  const float fill = (f > 0 ? std::min(f, 1.0f) : 0.0f) * r.w;  // NaN fills nothing
  if (fill > 0) shapes::fill_rounded_rect({r.x, r.y, fill, r.h}, 4.5f, palette::GOOD);
  // The highlight is 4 px narrower than the fill, so it is skipped where its width would be 0 or
  // less.
  if (fill > 4) shapes::fill_rounded_rect({r.x + 2, r.y + 1, fill - 4, 3}, 1.5f, {0.525f, 0.773f, 0.416f, 0.7f});
}

// Draws a sheet icon centred on the given point. An item or station icon whose pointer is null
// leaves the place empty instead of failing.
void draw_skill_row_icon(const SheetIcon& icon, float cx, float cy, float s) {
  switch (icon.kind) {
    case SheetIconKind::Item:
      if (icon.item) draw_item_art(item_art_of(*icon.item), cx, cy, s);
      return;
    case SheetIconKind::Skill:
      draw_skill_icon(icon.skill, cx, cy, s);
      return;
    case SheetIconKind::Station: {
      if (!icon.station) return;
      const game::Shape& shape = icon.station->shape;
      const float width = static_cast<float>(shape.width()), depth = static_cast<float>(shape.height());
      // The longer side decides the scale, so the whole shape fits into s; the 1 keeps the
      // division valid for an empty shape.
      const float side = std::max({width, depth, 1.0f});
      const float c = s / side;
      // A shape of 3 by 2 at size 36 gets cells of 12 and is placed 12 left of and 6 above the
      // centre.
      draw_station(*icon.station, 0, cx - (width - 1) * c / 2, cy - (depth - 1) * c / 2, c, 0, 0, 0);
      return;
    }
    case SheetIconKind::SmallVectorIcon:
      draw_small_vector_icon(cx, cy, s);
      return;
    case SheetIconKind::None:
      return;
  }
}

void draw_skills_sheet(const shapes::Rect& p, const WorldMirror* mirror, const SkillSheet* sheet, float px, float py,
                       bool tooltips) {
  draw_frame(p);
  const shapes::Rect caption = measure_text_line(p.x + 12, p.y + 19, p.w - 24, 11, true);
  // Without a mirror there is no XP to show, so even an open sheet gives way to the bare caption.
  if (!mirror) {
    draw_text_fitted(caption, "Skills", 11, palette::PALE_TEXT, TextAlign::Left);
    return;
  }
  const SkillXp xp = skill_experience(mirror->header);
  if (!sheet) {
    draw_text_fitted(caption, "Skills", 11, palette::PALE_TEXT, TextAlign::Left);
    draw_overview(p, xp, px, py, tooltips);
    return;
  }
  draw_sheet(p, xp, *sheet, px, py, tooltips);
}

}  // namespace dm::client
