/*
 * Decides whether the quest-complete window is shown and where its parts lie. It yields no layout
 * unless the announced quest has a checked definition in the book. The window's height grows with
 * the reward rows and with the line heights of its two texts, and all the boxes are offset from
 * the placed corner.
 */
#include "client/screen/quests/quest_complete.hpp"

#include <cstdint>
#include <variant>

#include "client/art/text.hpp"

namespace dm::client {
namespace {

float line_height(std::uint16_t size) {
  const LineMetrics m = text_line_metrics(size, false);
  return m.ascent - m.descent;
}

}  // namespace

std::optional<QuestCompleteLayout> lay_out_quest_complete(const PanelSpace& s, const SessionState& state) {
  if (!state.quest_book || !state.quest_banner) return std::nullopt;
  const std::uint16_t quest = *state.quest_banner;
  const QuestBook& book = *state.quest_book;
  if (quest >= book.checked.size() || !book.checked[quest]) return std::nullopt;
  std::uint64_t items = 0;
  bool xp = false;
  for (const CheckedReward& reward : book.checked[quest]->rewards) {
    if (std::holds_alternative<CheckedItemReward>(reward)) ++items;
    else if (std::get<CheckedSkillReward>(reward).amount != 0) xp = true;
  }
  // The window lists the quest points first, on a row of their own.
  const bool points = book.checked[quest]->points > 0;
  const std::uint64_t r = (points ? 1 : 0) + items + (xp ? 1 : 0);
  const float a = line_height(20);
  const float b = line_height(15);
  const float rf = static_cast<float>(r);
  const float w = 400;
  // The fixed 144 covers the 82 above the rows, a gap of 12, the button's 34 and 16 below it. Two
  // rows therefore give a + b + 68 + 144.
  const float h = a + b + 34 * rf + 144;
  // The proposed corner centres the window in the world area; 200 is half the width.
  const shapes::Point p = place_panel(s, PanelKind::QuestComplete, w, h, {s.world.x + s.world.w / 2 - 200, s.world.y + s.world.h / 2 - h / 2});
  QuestCompleteLayout block;
  for (std::uint64_t i = 0; i < r; ++i) {
    const float ry = p.y + 82 + a + b + 34 * static_cast<float>(i);
    block.rewards.push_back({{p.x + 22, ry, 356, 34}, {p.x + 22, ry + 2, 30, 30}, {p.x + 62, ry, 316, 34}});
  }
  block.frame = frame_at(s, p, w, h, 38);
  block.picture = {p.x + 176, p.y + 18, 48, 48};
  block.heading = {p.x + 22, p.y + 70, 356, a};
  block.quest_name = {p.x + 22, p.y + 70 + a, 356, b};
  block.close_button = {p.x + 22, p.y + 94 + a + b + 34 * rf, 356, 34};
  return block;
}

}  // namespace dm::client
