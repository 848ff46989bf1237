/*
 * Lays out and draws the page of one quest. lay_out_quest_sheet works in a fixed order: the head,
 * the journal's texts, their wrapping to the panel's width, then the body, with each step using
 * what came before. Drawing, the scroll limit and the starting scroll go through that one
 * function, so they agree on where the rows lie. The scroll shifts the body alone, while the head
 * stays put. Wrapped rows are kept outside the layout and reused while the width holds, so
 * repeated layouts need not cut the text again.
 */
#include "client/screen/quests/quest_sheet.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "base/numeric.hpp"
#include "client/text/amount.hpp"
#include "client/art/creature_kinds.hpp"
#include "client/art/fitted_text.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/monsters/bodies.hpp"
#include "client/art/skills/skill_icons.hpp"
#include "client/art/text.hpp"
#include "client/widgets/quest_card.hpp"
#include "client/session/quest_book.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/wrap.hpp"
#include "game/content/registry.hpp"
#include "game/content/tables.hpp"
#include "game/monster_art.hpp"
#include "shapes/clip.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using palette::bytes;

// Indexed by the number behind the quest's difficulty, so the order matters. The drawing checks
// the range first and shows no word for a number past the end.
constexpr std::array<std::string_view, 5> DIFFICULTY_NAMES{"Starter", "Easy", "Medium", "Hard", "Elite"};
constexpr std::array<std::string_view, 2> REGION_NAMES{"Dunmarsh", "Foothills"};


void draw_check(shapes::Point c, const shapes::Colour& colour) {
  const std::array<shapes::Point, 3> mark{{{c.x - 3.2f, c.y + 0.2f}, {c.x - 0.8f, c.y + 2.6f}, {c.x + 3.4f, c.y - 2.6f}}};
  shapes::stroke_polyline(mark, 2.0f, colour);
}

// The disc's radius of 7 and the tick on it are fixed sizes; callers choose only how round the
// edge is, 72 sides for requirements and 14 for journal markers.
void draw_done_disc(shapes::Point c, std::uint8_t sides) {
  shapes::fill_regular_polygon(c.x, c.y, sides, 7.0f, palette::GOOD);
  draw_check(c, palette::FRAME);
}

// Both bounds are inclusive: 3 steps are still Short, 4 to 8 are Medium and 9 are Long.
std::string_view length_name(std::size_t steps) {
  if (steps <= 3) return "Short";
  return steps <= 8 ? "Medium" : "Long";
}

// How far a creature's picture fills its nominal size, and how far its middle lies from the
// drawing point, as fractions of that size. creature_icon_fit undoes both.
struct Fit {
  float scale;
  float dx, dy;
};
// Indexed by creature kind, so entries must stay in the order of the kinds. If the count grows
// without a new entry here, the missing one is filled with zeros, and dividing by its scale no
// longer gives a finite size.
constexpr std::array<Fit, CREATURE_KIND_COUNT> CREATURE_FITS{{
    {0.51f, 0, -0.005f},    {0.7f, -0.01f, -0.01f}, {0.6f, 0, 0.02f},      {0.6f, 0.025f, 0.08f},
    {0.6f, 0, 0.14f},       {1, 0, 0},              {1, 0, 0},             {1, 0, 0},
    {1, 0, 0},              {1.21f, 0, -0.105f},    {1.28f, 0, -0.13f},    {1.13f, -0.015f, 0.07f},
    {1, 0, 0},              {1.36f, 0, 0.01f},      {1.14f, 0.19f, -0.11f}, {1.5f, -0.27f, 0},
    {1.52f, -0.14f, -0.44f}, {1.11f, -0.02f, -0.235f}, {1.12f, 0.02f, -0.04f},
}};

// The quest's name cut to the title's width, the rows past the second joined
// to it.
const WrappedRows& title_rows(const CheckedQuest& details, std::string_view name, float width) {
  WrappedRows& kept = details.title_rows;
  if (kept.cut_at(width, name.size())) return kept;
  // Size 16 and bold must match the style draw_quest_sheet uses for the title, or the rows are cut
  // for a different width than they take up.
  std::vector<std::string> rows = wrap_text(name, 16, true, width);
  // The title box has room for two rows of 22. A name cut into A, B and C becomes A and "B C", so
  // no words are dropped.
  if (rows.size() > 2) {
    for (std::size_t i = 2; i < rows.size(); ++i) rows[1] += " " + rows[i];
    rows.resize(2);
  }
  kept.keep(rows, width, name.size());
  return kept;
}

// The rows of 19 from `top` that can show inside the clip, with one more on
// each side for the glyphs that reach past their row.
std::pair<std::size_t, std::size_t> rows_near(const shapes::Rect& clip, float top, std::size_t count) {
  // A point above the text counts as row 0. With `top` at 100 and a clip from 200 to 300, the
  // edges fall in rows 5 and 10, and the result is rows 4 to 11, returned as 4 and 12 because the
  // end is exclusive.
  const auto row_at = [&](float y) { return base::saturate_cast<std::size_t>(std::max((y - top) / 19.0f, 0.0f)); };
  const std::size_t last = std::min(count, base::saturating_add(row_at(clip.y + clip.h), std::size_t{2}));
  // The start is held to `last`, so text that lies wholly above the clip gives an empty range
  // instead of one that starts past its end.
  return {std::min(base::saturating_sub(row_at(clip.y), std::size_t{1}), last), last};
}

}  // namespace


QuestSheetLayout layout_quest_sheet_head(const shapes::Rect& p, std::uint64_t n) {
  QuestSheetLayout l;
  for (std::uint64_t i = 0; i < n; ++i) {
    const float dy = 22.0f * static_cast<float>(i);
    // The icon's point is 11 below the row's top, the middle of a row 22 high.
    l.rows.push_back({{p.x + 40, p.y + 118 + dy, p.w - 62, 22}, {p.x + 26, p.y + 129 + dy}});
  }
  const float nf = static_cast<float>(n);
  // `end` is the bottom of whatever stands above the journal heading: the requirements box, or the
  // giver line when there are no requirements. With two requirements it is 166 below the panel's
  // top, so the heading starts at 176 and the body at 196.
  const float end = n > 0 ? p.y + 122 + 22 * nf : p.y + 84;
  l.difficulty_line = {p.x + 12, p.y + 44, p.w - 24, 20};
  l.giver_line = {p.x + 12, p.y + 64, p.w - 24, 20};
  l.journal_heading = {p.x + 12, end + 10, p.w - 24, 14};
  l.panel = p;
  l.back_button = {p.x + 12, p.y + 8, 34, 30};
  l.title = {p.x + 56, p.y + 3, p.w - 68, 44};
  // The body takes the height that is left, held at 0 when the panel is shorter than its head.
  l.body = {p.x, end + 30, p.w, std::max(p.y + p.h - (end + 30), 0.0f)};
  // The heading and the box are set together. draw_quest_sheet tests only the box before it reads
  // both.
  if (n > 0) {
    l.requirements_heading = shapes::Rect{p.x + 12, p.y + 94, p.w - 24, 14};
    l.requirements_box = shapes::Rect{p.x + 12, p.y + 114, p.w - 24, 22 * nf + 8};
  }
  return l;
}


std::vector<WrappedEntry> wrap_quest_sheet_texts(const std::vector<JournalEntry>& entries, float width) {
  std::vector<WrappedEntry> out;
  out.reserve(entries.size());
  for (const JournalEntry& e : entries) {
    // These widths must equal the text widths in layout_quest_sheet, where marked entries give up
    // 26 more for the marker column. On a panel 300 wide the text is cut at 276 without a marker
    // and 250 with one.
    const float w = e.mark == game::StepKeyKind::NotBegun ? width - 24 : width - 50;
    if (!e.rows->cut_at(w, e.text.size())) e.rows->keep(wrap_text(e.text, 13, false, w), w, e.text.size());
    // Only a pointer to the kept rows is handed on, so those rows must outlive the result, and
    // cutting them again at another width changes what an earlier result shows.
    out.push_back({e.rows, e.lines.size(), e.mark});
  }
  return out;
}

JournalLayout layout_quest_sheet(const QuestSheetLayout& head, float scroll, const std::vector<WrappedEntry>& entries,
                                 std::uint64_t reward_count) {
  const shapes::Rect& p = head.panel;
  // The scroll enters here and nowhere else: a larger scroll lifts the starting point, and
  // everything below is placed from it.
  const float top = head.body.y - scroll;
  JournalLayout out;
  float end = top;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const WrappedEntry& e = entries[i];
    const float y = i == 0 ? top : end + 14;
    const float text_h = 19.0f * static_cast<float>(e.lines->size());
    JournalEntryLayout l;
    if (e.mark != game::StepKeyKind::NotBegun) {
      l.text = {p.x + 38, y, p.w - 50, text_h};
      // Half of a 19 high row, which centres the marker on the entry's first row however many rows
      // follow.
      l.marker = {p.x + 20, y + 9.5f};
    } else {
      l.text = {p.x + 12, y, p.w - 24, text_h};
    }
    l.bottom = y + text_h;
    for (std::uint64_t j = 0; j < e.step_lines; ++j) {
      // Step lines are 22 high and start 24 apart, 2 below the text. An entry at 0 with two text
      // rows and two step lines has text to 38, lines at 40 and 64 and its bottom at 86, so the
      // next entry starts at 100.
      const float ry = y + text_h + 2 + 24.0f * static_cast<float>(j);
      const float tx = l.text.x, tw = l.text.w;
      // The name ends 7 before the count column, which takes the last 76 of the text's width.
      l.lines.push_back({{tx, ry, 22, 22}, {tx + 29, ry, tw - 112, 22}, {tx + tw - 76, ry, 76, 22}});
      l.bottom = ry + 22;
    }
    end = l.bottom;
    out.entries.push_back(std::move(l));
  }
  out.rewards_heading = {p.x + 12, end + 18, p.w - 24, 14};
  float last = out.rewards_heading.y + out.rewards_heading.h;
  for (std::uint64_t k = 0; k < reward_count; ++k) {
    const shapes::Rect row{p.x + 12, end + 38 + 38.0f * static_cast<float>(k), p.w - 24, 38};
    out.rewards.push_back({row, {row.x, row.y + 3, 32, 32}, {p.x + 54, row.y, p.w - 66, 38}});
    last = row.y + row.h;
  }
  // Without rewards the content ends at the last entry, so the heading below it adds nothing to
  // the scroll.
  if (reward_count == 0) last = end;
  // `last` and `top` both carry the scroll, so it cancels out and the limit is the same at
  // whatever scroll the sheet is laid out. Content 500 high in a body of 300 gives 200; content
  // that fits gives 0.
  out.largest_scroll = std::max(0.0f, last - top - head.body.h);
  return out;
}

std::vector<SheetReward> quest_sheet_rewards(const CheckedQuest& quest) {
  std::vector<SheetReward> out;
  if (quest.points != 0) out.push_back({quest.points, nullptr});
  // The pointers reach into the quest's own list, so the result is good only while that list stays
  // unchanged.
  for (const CheckedReward& r : quest.rewards) out.push_back({0, &r});
  return out;
}

std::optional<QuestSheetLayouts> lay_out_quest_sheet(const shapes::Rect& panel, const QuestBook& book,
                                                     std::uint16_t quest, float scroll) {
  const CheckedQuest* details = details_of(book, quest);
  if (!details) return std::nullopt;
  QuestSheetLayouts out;
  // The head needs only the number of requirements, not whether they are met, which is why no
  // skill experience is passed in here.
  out.head = layout_quest_sheet_head(panel, quest_requirement_count(book, quest));
  out.journal = quest_journal(book, quest);
  // The journal, its wrapped texts and the body's entries keep the same order and length. The
  // drawing and the starting scroll use one index for them all.
  out.wrapped = wrap_quest_sheet_texts(out.journal, panel.w);
  out.body = layout_quest_sheet(out.head, scroll, out.wrapped, quest_sheet_rewards(*details).size());
  return out;
}

float quest_sheet_start_scroll(const shapes::Rect& panel, const QuestBook& book, std::uint16_t quest) {
  // Laid out at scroll 0, so an entry's distance from the body's top is itself the scroll that
  // would bring it there.
  const auto sheet = lay_out_quest_sheet(panel, book, quest, 0);
  if (!sheet) return 0;
  const auto& entries = sheet->body.entries;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (sheet->journal[i].mark != game::StepKeyKind::StepAt) continue;
    const shapes::Rect& body = sheet->head.body;
    // When the current step already shows in full, the sheet stays at its beginning.
    if (entries[i].bottom <= body.y + body.h) return 0;
    // The entry before the current one goes to the top, to keep some of what led up to it in view.
    // With the body at 200 and that entry at 380 the scroll is 180, or the limit if that is less.
    const float top = entries[i == 0 ? 0 : i - 1].text.y;
    return std::min(top - body.y, sheet->body.largest_scroll);
  }
  return 0;
}

float quest_sheet_scroll_limit(const shapes::Rect& panel, const QuestBook& book, std::uint16_t quest) {
  const auto sheet = lay_out_quest_sheet(panel, book, quest, 0);
  return sheet ? std::max(0.0f, sheet->body.largest_scroll) : 0.0f;
}

float shown_quest_sheet_scroll(const SessionState& state, const shapes::Rect& panel) {
  if (!state.open_quest_sheet || !state.quest_book) return 0;
  // A stored scroll is returned as it stands; only the starting value below is computed and
  // clamped.
  if (state.quest_sheet_scroll) return state.quest_sheet_scroll->first;
  const float limit = quest_sheet_scroll_limit(panel, *state.quest_book, *state.open_quest_sheet);
  return std::clamp(quest_sheet_start_scroll(panel, *state.quest_book, *state.open_quest_sheet), 0.0f, limit);
}

CreatureFit creature_icon_fit(std::string_view monster_key, float x, float y) {
  const CreatureKind kind = creature_kind_by_name(monster_key);
  // A kind outside the table is drawn at the plain size of 24, centred on the given point.
  if (kind >= CREATURE_KIND_COUNT) return {24, {x, y}};
  const Fit& fit = CREATURE_FITS[kind];
  // A scale of 0.6 gives a size of 40. With offsets of 0.025 and 0.08 the centre then moves 1 left
  // and 3.2 up, which brings the visible picture back to the middle of the box.
  const float size = 24.0f / fit.scale;
  return {size, {x - fit.dx * size, y - fit.dy * size}};
}

void draw_quest_sheet(const shapes::Rect& p, const QuestBook& book, std::uint16_t quest, const SkillXp& xp,
                      float scroll, float px, float py) {
  const auto sheet = lay_out_quest_sheet(p, book, quest, scroll);
  // A sheet that was laid out proves the quest has details, so the dereference below needs no
  // check of its own. The definitions are a separate list and need their own bound.
  if (!sheet || quest >= book.definitions.size()) return;
  const CheckedQuest& details = *details_of(book, quest);
  const protocol::QuestDef& entry = book.definitions[quest];
  const QuestSheetLayout& head = sheet->head;
  const std::uint8_t state = quest_state_of(book, quest);

  // Difficulty and length.
  const auto difficulty = static_cast<std::size_t>(entry.difficulty);
  const float after = draw_text_in_box(head.difficulty_line,
                                       difficulty < DIFFICULTY_NAMES.size() ? DIFFICULTY_NAMES[difficulty] : "",
                                       {palette::GOLD, 12, true}, TextAlign::Left);
  const shapes::Rect& dl = head.difficulty_line;
  // The length starts at the x where the difficulty word ended and takes what is left of the line.
  draw_text_in_box({after, dl.y, dl.x + dl.w - after, dl.h}, fmt::format("  ·  {}", length_name(entry.steps.size())),
                   {palette::PALE_TEXT, 12, false}, TextAlign::Left);

  // Giver and region, after a map pin.
  const shapes::Rect& gl = head.giver_line;
  // The pin reaches from 3.8 above this point to 7.2 below it, so the point is raised by 1.6 to
  // put the whole shape about in the line's middle.
  const shapes::Point pin{gl.x + 6, gl.y + gl.h / 2 - 1.6f};
  shapes::fill_triangle(pin.x - 3.4f, pin.y + 1.2f, pin.x + 3.4f, pin.y + 1.2f, pin.x, pin.y + 7.2f, palette::PALE_TEXT);
  shapes::fill_ring(pin.x, pin.y, 1.4f, 3.8f, palette::PALE_TEXT);
  shapes::fill_circle(pin.x, pin.y, 1.4f, palette::FRAME);
  const auto region = static_cast<std::size_t>(entry.region);
  draw_text_in_box({gl.x + 16, gl.y, gl.w - 16, gl.h},
                   fmt::format("{}  ·  {}", details.giver ? details.giver->name : std::string_view(),
                               region < REGION_NAMES.size() ? REGION_NAMES[region] : ""),
                   {palette::PALE_TEXT, 12, false}, TextAlign::Left);

  // Requirements.
  const std::vector<QuestRequirement> requirements = quest_requirements(book, quest, xp);
  if (head.requirements_box) {
    draw_text_fitted(*head.requirements_heading, "Requirements", 11, palette::PALE_TEXT, TextAlign::Left);
    const shapes::Rect& box = *head.requirements_box;
    // The rim is a filled shape with a smaller one laid over it, so the order of the two fills
    // matters.
    shapes::fill_rounded_rect(box, 7, palette::FIELD_RIM);
    shapes::fill_rounded_rect({box.x + 1, box.y + 1, box.w - 2, box.h - 2}, 6, palette::PANEL_BODY);
    for (std::size_t i = 0; i < std::min(head.rows.size(), requirements.size()); ++i) {
      const QuestRequirement& r = requirements[i];
      const shapes::Point c = head.rows[i].icon;
      if (r.met) {
        draw_done_disc(c, 72);
      } else {
        shapes::draw_circle_outline(c.x, c.y, 6.5f, 1.6f, palette::DIM_TEXT);
        shapes::draw_line(c.x - 2.6f, c.y - 2.6f, c.x + 2.6f, c.y + 2.6f, 1.8f, palette::STOP);
        shapes::draw_line(c.x - 2.6f, c.y + 2.6f, c.x + 2.6f, c.y - 2.6f, 1.8f, palette::STOP);
      }
      draw_text_in_box(head.rows[i].text, quest_requirement_text(book, r), {r.met ? palette::PALE_TEXT : palette::LIGHT_TEXT, 13, false},
                       TextAlign::Left);
    }
  }
  draw_text_fitted(head.journal_heading, state == 3 ? "Prologue" : "Journal", 11, palette::PALE_TEXT, TextAlign::Left);

  // This colour is for the title. State 3 keeps the light colour while its requirements are all
  // met and turns dim as soon as one is not.
  shapes::Colour status = state == 1 ? palette::GOLD : state == 2 ? palette::GOOD : palette::LIGHT_TEXT;
  if (state == 3 && std::any_of(requirements.begin(), requirements.end(), [](const auto& r) { return !r.met; }))
    status = palette::DIM_TEXT;

  // Back button.
  const shapes::Rect& b = head.back_button;
  shapes::fill_rounded_rect(b, 7, palette::RIM_DARK);
  shapes::fill_rounded_rect({b.x + 1, b.y + 1, b.w - 2, b.h - 2}, 6,
                            point_in_rect(b, px, py) ? palette::FACE_HOVER : palette::FACE);
  const shapes::Point bc{b.x + b.w / 2, b.y + b.h / 2};
  const std::array<shapes::Point, 3> chevron{{{bc.x + 4, bc.y - 7}, {bc.x - 3, bc.y}, {bc.x + 4, bc.y + 7}}};
  shapes::stroke_polyline(chevron, 2.4f, palette::LIGHT_TEXT);

  // Title: one line beside the button, or two.
  const WrappedRows& title = title_rows(details, entry.name, head.title.w);
  if (title.size() == 1) {
    // A single row borrows the back button's top and height, so the two line up.
    draw_text_in_box({head.title.x, b.y, head.title.w, b.h}, title[0], {status, 16, true}, TextAlign::Left);
  } else if (title.size() == 2) {
    draw_text_in_box({head.title.x, head.title.y, head.title.w, 22}, title[0], {status, 16, true}, TextAlign::Left);
    draw_text_in_box({head.title.x, head.title.y + 22, head.title.w, 22}, title[1], {status, 16, true}, TextAlign::Left);
  }

  // Body, clipped.
  const shapes::ClipRect saved = shapes::clip_rect_slot();
  shapes::set_clip_rect({1, head.body});
  const JournalLayout& body = sheet->body;
  for (std::size_t i = 0; i < body.entries.size(); ++i) {
    const JournalEntryLayout& l = body.entries[i];
    const JournalEntry& e = sheet->journal[i];
    if (i + 1 < body.entries.size() && e.mark != game::StepKeyKind::NotBegun) {
      const bool next_current = sheet->journal[i + 1].mark == game::StepKeyKind::StepAt;
      // The line stops 10 short of both markers, clear of discs with a radius of 7. Between two
      // entries of one row each the markers are 33 apart, which leaves a line of 13. The stretch
      // that leads to the current step gets the muted colour.
      shapes::draw_line(l.marker.x, l.marker.y + 10, body.entries[i + 1].marker.x, body.entries[i + 1].marker.y - 10,
                        2.0f, next_current ? palette::FIELD_RIM : palette::with_alpha(palette::GOOD, 0.55f));
    }
    switch (e.mark) {
      case game::StepKeyKind::StepDone:
        draw_done_disc(l.marker, 14);
        break;
      case game::StepKeyKind::StepAt:
        shapes::fill_regular_polygon(l.marker.x, l.marker.y, 14, 7, palette::FRAME);
        shapes::draw_circle_outline(l.marker.x, l.marker.y, 6, 2, palette::GOLD);
        shapes::fill_regular_polygon(l.marker.x, l.marker.y, 8, 2.6f, palette::GOLD);
        break;
      case game::StepKeyKind::AllDone:
        draw_quest_points_badge(l.marker.x, l.marker.y, 16);
        break;
      case game::StepKeyKind::NotBegun:
        break;
    }
    const shapes::Colour text_colour = e.mark == game::StepKeyKind::StepDone ? palette::PALE_TEXT : palette::LIGHT_TEXT;
    const WrappedRows& lines = *sheet->wrapped[i].lines;
    // Only rows near the clip are drawn, which keeps a long journal cheap; the clip itself trims
    // what sticks out.
    const auto [first, last] = rows_near(head.body, l.text.y, lines.size());
    for (std::size_t k = first; k < last; ++k)
      draw_text_in_box({l.text.x, l.text.y + 19.0f * static_cast<float>(k), l.text.w, 19}, lines[k],
                       {text_colour, 13, false}, TextAlign::Left);
    for (std::size_t j = 0; j < std::min(l.lines.size(), e.lines.size()); ++j) {
      const StepLine& s = e.lines[j];
      const JournalLineLayout& row = l.lines[j];
      const float cx = row.icon.x + row.icon.w / 2, cy = row.icon.y + row.icon.h / 2;
      std::string_view name;
      if (s.kind == StepLineKind::Item) {
        draw_item_art(s.item ? item_art_of(*s.item) : nullptr, cx, cy, 24);
        name = s.item ? s.item->name : std::string_view();
      } else if (s.monster) {
        const CreatureFit fit = creature_icon_fit(s.monster->key, cx, cy);
        draw_creature(game::monster_for_art(*s.monster), fit.centre.x, fit.centre.y, 2.35619f, fit.size, {}, 0);
        name = s.monster->name;
      } else {
        name = "Monster";
      }
      draw_text_in_box(row.name, name, {palette::LIGHT_TEXT, 14, true}, TextAlign::Left);
      // Progress is capped for display, so 12 of 10 reads 10 / 10.
      const std::string count = fmt::format("{} / {}", format_compact_amount(std::min(s.progress, s.needed)).text,
                                            format_compact_amount(s.needed).text);
      draw_text_in_box(row.count, count, {s.progress >= s.needed ? palette::GOOD : palette::LIGHT_TEXT, 14, true}, TextAlign::Right);
    }
  }
  draw_text_fitted(body.rewards_heading, "Rewards", 11, palette::PALE_TEXT, TextAlign::Left);
  // The same function gave the layout its row count, so reward k belongs in row k.
  const std::vector<SheetReward> rewards = quest_sheet_rewards(details);
  for (std::size_t k = 0; k < std::min(rewards.size(), body.rewards.size()); ++k) {
    const RewardRowLayout& row = body.rewards[k];
    shapes::fill_rounded_rect(row.icon, 7, palette::FIELD_RIM);
    shapes::fill_rounded_rect({row.icon.x + 1, row.icon.y + 1, row.icon.w - 2, row.icon.h - 2}, 6, palette::PANEL_BODY);
    const float cx = row.icon.x + row.icon.w / 2, cy = row.icon.y + row.icon.h / 2;
    std::string text;
    // No reward pointer marks the entry for quest points.
    if (!rewards[k].reward) {
      draw_quest_points_badge(cx, cy, 26);
      text = quest_points_text(rewards[k].points);
    } else {
      if (const auto* item = std::get_if<CheckedItemReward>(rewards[k].reward)) {
        if (item->item) draw_item(*item->item, item->count, cx, cy, 26);
      } else {
        // Whatever is not an item must be a skill reward: std::get throws on another alternative,
        // so a new kind of reward needs its own branch before this one.
        draw_skill_icon(static_cast<std::uint8_t>(std::get<CheckedSkillReward>(*rewards[k].reward).skill), cx, cy, 26);
      }
      text = reward_text(*rewards[k].reward);
    }
    draw_text_in_box(row.text, text, {palette::LIGHT_TEXT, 14, true}, TextAlign::Left);
  }
  shapes::set_clip_rect(saved);
}

}  // namespace dm::client
