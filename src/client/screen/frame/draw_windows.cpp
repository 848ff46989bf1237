/*
 * Draws the conversations panel, the grave window and the quest completion window from layouts
 * that were worked out beforehand. The session is only read: hover looks come from testing the
 * pointer against the layout's boxes at drawing time. Rims are made by filling a box and then a
 * slightly smaller one over it, so the order of the fills matters. The grave and quest windows
 * draw nothing when the session lacks their data.
 */
#include "client/screen/frame/draw_windows.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "base/numeric.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/skills/skill_icons.hpp"
#include "client/art/text.hpp"
#include "client/screen/conversations/conversation.hpp"
#include "client/screen/conversations/conversations.hpp"
#include "client/screen/grave/grave.hpp"
#include "client/session/social/name.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/editor.hpp"
#include "client/widgets/panel.hpp"
#include "client/widgets/quest_card.hpp"
#include "client/widgets/resize_grip.hpp"
#include "client/widgets/satchel_glyph.hpp"
#include "client/widgets/palette.hpp"
#include "game/content/registry.hpp"
#include "shapes/clip.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

namespace {

bool on_window_box(const shapes::Rect& r, shapes::Point p) { return point_in_rect(r, p.x, p.y); }

}  // namespace

void draw_conversations_panel(const SessionState& state, const ConversationsLayout& b, shapes::Point p) {
  const Conversations& talks = state.conversations;
  const shapes::Rect& w = b.frame.rect;
  // The rim is a full box with the body laid 1 inside it, and the corner radius shrinks by the
  // same 1 to keep the rim even.
  shapes::fill_rounded_rect(w, 10, rgb(154, 160, 166, 0.6f));
  shapes::fill_rounded_rect({w.x + 1, w.y + 1, w.w - 2, w.h - 2}, 9, palette::PANEL_BODY);
  draw_close_button(b.frame.close, p.x, p.y);
  const shapes::Rect& c = b.collapse;
  shapes::fill_rounded_rect(c, 6, palette::RIM_DARK);
  shapes::fill_rounded_rect({c.x + 1, c.y + 1, c.w - 2, c.h - 2}, 5, on_window_box(c, p) ? palette::FACE_HOVER : palette::FACE);
  const float cx = c.x + c.w / 2;
  const float cy = c.y + c.h / 2;
  // Collapsed shows a square outline made of four bars, open shows a single dash. The bars at +3.2
  // are 1.8 thick and so end at +5, level with the others.
  if (b.collapsed) {
    shapes::fill_rect(cx - 5, cy - 5, 10, 1.8f, palette::LIGHT_TEXT);
    shapes::fill_rect(cx - 5, cy + 3.2f, 10, 1.8f, palette::LIGHT_TEXT);
    shapes::fill_rect(cx - 5, cy - 5, 1.8f, 10, palette::LIGHT_TEXT);
    shapes::fill_rect(cx + 3.2f, cy - 5, 1.8f, 10, palette::LIGHT_TEXT);
  } else {
    shapes::draw_line(cx - 5, cy, cx + 5, cy, 2, palette::LIGHT_TEXT);
  }
  // Six dots in two rows of three, 5 apart, starting at the corner of grip_dots.
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col)
      shapes::fill_regular_polygon(b.grip_dots.x + 5.0f * col, b.grip_dots.y + 5.0f * row, 8, 1.4f, palette::DIM_TEXT);
  draw_text_in_box(b.name, "Conversations", TextStyle{palette::LIGHT_TEXT, 16, 1}, TextAlign::Left);

  if (b.collapsed) {
    // While collapsed no tab is visible, so one dot beside the title stands for unread messages in
    // any conversation.
    if (std::ranges::any_of(talks.open, [](const Conversation& t) { return t.unread != 0; })) {
      // The title's width is capped at its box, so the dot follows the visible end of the text.
      const float end = b.name.x + std::min(text_width("Conversations", 16, true), b.name.w);
      shapes::fill_circle(end + 10, b.name.y + b.name.h / 2, 3.5f, palette::GOLD);
    }
    // Tabs, messages, input and resize grip belong to the open panel only.
    return;
  }
  shapes::fill_rect(w.x + 8, w.y + 46, w.w - 16, 1, palette::RULE);
  // The smallest of the three counts bounds the loop, so each index is good for the conversation,
  // its tab and its close box. With 6 conversations and 4 tabs, the last 2 are not drawn.
  const std::size_t tabs = std::min({talks.open.size(), b.tabs.size(), b.tab_closes.size()});
  for (std::size_t i = 0; i < tabs; ++i) {
    const Conversation& t = talks.open[i];
    const shapes::Rect& tab = b.tabs[i];
    const shapes::Rect& x = b.tab_closes[i];
    // The shown conversation's tab gets a thicker rim of 1.5 and no hover look; the others have a
    // rim of 1 and brighten under the pointer.
    if (talks.shown && *talks.shown == t.player) {
      shapes::fill_rounded_rect(tab, 6, {0.6118f, 0.52f, 0.2337f, 1});
      shapes::fill_rounded_rect({tab.x + 1.5f, tab.y + 1.5f, tab.w - 3, tab.h - 3}, 4.5f, {0.1936f, 0.1778f, 0.1227f, 1});
    } else {
      shapes::fill_rounded_rect(tab, 6, palette::RIM_DARK);
      shapes::fill_rounded_rect({tab.x + 1, tab.y + 1, tab.w - 2, tab.h - 2}, 5, on_window_box(tab, p) ? palette::FACE_HOVER : palette::FACE);
    }
    if (t.unread != 0) shapes::fill_circle(tab.x + 10, tab.y + tab.h / 2, 3, palette::GOLD);
    // The name starts 18 in, clear of the unread dot, and stops 2 short of the close box: with the
    // tab at 10 and the box at 110 it is 80 wide and ends at 108.
    draw_text_in_box({tab.x + 18, tab.y, x.x - tab.x - 20, tab.h}, player_name_view(t.player), TextStyle{palette::LIGHT_TEXT, 13, 1},
                     TextAlign::Left);
    const shapes::Colour cross = on_window_box(x, p) ? palette::LIGHT_TEXT : palette::DIM_TEXT;
    const float kx = x.x + x.w / 2;
    const float ky = x.y + x.h / 2;
    shapes::draw_line(kx - 3.5f, ky - 3.5f, kx + 3.5f, ky + 3.5f, 1.5f, cross);
    shapes::draw_line(kx + 3.5f, ky - 3.5f, kx - 3.5f, ky + 3.5f, 1.5f, cross);
  }

  // Stays null when nothing is shown or the shown player has no conversation in the list; the
  // message area is then left blank, while the input is still drawn.
  const Conversation* open = nullptr;
  if (talks.shown)
    for (const Conversation& t : talks.open)
      if (t.player == *talks.shown) open = &t;
  if (open) {
    const std::vector<ConversationLine> lines = conversation_lines(open->player, open->messages, w.w - 34);
    // The window is a range of line indices with its end excluded, chosen from the line count, the
    // scroll and the height of the box.
    const LineWindow shown = shown_conversation_lines(lines.size(), talks.scroll, b.messages.h);
    // Kept so that it can be put back after the lines; otherwise the input and all later drawing
    // would be cut to the message box.
    const shapes::ClipRect before = shapes::clip_rect_slot();
    shapes::set_clip_rect({1, b.messages});
    const float bottom = b.messages.y + b.messages.h - 5;
    for (std::size_t i = shown.first; i < shown.end; ++i) {
      const ConversationLine& line = lines[i];
      // Lines are stacked upwards from the bottom, 18 apart. In a box at y 100 and 200 high, the
      // last shown line has its baseline at 295 and the one before it at 277.
      const float baseline = bottom - 18 * static_cast<float>(shown.end - 1 - i);
      float x = b.messages.x;
      // Only a line that carries a speaker has a name before it. The text then starts 4 past the
      // name, while a line without one starts at the left edge.
      if (line.speaker) {
        // The player's own lines are told by this exact text, so it must match what
        // conversation_lines puts there.
        const bool own = *line.speaker == "You:";
        const std::string& head = *line.speaker;
        const float hw = text_width(head, 14, true);
        draw_text_in_box(measure_text_line(x, baseline, hw + 1, 14, true), head,
                         TextStyle{own ? rgb(185, 212, 255) : palette::OTHER_PLAYER_NAME, 14, 1}, TextAlign::Left);
        x += hw + 4;
      }
      // Floored at 0, as a long name can reach past the right edge of the box.
      const float room = std::max(b.messages.x + b.messages.w - x, 0.0f);
      draw_text_in_box(measure_text_line(x, baseline, room, 14, false), line.text,
                       TextStyle{line.note ? palette::PALE_TEXT : palette::LIGHT_TEXT, 14, 0}, TextAlign::Left);
    }
    shapes::set_clip_rect(before);
  }
  const std::string placeholder = talks.shown ? fmt::format("Message {}", *talks.shown) : std::string("Message");
  draw_text_editor(b.input, talks.message.text, talks.message.caret,
                   talks.message_focus && talks.panel_open != 0 && !b.collapsed, placeholder, 14);
  draw_grip(b.resize_grip);
}

// Minutes are not turned into hours, so 3661 seconds read 61:01. Without a grave, or with expiry
// tick 0, the text is 0:00.
std::string grave_time_text(const SessionState& state) {
  std::uint64_t seconds = 0;
  if (state.world && state.world->grave && state.world->grave->expiry_tick != 0) {
    // The difference is taken in floating point and floored at 0, so an expiry already passed
    // doesn't wrap round.
    const double ticks = std::max(static_cast<double>(state.world->grave->expiry_tick) - state.display_tick, 0.0);
    // Rounded up, so 0:00 appears only once no time is left. Expiry tick 500 at display tick 400.5
    // with 0.6 s a tick leaves 59.7 s, shown as 1:00.
    seconds = base::saturate_cast<std::uint64_t>(std::ceil(ticks * state.nominal_tick_interval));
  }
  return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
}

void draw_grave_window(const SessionState& state, const GraveLayout& grave, shapes::Point p) {
  const std::optional<std::vector<game::ItemStack>> piles = grave_items(state);
  // No list of piles means no window at all; an empty list still draws the frame and the button.
  if (!piles) return;
  const shapes::Rect& w = grave.frame.rect;
  const float limit = draw_panel_frame(grave.frame, palette::GOLD, true, w.y + 46, p.x, p.y);
  // The title takes what it needs up to the limit given back by the frame, and the time gets what
  // remains after it. Both widths are floored at 0 for a narrow window.
  const float title_w = std::min(text_width("Grave", 16, true) + 1, std::max(limit - w.x - 16, 0.0f));
  draw_text_in_box(measure_text_line(w.x + 16, w.y + 28, title_w, 16, true), "Grave", TextStyle{palette::LIGHT_TEXT, 16, 1},
                   TextAlign::Left);
  const float tx = w.x + 16 + title_w + 10;
  draw_text_in_box(measure_text_line(tx, w.y + 28, std::max(limit - tx, 0.0f), 13, false), grave_time_text(state),
                   TextStyle{palette::PALE_TEXT, 13, 0}, TextAlign::Left);
  const GraveHit hit = hit_grave(grave, p.x, p.y);
  for (std::size_t i = 0; i < piles->size(); ++i) {
    // Pile i goes in cell i, and the hit is tested on the same layout, so the index compared with
    // the hit names the same pile.
    const shapes::Rect cell = grave_cell(grave, i);
    if (hit.tag == GraveHit::Tag::Item && hit.index == i) {
      shapes::fill_rounded_rect(cell, 6, rgb(242, 201, 76, 0.75f));
      // Cells are 48 wide: a rim of 1.5 on either side leaves 45, and the plain rim of 1 leaves
      // 46.
      shapes::fill_rounded_rect({cell.x + 1.5f, cell.y + 1.5f, 45, 45}, 4.5f, palette::PANEL_BODY);
    } else {
      shapes::fill_rounded_rect(cell, 6, palette::FIELD_RIM);
      shapes::fill_rounded_rect({cell.x + 1, cell.y + 1, 46, 46}, 5, palette::PANEL_BODY);
      shapes::fill_rect(cell.x + 6, cell.y + 1, 36, 2, {0, 0, 0, 0.35f});
    }
    const game::ItemStack& pile = (*piles)[i];
    // A pile without an item keeps its empty cell, so the piles after it don't move up.
    if (pile.item) draw_item(*pile.item, pile.count, cell.x + 24, cell.y + 25.714f, 48);
  }
  const shapes::Rect& b = grave.take_all;
  shapes::fill_rect(w.x + 8, b.y - 8, w.w - 16, 1, palette::RULE);
  shapes::fill_rounded_rect(b, 8, palette::RIM_DARK);
  shapes::fill_rounded_rect({b.x + 1, b.y + 1, b.w - 2, b.h - 2}, 7, on_window_box(b, p) ? palette::FACE_HOVER : palette::FACE);
  draw_button_glyph(b.x + b.w / 2, b.y + b.h / 2, 27);
  // An arrow pointing down, drawn over the glyph: a shaft with a rounded top, then the head with
  // its tip at 17 below the button's top.
  shapes::draw_line(b.x + 32, b.y + 4, b.x + 32, b.y + 13, 2.6f, palette::GOLD);
  shapes::fill_regular_polygon(b.x + 32, b.y + 4, 8, 1.3f, palette::GOLD);
  shapes::fill_triangle(b.x + 27, b.y + 11, b.x + 37, b.y + 11, b.x + 32, b.y + 17, palette::GOLD);
}

// A skill reward of 500 in a skill named Attack reads "500 Attack XP", and three of an item named
// Rope read "3 Rope". An item reward without a definition shows its count and no name.
std::string reward_xp_text(const CheckedReward& reward) {
  if (const auto* skill = std::get_if<CheckedSkillReward>(&reward))
    return fmt::format("{} {} XP", skill->amount, game::skill_name(skill->skill));
  const auto& item = std::get<CheckedItemReward>(reward);
  return fmt::format("{} {}", item.count, item.item ? std::string_view(item.item->name) : std::string_view());
}

void draw_quest_complete_window(const SessionState& state, const QuestCompleteLayout& q, shapes::Point p) {
  if (!state.quest_book || !state.quest_banner) return;
  const QuestBook& book = *state.quest_book;
  const std::size_t index = *state.quest_banner;
  // The banner is an index into the book's checked quests, so it is tested before use against the
  // list as it is now.
  if (index >= book.checked.size()) return;
  // An entry may be empty; the window then shows its frame, heading and button, but no name and no
  // rewards.
  const CheckedQuest* quest = book.checked[index] ? &*book.checked[index] : nullptr;
  (void)draw_panel_frame(q.frame, palette::GOLD, false, 0, p.x, p.y);
  draw_text_in_box(q.heading, "Quest complete!", TextStyle{palette::GOLD, 20, 1}, TextAlign::Centre);
  if (quest) draw_text_in_box(q.quest_name, quest->name, TextStyle{palette::LIGHT_TEXT, 15, 1}, TextAlign::Centre);

  // The quest points first, then each reward of the definition.
  std::vector<std::optional<CheckedReward>> entries;
  // An empty entry stands for the quest points. A quest worth 2 points with one item gives two
  // entries, the empty one and the item. It is added only when there is a quest, so the text below
  // can read quest->points.
  if (quest && quest->points > 0) entries.emplace_back(std::nullopt);
  if (quest)
    for (const CheckedReward& r : quest->rewards) entries.emplace_back(r);
  // Bounded by the rows of the layout as well as by the entries; a reward with no row is left out.
  for (std::size_t i = 0; i < q.rewards.size() && i < entries.size(); ++i) {
    const RewardRowBoxes& row = q.rewards[i];
    shapes::fill_rounded_rect(row.icon, 7, palette::FIELD_RIM);
    shapes::fill_rounded_rect({row.icon.x + 1, row.icon.y + 1, row.icon.w - 2, row.icon.h - 2}, 6, palette::PANEL_BODY);
    const std::string text = entries[i] ? reward_xp_text(*entries[i])
                             : quest->points == 1 ? std::string("1 Quest point")
                                                  : fmt::format("{} Quest points", quest->points);
    draw_text_in_box(row.text, text, TextStyle{palette::LIGHT_TEXT, 14, 1}, TextAlign::Left);
  }
  (void)draw_button(q.close_button, "Close", true, p.x, p.y, 16);
  // The pictures come after every text of the window.
  draw_quest_complete(q.picture.x + q.picture.w / 2, q.picture.y + q.picture.h / 2, q.picture.w);
  // Goes through the same rows under the same bounds as the texts, so each picture lands in the
  // box of its own reward.
  for (std::size_t i = 0; i < q.rewards.size() && i < entries.size(); ++i) {
    const float cx = q.rewards[i].icon.x + q.rewards[i].icon.w / 2;
    const float cy = q.rewards[i].icon.y + q.rewards[i].icon.h / 2;
    if (!entries[i]) {
      draw_quest_points_badge(cx, cy, 26);
    } else if (const auto* item = std::get_if<CheckedItemReward>(&*entries[i]); item && item->item) {
      draw_item(*item->item, item->count, cx, cy, 26);
    } else if (const auto* skill = std::get_if<CheckedSkillReward>(&*entries[i])) {
      draw_skill_icon(static_cast<std::uint8_t>(skill->skill), cx, cy, 26);
    }
  }
}

}  // namespace dm::client
