/*
 * Checks the hints a pack shows while the player trades or banks: how many of each pile are
 * offered, the tooltip lines for a pile, and the word for a click that deposits. The state comes
 * from new_session_state() and is changed by opening a trade offer or a bank panel. With both
 * open, the deposit word must give way to the trade.
 */
#include "client/screen/side/pack_hints.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/content/registry.hpp"

namespace dm::client {
namespace {

// An unknown key is recorded as a failure, but the null pointer is still returned to the caller.
const game::ItemDef* item_def(std::string_view key) {
  const game::ItemDef* def = game::item_by_key(key);
  EXPECT_NE(def, nullptr) << key;
  return def;
}

std::vector<std::string> texts(const std::vector<TooltipLine>& lines) {
  std::vector<std::string> out;
  for (const TooltipLine& l : lines) out.push_back(l.text);
  return out;
}

// A pack of a pile of 3 bows in slot 1 and a bound item in slot 2, with
// `offered` bows (and the bound item) in the trade.
SessionState trading(std::uint64_t offered, const game::ItemDef* bow, const game::ItemDef* bound) {
  SessionState state = new_session_state();
  state.phase = session_phase::Playing{};
  state.world.emplace();
  state.world->pack = game::Inventory(4);
  state.world->pack[1] = game::ItemStack{bow, 3};
  state.world->pack[2] = game::ItemStack{bound, 1};
  state.current_trade_offer.emplace();
  // The bound item is put in the offer on purpose, so that its count of 0 comes from the rule and
  // not from its absence.
  state.current_trade_offer->your_offer = {{bow, offered}, {bound, 1}};
  return state;
}

TEST(PackHints, TradeOffersMarkTheirPilesAndTooltips) {
  const game::ItemDef* bow = item_def("shortbow");
  const game::ItemDef* bound = item_def("landlords_commission");
  ASSERT_TRUE(bound->bound);
  game::Inventory pack(4);
  pack[1] = game::ItemStack{bow, 3};
  pack[2] = game::ItemStack{bound, 1};

  const SessionState one = trading(1, bow, bound);
  // One count for each pack slot, at the slot's own index: the bows in slot 1 give 1, and empty
  // slots give 0.
  EXPECT_EQ(offered_counts(one, pack), (std::vector<std::uint64_t>{0, 1, 0, 0}));  // the bound item never counts
  // The last two arguments are the pile's size and the number offered. With 1 of 3 offered, a rest
  // remains to click for.
  EXPECT_EQ(texts(pack_window_lines(one, *bow, 3, 1)),
            (std::vector<std::string>{"1 offered", "Click: offer the rest \u00b7 Right-click: more"}));
  const SessionState all = trading(3, bow, bound);
  EXPECT_EQ(offered_counts(all, pack)[1], 3u);
  // With 3 of 3 offered nothing is left to add, so the click line goes away.
  EXPECT_EQ(texts(pack_window_lines(all, *bow, 3, 3)), (std::vector<std::string>{"3 offered"}));
  EXPECT_EQ(texts(pack_window_lines(all, *bow, 3, 0)),
            (std::vector<std::string>{"Click: offer all \u00b7 Right-click: more"}));
  // More offered than the pack holds is capped by the pack.
  EXPECT_EQ(offered_counts(trading(9, bow, bound), pack)[1], 3u);
}

TEST(PackHints, CoinsOfferedShowThousands) {
  SessionState state = new_session_state();
  state.current_trade_offer.emplace();
  const auto lines = texts(pack_window_lines(state, *item_def("coins"), 20000, 12500));
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("12,500"), std::string::npos) << lines[0];
}

TEST(PackHints, DepositWordOnlyWithTheBankAlone) {
  SessionState state = new_session_state();
  EXPECT_FALSE(deposit_word(state).has_value());
  state.bank_panel.emplace();
  // The amount alone gives no word. It takes effect because the bank panel is open as well.
  state.bank_click_amount = BankQuantity::Ten;
  EXPECT_EQ(deposit_word(state), std::optional<std::string_view>("10"));
  EXPECT_EQ(texts(pack_window_lines(state, *item_def("logs"), 1, 0)),
            (std::vector<std::string>{"Click: deposit 10 \u00b7 Right-click: more"}));
  // The bank panel stays open here, so it is the trade offer that removes the word.
  state.current_trade_offer.emplace();
  EXPECT_FALSE(deposit_word(state).has_value());
}

}  // namespace
}  // namespace dm::client
