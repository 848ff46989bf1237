/*
 * Paints the window for the quest announced in the session, inside boxes laid out beforehand, and
 * words each reward's line. The lines are gathered once, with the quest points ahead of the
 * rewards, and then walked twice: the first pass draws the row boxes and texts, the second the
 * pictures. Both passes pair entry i with row i, so they must keep the same order and the same
 * bounds.
 */
#include "client/screen/quests/draw_quest_complete.hpp"

#include <optional>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "client/art/items/item_art.hpp"
#include "client/art/skills/skill_icons.hpp"
#include "client/art/pictures.hpp"
#include "client/art/text.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/panel.hpp"
#include "client/widgets/quest_card.hpp"
#include "game/content/registry.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

// An item without a definition keeps its count but gets an empty name, so three of them read "3 "
// with nothing after the space.
std::string reward_xp_text(const CheckedReward& reward) {
  if (const auto* skill = std::get_if<CheckedSkillReward>(&reward))
    return fmt::format("{} {} XP", skill->amount, game::skill_name(skill->skill));
  const auto& item = std::get<CheckedItemReward>(reward);
  return fmt::format("{} {}", item.count, item.item ? std::string_view(item.item->name) : std::string_view());
}

// Draws nothing without a book or an announced quest, or when the announced index lies past the
// book's checked quests.
void draw_quest_complete_window(const SessionState& state, const QuestCompleteLayout& q, shapes::Point p) {
  if (!state.quest_book || !state.quest_banner) return;
  const QuestBook& book = *state.quest_book;
  const std::size_t index = *state.quest_banner;
  if (index >= book.checked.size()) return;
  // Null when the book has no checked definition at that index; the frame, heading, picture and
  // button are still drawn, without a name or rewards.
  const CheckedQuest* quest = book.checked[index] ? &*book.checked[index] : nullptr;
  (void)draw_panel_frame(q.frame, palette::GOLD, false, 0, p.x, p.y);
  draw_text_in_box(q.heading, "Quest complete!", TextStyle{palette::GOLD, 20, true}, TextAlign::Centre);
  if (quest) draw_text_in_box(q.quest_name, quest->name, TextStyle{palette::LIGHT_TEXT, 15, true}, TextAlign::Centre);

  // The quest points first, then each reward of the definition.
  std::vector<std::optional<CheckedReward>> entries;
  // An empty optional stands for the quest points row. It is added only when there is a quest,
  // which is why the text below may read quest->points without a null check.
  if (quest && quest->points > 0) entries.emplace_back(std::nullopt);
  if (quest)
    for (const CheckedReward& r : quest->rewards) entries.emplace_back(r);
  // Stops at the shorter of rows and entries, so neither is read past its end.
  for (std::size_t i = 0; i < q.rewards.size() && i < entries.size(); ++i) {
    const RewardRowBoxes& row = q.rewards[i];
    shapes::fill_rounded_rect(row.icon, 7, palette::FIELD_RIM);
    // One unit smaller on each side, which leaves the first fill showing as a thin rim.
    shapes::fill_rounded_rect({row.icon.x + 1, row.icon.y + 1, row.icon.w - 2, row.icon.h - 2}, 6, palette::PANEL_BODY);
    const std::string text = entries[i] ? reward_xp_text(*entries[i])
                             : quest->points == 1 ? std::string("1 Quest point")
                                                  : fmt::format("{} Quest points", quest->points);
    draw_text_in_box(row.text, text, TextStyle{palette::LIGHT_TEXT, 14, true}, TextAlign::Left);
  }
  (void)draw_button(q.close_button, "Close", true, p.x, p.y, 16);
  // The pictures come after every text of the window.
  draw_quest_complete(q.picture.x + q.picture.w / 2, q.picture.y + q.picture.h / 2, q.picture.w);
  for (std::size_t i = 0; i < q.rewards.size() && i < entries.size(); ++i) {
    const float cx = q.rewards[i].icon.x + q.rewards[i].icon.w / 2;
    const float cy = q.rewards[i].icon.y + q.rewards[i].icon.h / 2;
    if (!entries[i]) {
      draw_quest_points_badge(cx, cy, 26);
    } else if (const auto* item = std::get_if<CheckedItemReward>(&*entries[i]); item && item->item) {
      // An item without a definition fails this test and the skill test after it, so its row has
      // text but no picture.
      draw_item(*item->item, item->count, cx, cy, 26);
    } else if (const auto* skill = std::get_if<CheckedSkillReward>(&*entries[i])) {
      draw_skill_icon(static_cast<std::uint8_t>(skill->skill), cx, cy, 26);
    }
  }
}

}  // namespace dm::client
