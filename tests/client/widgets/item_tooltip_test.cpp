/*
 * Checks the wording, order and colours of item tooltips, both the plain ones and those of the
 * bank. The lines are built as data and nothing is drawn, so whole lists of text can be compared.
 * Colours are looked up by line index, which makes the order of the lines part of what is tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/widgets/item_tooltip.hpp"
#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"

namespace dm::client {
namespace {

namespace items = game::items;

std::vector<std::string> line_texts(const std::vector<TooltipLine>& lines) {
  std::vector<std::string> out;
  for (const TooltipLine& l : lines) out.push_back(l.text);
  return out;
}

TEST(ItemTooltips, PlainPilesAndCoins) {
  EXPECT_EQ(line_texts(item_tooltip_lines(items::knife, 1)), (std::vector<std::string>{"Knife"}));
  // A count of 0 reads like a count of 1: the name alone, with no multiplier.
  EXPECT_EQ(line_texts(item_tooltip_lines(items::knife, 0)), (std::vector<std::string>{"Knife"}));
  EXPECT_EQ(line_texts(item_tooltip_lines(items::sinew, 1234)), (std::vector<std::string>{"Sinew \u00d7 1,234"}));
  EXPECT_EQ(line_texts(item_tooltip_lines(items::coins, 1)), (std::vector<std::string>{"Coins", "1 coin"}));
  const auto two = item_tooltip_lines(items::coins, 2);
  EXPECT_EQ(line_texts(two), (std::vector<std::string>{"Coins", "2 coins"}));
  EXPECT_EQ(two[1].colour, tooltip_colour::GOLD);
}

TEST(ItemTooltips, BankPileShowsOnlyUnmetNeeds) {
  // The iron axe needs melee 10 and woodcutting 10; level 10 begins at this XP.
  const std::uint32_t level_10 = game::xp_thresholds()[9];
  // Value-initialised, so the skills not set below stay at 0 XP.
  SkillXp both{};
  both[static_cast<std::size_t>(game::Skill::Melee)] = level_10;
  both[static_cast<std::size_t>(game::Skill::Woodcutting)] = level_10;
  EXPECT_EQ(line_texts(bank_item_tooltip(items::iron_axe, 1, BankQuantity::One, both)),
            (std::vector<std::string>{"Iron axe", "1 in the bank", "Click: withdraw 1 \u00b7 Right-click: more"}));
  SkillXp one = both;
  // One XP short of the threshold is still level 9, so woodcutting is unmet while melee is met and
  // stays unlisted.
  one[static_cast<std::size_t>(game::Skill::Woodcutting)] = level_10 - 1;
  const auto lines = bank_item_tooltip(items::iron_axe, 1, BankQuantity::All, one);
  EXPECT_EQ(line_texts(lines), (std::vector<std::string>{"Iron axe", "Needs Woodcutting 10", "1 in the bank",
                                                    "Click: withdraw all \u00b7 Right-click: more"}));
  EXPECT_EQ(lines[1].colour, tooltip_colour::WARNING);
  // A null pointer means no requirements and must give an empty list, even for a player who lacks
  // levels.
  EXPECT_TRUE(requirement_lines(nullptr, one).empty());
  const auto coins = bank_item_tooltip(items::coins, 2500, BankQuantity::Ten, one);
  EXPECT_EQ(coins[1].text, "2,500 coins in the bank");
  EXPECT_EQ(coins[1].colour, tooltip_colour::GOLD);
  EXPECT_EQ(coins[2].text, "Click: withdraw 10 \u00b7 Right-click: more");
}

}  // namespace
}  // namespace dm::client
