/*
 * Builds, lays out and draws the quest list, and feeds typed keys to its search field. The
 * session's search state becomes list settings; the catalogue is then filtered into keys, sorted,
 * and turned into header and quest rows, each with a rectangle. Drawing takes its rows and
 * rectangles from the same function that is offered to the input pass, so what is seen and what is
 * hit agree. An open quest replaces the whole list with its sheet.
 */
#include "client/screen/quests/quest_list.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "client/text/amount.hpp"
#include "client/art/fitted_text.hpp"
#include "client/art/text.hpp"
#include "client/widgets/market_rows.hpp"
#include "client/widgets/quest_card.hpp"
#include "client/screen/quests/quest_sheet.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/text_entry_keys.hpp"
#include "client/widgets/tooltip.hpp"
#include "shapes/clip.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using palette::bytes;

// Indexed by the value of QuestListMode, both for the button's text and for the menu's options, so
// the order must follow that enum.
constexpr std::array<std::string_view, 4> MODE_NAMES{"Alphabetic", "Difficulty", "Length", "Region"};
// Indexed by a quest's difficulty value. The array's size is also the number of groups the list
// walks, so a quest whose value has no label here gets no row in that mode.
constexpr std::array<std::string_view, 5> DIFFICULTY_GROUPS{"Starter", "Easy", "Medium", "Hard", "Elite"};
// Indexed by the group that next_quest_row works out from the number of steps.
constexpr std::array<std::string_view, 3> LENGTH_GROUPS{"Short", "Medium", "Long"};
constexpr std::array<std::string_view, 2> REGION_GROUPS{"Dunmarsh", "Foothills"};

// Byte order: a capital letter sorts before every small one.
bool name_before(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // Where char is signed, bytes above 127 would compare as negative and sort before the letters;
    // the casts keep them after.
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

// Status sorts by its enum value: started, available, locked, done. The catalogue index settles
// equal names, so two different quests never tie.
bool key_before(const QuestRowKey& a, const QuestRowKey& b) {
  if (a.group != b.group) return a.group < b.group;
  if (a.status != b.status) return a.status < b.status;
  if (name_before(a.name, b.name)) return true;
  if (name_before(b.name, a.name)) return false;
  return a.quest < b.quest;
}

void draw_chevron(std::array<shapes::Point, 3> points, const shapes::Colour& colour) {
  shapes::stroke_polyline(points, 1.8f, colour);
}

}  // namespace

// Matched name by name because the two enums number their modes differently; a plain cast would
// turn one mode into another.
QuestListMode quest_list_mode(QuestSortMode sort_mode) {
  switch (sort_mode) {
    case QuestSortMode::Region: return QuestListMode::Region;
    case QuestSortMode::Length: return QuestListMode::Length;
    case QuestSortMode::Difficulty: return QuestListMode::Difficulty;
    case QuestSortMode::Alphabetic: break;
  }
  return QuestListMode::Alphabetic;
}

QuestSortMode quest_sort_mode(QuestListMode mode) {
  switch (mode) {
    case QuestListMode::Region: return QuestSortMode::Region;
    case QuestListMode::Length: return QuestSortMode::Length;
    case QuestListMode::Difficulty: return QuestSortMode::Difficulty;
    case QuestListMode::Alphabetic: break;
  }
  return QuestSortMode::Alphabetic;
}

QuestListSettings quest_list_settings(const QuestSearch& q) {
  // Filled by position, so the values must stay in the order in which QuestListSettings declares
  // its fields.
  QuestListSettings settings{{}, q.input.text, q.input.caret, q.focus, q.scroll, q.sort_menu_open,
                             quest_list_mode(q.sort_mode)};
  settings.collapsed.reserve(q.folded_groups.size());
  // The session's folds carry its own mode numbers and are translated here, so that
  // quest_list_rows can compare them with the list's mode. A fold of the first region group
  // becomes the pair (3, 0).
  for (const auto& [mode, group] : q.folded_groups)
    settings.collapsed.emplace_back(static_cast<std::uint8_t>(quest_list_mode(mode)), group);
  return settings;
}

std::uint64_t quest_group_count(QuestListMode mode) {
  switch (mode) {
    case QuestListMode::Difficulty:
      return DIFFICULTY_GROUPS.size();
    case QuestListMode::Length:
      return LENGTH_GROUPS.size();
    case QuestListMode::Region:
      return REGION_GROUPS.size();
    case QuestListMode::Alphabetic:
      break;
  }
  // The alphabetic list has no groups, and so no headers.
  return 0;
}

std::string_view quest_group_label(QuestListMode mode, std::uint64_t group) {
  switch (mode) {
    case QuestListMode::Difficulty:
      return group < DIFFICULTY_GROUPS.size() ? DIFFICULTY_GROUPS[group] : "";
    case QuestListMode::Length:
      return group < LENGTH_GROUPS.size() ? LENGTH_GROUPS[group] : "";
    case QuestListMode::Region:
      return group < REGION_GROUPS.size() ? REGION_GROUPS[group] : "";
    case QuestListMode::Alphabetic:
      break;
  }
  return "";
}

std::string_view quest_mode_name(QuestListMode mode) {
  const auto m = static_cast<std::size_t>(mode);
  return m < MODE_NAMES.size() ? MODE_NAMES[m] : "";
}

// The cursor moves past each quest looked at, whether kept or skipped, so calling again with the
// same cursor carries on from there. An empty result means the catalogue is finished.
std::optional<QuestRowKey> next_quest_row(std::size_t& cursor, const QuestListSettings& settings,
                                          const QuestBook& book, const SkillXp& xp) {
  // A quest's index is held in 16 bits, so the walk ends after index 65535 instead of wrapping
  // round to 0.
  while (cursor < book.definitions.size() && cursor <= 0xFFFF) {
    const auto quest = static_cast<std::uint16_t>(cursor++);
    const protocol::QuestDef& def = book.definitions[quest];
    if (!contains_ignoring_case(settings.search, def.name)) continue;
    QuestRowKey key{std::nullopt, def.name, QuestStatus::Available, quest};
    const std::uint8_t state = quest_state_of(book, quest);
    if (state == 1) {
      key.status = QuestStatus::Started;
    } else if (state == 2) {
      key.status = QuestStatus::Done;
    } else {
      // Requirements matter only for a quest neither started nor done. One unmet requirement locks
      // it; a quest with none stays available.
      const auto needs = quest_requirements(book, quest, xp);
      if (std::any_of(needs.begin(), needs.end(), [](const QuestRequirement& r) { return !r.met; }))
        key.status = QuestStatus::Locked;
    }
    const std::size_t steps = def.steps.size();
    switch (settings.mode) {
      case QuestListMode::Difficulty:
        key.group = static_cast<std::uint64_t>(def.difficulty);
        break;
      case QuestListMode::Length:
        // Up to 3 steps is group 0, 4 to 8 is group 1 and 9 or more is group 2, in the order of
        // LENGTH_GROUPS.
        key.group = steps <= 3 ? 0 : steps <= 8 ? 1 : 2;
        break;
      case QuestListMode::Region:
        key.group = static_cast<std::uint64_t>(def.region);
        break;
      case QuestListMode::Alphabetic:
        break;
    }
    return key;
  }
  return std::nullopt;
}

// Keys without a group compare by name alone, so status does not matter in the alphabetic list,
// and the stable sort leaves equal names in catalogue order. Keys with a group use the full
// comparison.
void sort_quest_rows(std::vector<QuestRowKey>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const QuestRowKey& a, const QuestRowKey& b) {
    return a.group || b.group ? key_before(a, b) : name_before(a.name, b.name);
  });
}

// Gathers and sorts the kept quests, then emits them flat for the alphabetic mode, or as a header
// followed by its quests for each group. Since the keys are already sorted, picking out one
// group's keys keeps their order by status and name.
std::vector<QuestListRow> quest_list_rows(const QuestListSettings& settings, const QuestBook& book,
                                          const SkillXp& xp) {
  std::vector<QuestRowKey> keys;
  std::size_t cursor = 0;
  while (auto key = next_quest_row(cursor, settings, book, xp)) keys.push_back(std::move(*key));
  sort_quest_rows(keys);
  std::vector<QuestListRow> rows;
  if (settings.mode == QuestListMode::Alphabetic) {
    for (const QuestRowKey& k : keys) rows.push_back({.status = k.status, .quest = k.quest});
    return rows;
  }
  const auto mode = static_cast<std::uint8_t>(settings.mode);
  for (std::uint64_t g = 0; g < quest_group_count(settings.mode); ++g) {
    const auto first = std::find_if(keys.begin(), keys.end(), [g](const QuestRowKey& k) { return k.group == g; });
    // A group with no quest left after the search gets no header.
    if (first == keys.end()) continue;
    // Counted from the keys and not from the emitted rows, so a folded group still shows how many
    // quests it holds.
    const auto count = static_cast<std::uint64_t>(
        std::count_if(keys.begin(), keys.end(), [g](const QuestRowKey& k) { return k.group == g; }));
    // A search overrides the folds, so that matches inside a folded group are visible. The folds
    // themselves are kept and apply again once the search is empty.
    const bool collapsed =
        settings.search.empty() && std::find(settings.collapsed.begin(), settings.collapsed.end(),
                                             std::pair<std::uint8_t, std::uint64_t>{mode, g}) != settings.collapsed.end();
    rows.push_back({.header = true,
                    .collapsed = collapsed,
                    .group = g,
                    .count = count,
                    .label = std::string(quest_group_label(settings.mode, g))});
    if (collapsed) continue;
    for (const QuestRowKey& k : keys)
      if (k.group == g) rows.push_back({.status = k.status, .quest = k.quest});
  }
  return rows;
}

std::vector<std::uint8_t> quest_row_kinds(const std::vector<QuestListRow>& rows) {
  std::vector<std::uint8_t> kinds;
  kinds.reserve(rows.size());
  for (const QuestListRow& r : rows) kinds.push_back(r.header ? 0 : 1);
  return kinds;
}

// Stacks the rows downwards from the scrolled top, 2 apart, with 8 more above each header but the
// first row. With the list at y 100, a scroll of 10 and the kinds 0, 1, 0, the rows start at 90,
// 118 and 162.
std::vector<shapes::Rect> layout_quest_list_rows(const shapes::Rect& list, const std::vector<std::uint8_t>& kinds,
                                                 float scroll) {
  std::vector<shapes::Rect> out;
  out.reserve(kinds.size());
  float y = list.y - scroll;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const float h = kinds[i] == 1 ? 34.0f : 26.0f;
    if (i > 0) y += (kinds[i] == 0 ? 8.0f : 0.0f);
    out.push_back({list.x + 4, y, list.w - 8, h});
    y += h + 2;
  }
  return out;
}

QuestListPlaces quest_list_places(const shapes::Rect& panel, const QuestListSettings& settings, const QuestBook& book,
                                  const SkillXp& xp) {
  QuestListPlaces out;
  out.list = quest_list_area(panel);
  out.rows = quest_list_rows(settings, book, xp);
  const std::vector<std::uint8_t> kinds = quest_row_kinds(out.rows);
  out.rects = layout_quest_list_rows(out.list, kinds, settings.scroll);
  // Subtracting the scrolled top cancels the scroll, so the height stays the same at any scroll
  // position. The three rows of the example above end at 188, and 188 - 90 gives 98. Without rows
  // it stays 0.
  if (!out.rects.empty()) out.content_height = out.rects.back().y + out.rects.back().h - (out.list.y - settings.scroll);
  return out;
}

// Starts below the title and search line and leaves 12 free at the panel's bottom.
shapes::Rect quest_list_area(const shapes::Rect& p) { return {p.x, p.y + 68, p.w, p.h - 80}; }
// Ends 6 short of the mode button, whose own right edge is 12 inside the panel.
shapes::Rect quest_search_box(const shapes::Rect& p) { return {p.x + 12, p.y + 30, p.w - 134, 30}; }
shapes::Rect quest_mode_button(const shapes::Rect& p) { return {p.x + p.w - 116, p.y + 30, 104, 30}; }
shapes::Rect quest_mode_menu_box(const shapes::Rect& p) {
  const shapes::Rect b = quest_mode_button(p);
  // The menu is wider than the button, so it is shifted left until their right edges meet. Its
  // height of 112 is four options of 26 with 4 above and below.
  return {b.x + 104 - 132, b.y + 34, 132, 112};
}
shapes::Rect quest_mode_option(const shapes::Rect& p, std::uint8_t option) {
  const shapes::Rect box = quest_mode_menu_box(p);
  return {box.x + 4, box.y + 4 + 26.0f * static_cast<float>(option), 124, 26};
}

// Draws a small padlock around the given point: the shackle as one line, then the body over the
// shackle's ends, then the keyhole on top.
void draw_quest_marker(shapes::Point c, const shapes::Colour& k) {
  std::array<shapes::Point, 11> shackle{};
  shackle[0] = {c.x - 3.4f, c.y + 1};
  for (int i = 0; i < 9; ++i) {
    // The angle runs from pi down to 0, and y grows downwards, so the nine points arch over the
    // top from left to right: i = 0 is at x - 3.4, i = 4 at the peak y - 4.4, and i = 8 at x +
    // 3.4.
    const float a = static_cast<float>(M_PI) * (1.0f - static_cast<float>(i) / 8.0f);
    shackle[static_cast<std::size_t>(i) + 1] = {c.x + 3.4f * std::cos(a), c.y - 1 - 3.4f * std::sin(a)};
  }
  shackle[10] = {c.x + 3.4f, c.y + 1};
  shapes::stroke_polyline(shackle, 1.6f, k);
  shapes::fill_rounded_rect({c.x - 5, c.y, 10, 7.5f}, 1.6f, k);
  shapes::fill_regular_polygon(c.x, c.y + 3.4f, 72, 1.2f, palette::FRAME);
}

// Without a book only the panel and its title appear. With a valid open quest the sheet takes
// over; an open index past the catalogue falls back to the list. The order of the rest matters:
// rows inside the clip first, then the tooltip and the menu over them.
void draw_quest_list(const shapes::Rect& p, const QuestBook* book, const SkillXp& xp,
                     const QuestListSettings& settings, bool open, std::uint16_t open_quest, float sheet_scroll,
                     float px, float py) {
  shapes::fill_rect(p.x, p.y, p.w, p.h, palette::RIM_DARK);
  shapes::fill_rect(p.x + 1, p.y + 1, p.w - 2, p.h - 2, palette::FRAME);
  shapes::fill_rect(p.x + 1, p.y + 1, p.w - 2, 1, palette::RULE);
  const shapes::Rect title = measure_text_line(p.x + 12, p.y + 19, 80, 11, true);
  if (!book) {
    draw_text_fitted(title, "Quests", 11, palette::PALE_TEXT, TextAlign::Left);
    return;
  }
  if (open && open_quest < book->definitions.size()) {
    draw_quest_sheet(p, *book, open_quest, xp, sheet_scroll, px, py);
    return;
  }

  draw_text_fitted(title, "Quests", 11, palette::PALE_TEXT, TextAlign::Left);
  const std::string points = fmt::format("{}", earned_quest_points(*book));
  // Capped at 44, so a long number cannot push its box further left; the label then takes the
  // space between title and number.
  const float number_w = std::min(text_width(points, 12, true), 44.0f);
  const float right = p.x + p.w - 12;
  const shapes::Rect number_box = measure_text_line(right - number_w, p.y + 19, number_w, 12, true);
  draw_text_in_box(number_box, points, {palette::GOLD, 12, true}, TextAlign::Right);
  const float label_left = title.x + title.w + 4;
  const float label_right = number_box.x - 4;
  draw_text_in_box(measure_text_line(label_left, p.y + 19, label_right - label_left, 12, false), "Quest points",
                   {palette::PALE_TEXT, 12, false}, TextAlign::Right);

  draw_search_field(quest_search_box(p), settings.search, settings.caret, "Search quests", settings.search_focus);

  const shapes::Rect button = quest_mode_button(p);
  shapes::fill_rounded_rect(button, 7, palette::RIM_DARK);
  shapes::fill_rounded_rect({button.x + 1, button.y + 1, 102, 28}, 6,
                            point_in_rect(button, px, py) ? palette::FACE_HOVER : palette::FACE);
  draw_text_in_box({button.x + 10, button.y, 74, 30}, quest_mode_name(settings.mode), {palette::LIGHT_TEXT, 13, false},
                   TextAlign::Left);
  draw_chevron({{{button.x + 87, button.y + 13}, {button.x + 91, button.y + 17}, {button.x + 95, button.y + 13}}}, palette::PALE_TEXT);

  const QuestListPlaces places = quest_list_places(p, settings, *book, xp);
  const shapes::Rect& list = places.list;
  const std::vector<QuestListRow>& rows = places.rows;
  const std::vector<shapes::Rect>& rects = places.rects;
  // The earlier clip is kept and put back after the rows. A return added in between would leave
  // later drawing cut to the list.
  const shapes::ClipRect saved = shapes::clip_rect_slot();
  shapes::set_clip_rect({1, list});
  // Shown only when a search is what emptied the list.
  if (rows.empty() && !settings.search.empty())
    draw_text_in_box({p.x + 14, p.y + 68, p.w - 28, 30}, "No quest matches", {palette::PALE_TEXT, 13, false}, TextAlign::Left);
  const QuestListRow* hovered = nullptr;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const shapes::Rect& r = rects[i];
    // Skips rows wholly above or below the list; a row partly inside is drawn whole and cut by the
    // clip.
    if (r.y > list.y + list.h || r.y + r.h < list.y) continue;
    const QuestListRow& row = rows[i];
    if (row.header) {
      const shapes::Point c{r.x + 12, r.y + r.h / 2};
      // The arrow points right for a folded group and down for an open one.
      if (row.collapsed)
        draw_chevron({{{c.x - 1.5f, c.y - 4}, {c.x + 2.5f, c.y}, {c.x - 1.5f, c.y + 4}}}, palette::PALE_TEXT);
      else
        draw_chevron({{{c.x - 4, c.y - 1.5f}, {c.x, c.y + 2.5f}, {c.x + 4, c.y - 1.5f}}}, palette::PALE_TEXT);
      draw_text_fitted({r.x + 24, r.y, r.w - 64, r.h}, row.label, 11, palette::PALE_TEXT, TextAlign::Left);
      draw_text_in_box({r.x + r.w - 40, r.y, 30, r.h}, fmt::format("{}", row.count), {palette::DIM_TEXT, 12, true}, TextAlign::Right);
      continue;
    }
    if (row.quest >= book->definitions.size()) continue;
    // The row alone is not enough, since a half-scrolled row reaches outside the list where it
    // cannot be seen. While the menu is open, rows do not react to the pointer.
    if (!settings.menu_open && point_in_rect(r, px, py) && point_in_rect(list, px, py)) {
      shapes::fill_rounded_rect(r, 6, palette::RAISED_ROW);
      // Points into places.rows, which must stay unchanged until the tooltip has been drawn.
      hovered = &row;
    }
    const shapes::Point c{r.x + 15, r.y + r.h / 2};
    shapes::Colour name_colour = palette::LIGHT_TEXT;
    switch (row.status) {
      case QuestStatus::Started:
        shapes::draw_circle_outline(c.x, c.y, 6, 2, palette::GOLD);
        shapes::fill_regular_polygon(c.x, c.y, 72, 2.6f, palette::GOLD);
        name_colour = palette::GOLD;
        break;
      case QuestStatus::Available:
        shapes::draw_circle_outline(c.x, c.y, 5.5f, 1.6f, palette::LIGHT_TEXT);
        break;
      case QuestStatus::Locked:
        draw_quest_marker(c, palette::DIM_TEXT);
        name_colour = palette::DIM_TEXT;
        break;
      case QuestStatus::Done: {
        shapes::fill_regular_polygon(c.x, c.y, 72, 7, palette::GOOD);
        const std::array<shapes::Point, 3> mark{
            {{c.x - 3.2f, c.y + 0.2f}, {c.x - 0.8f, c.y + 2.6f}, {c.x + 3.4f, c.y - 2.6f}}};
        shapes::stroke_polyline(mark, 2, palette::FRAME);
        name_colour = palette::GOOD;
        break;
      }
    }
    draw_text_in_box({r.x + 30, r.y, r.w - 40, r.h}, book->definitions[row.quest].name, {name_colour, 14, true},
                     TextAlign::Left);
  }
  // Put back before the tooltip and the menu, which may reach outside the list.
  shapes::set_clip_rect(saved);

  // Only a locked quest gets a tooltip: its name, then a line for each requirement not yet met. A
  // hovered row has already passed the check against the catalogue's size, so its name can be read
  // directly.
  if (hovered && hovered->status == QuestStatus::Locked) {
    std::vector<TooltipLine> lines{{book->definitions[hovered->quest].name, palette::LIGHT_TEXT}};
    for (const QuestRequirement& r : quest_requirements(*book, hovered->quest, xp))
      if (!r.met) lines.push_back({"Needs " + quest_requirement_text(*book, r), palette::STOP});
    draw_tooltip(lines, px, py);
  }

  if (settings.menu_open) {
    const shapes::Rect box = quest_mode_menu_box(p);
    // One unit larger than the menu on each side, so it shows as a rim around the body drawn next.
    shapes::fill_rounded_rect({box.x - 1, box.y - 1, 134, 114}, 6, palette::with_alpha(palette::GOLD, 0.7f));
    shapes::fill_rounded_rect(box, 5, palette::POPUP_BODY);
    // The option number doubles as the QuestListMode value and as the index into MODE_NAMES. A
    // further mode needs this bound, the names and the menu's height changed together.
    for (std::uint8_t i = 0; i < 4; ++i) {
      const shapes::Rect row = quest_mode_option(p, i);
      const bool current = static_cast<std::uint8_t>(settings.mode) == i;
      if (point_in_rect(row, px, py))
        shapes::fill_rounded_rect({row.x, row.y + 1, 124, 24}, 4, palette::with_alpha(palette::GOLD, 0.18f));
      draw_text_in_box({row.x + 26, row.y, 92, 26}, MODE_NAMES[i], {current ? palette::GOLD : palette::LIGHT_TEXT, 13, false}, TextAlign::Left);
      if (current)
        draw_chevron({{{row.x + 9, row.y + 13}, {row.x + 11.8f, row.y + 15.8f}, {row.x + 17, row.y + 10}}}, palette::GOLD);
    }
  }
}

// The search field takes keys only while it has focus.
bool QuestSearchKeys::takes_keys(const SessionState& state) { return state.quest_search.focus; }

void QuestSearchKeys::typed_keys(const PanelKeys& k) {
  QuestSearch& search = k.state.quest_search;
  // The scroll handed over is the list's own, the one quest_list_settings reads, and not a scroll
  // of the text.
  type_into_text_search(search.input, search.focus, search.scroll, k.keys);
}

}  // namespace dm::client
