/*
 * Checks the wording and the hit testing of the trade, sell and duel windows without drawing them.
 * The tests write layouts out by hand, put offers, stakes and prices into a session state, and ask
 * what lies under a point. The tooltip functions take a layout and the state, while the hit
 * functions take the layout alone. The points rest on the cell and row spacing, so a change of
 * spacing has to be carried into them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/screen/trade/windows_layout.hpp"
#include "client/session/motion/trade_fixture.hpp"
#include "client/widgets/item_tooltip.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using game::ItemStack;
using testing_trade::trading;
namespace items = game::items;
namespace ts = protocol::trade_step;

// The close button lies inside the title strip, which runs from y 100 to 144, so the hit case at
// (744, 136) also checks that the button wins over the title.
const PanelFrame OFFERS_FRAME{{0, 0, 1280, 720}, {100, 100, 660, 520}, {716, 108, 28, 28}, {100, 100, 660, 44}};

TEST(OfferTooltips, TradeLinesNameCountFirstInTheChange) {
  SessionState state = trading({{&items::knife, 2}});
  state.current_trade_offer->their_offer = {{&items::sinew, 1234}, {&items::coins, 5}};
  state.trade_window.emplace();
  // The number in a change is the count before it: sinew stands at 1,234 and was 1,500.
  state.trade_window->changes = {{TradeChange::Tag::CountChanged, &items::sinew, 1500},
                                 {TradeChange::Tag::CountChanged, &items::coins, 1}};
  const TradeLayout layout{OFFERS_FRAME, {{116, 200, 188, 188}, {416, 200, 188, 188}, 4}, {}, {}, 16, 16};
  const auto texts = [&](float x, float y) {
    std::vector<std::string> out;
    for (const TooltipLine& l : trade_tooltip_lines(layout, state, x, y)) out.push_back(l.text);
    return out;
  };
  EXPECT_EQ(texts(120, 210), (std::vector<std::string>{"Knife \u00d7 2", "Click: remove 1 \u00b7 Right-click: more"}));
  EXPECT_EQ(texts(420, 210),
            (std::vector<std::string>{"Sinew \u00d7 1,234", "was 1,500 \u00d7 Sinew", "Right-click: examine"}));
  EXPECT_EQ(texts(468, 210), (std::vector<std::string>{"Coins", "5 coins", "was 1 coin", "Right-click: examine"}));
  EXPECT_TRUE(texts(120 + 48, 210).empty());  // past the own offer
  EXPECT_TRUE(texts(116 + 46, 210).empty());  // the gap between cells
}

TEST(SellPrices, TheBuyersWordsAndTheRowsTooltip) {
  // A price is a sum of coins for a number of items: 7 and 10 read as 7 coins for 10, and a number
  // of 1 reads as each. The entry for 0 items gives no text, like an item that isn't listed.
  static constexpr game::Price buys[] = {{&items::sinew, 2, 3}, {&items::knife, 5, 1}, {&items::bone_arrows, 9, 0},
                                         {&items::iron_arrows, 7, 10}};
  const game::NpcDef buyer{.key = "test_buyer", .name = "Merchant", .buys = buys};
  NpcTradePanel offer{{{&items::sinew, 7}, {&items::knife, 4}, {&items::bone_arrows, 50}, {&items::arrow_shafts, 3}},
                      0, &buyer};
  EXPECT_EQ(sell_price_text(buyer, items::knife)->text, "Merchant pays 5 coins each");
  EXPECT_EQ(sell_price_text(buyer, items::iron_arrows)->text, "Merchant pays 7 coins for 10");
  EXPECT_FALSE(sell_price_text(buyer, items::bone_arrows));
  EXPECT_FALSE(sell_price_text(buyer, items::arrow_shafts));

  SessionState state = new_session_state();
  state.npc_trade_panel = offer;
  const SellLayout layout{OFFERS_FRAME, {}, {}, 4};
  // Rows are 42 high and start 52 below the window's top, so y 200 falls in the second, 194 to
  // 236.
  const auto lines = sell_tooltip_lines(layout, state, 400, 200);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "Knife \u00d7 4");
  EXPECT_EQ(lines[1].text, "Merchant pays 5 coins each");
}

// The tag is a plain number because trade and sell hits have different tag types; reordering
// either enum changes the numbers expected here. Points off the cells and rows must report index
// 0.
struct WindowCase {
  const char* what;
  float x, y;
  int tag;
  std::uint64_t index = 0;
};

TEST(OfferWindows, HitTestsOverEdgesAndGaps) {
  const TradeLayout trade{OFFERS_FRAME, {{116, 200, 188, 188}, {416, 200, 188, 188}, 4}, {500, 560, 100, 40},
                          {620, 560, 100, 40}, 5, 2};
  // Cells are 44 wide, 48 apart, and their edges count as inside, so 116 + 44 still hits column 0.
  // Column 1 of row 1 would be cell 5, but this layout has my cells 0 to 4.
  const WindowCase trade_cases[] = {
      {"outside", 99, 300, 7},         {"close", 744, 136, 0},           {"title", 100, 100, 1},
      {"accept", 600, 600, 4},         {"decline", 620, 560, 5},         {"my first cell", 116, 200, 2, 0},
      {"my cell 4", 116 + 44, 248, 2, 4}, {"gap between cells", 162, 210, 6}, {"my cell 5 not laid", 164, 248, 6},
      {"their cell 1", 464, 244, 3, 1}, {"their cell 2 not laid", 512, 210, 6},
  };
  for (const auto& c : trade_cases) {
    const TradeHit hit = hit_trade_window(trade, c.x, c.y);
    EXPECT_EQ(static_cast<int>(hit.tag), c.tag) << c.what;
    EXPECT_EQ(hit.index, c.index) << c.what;
  }
  const SellLayout sell{OFFERS_FRAME, {500, 560, 100, 40}, {620, 560, 100, 40}, 3};
  // Row 0 runs from 152 to 194, ends included; at 194, where row 1 starts too, the earlier row
  // wins. Three rows end at 152 + 3 × 42 = 278.
  const WindowCase sell_cases[] = {
      {"sell", 500, 560, 3},         {"clear", 720, 600, 4},         {"left margin", 107.9f, 160, 5},
      {"row 0 top", 108, 152, 2, 0}, {"shared edge is row 0", 300, 194, 2, 0}, {"row 2 bottom", 752, 278, 2, 2},
      {"below the rows", 300, 278.5f, 5},
  };
  for (const auto& c : sell_cases) {
    const SellHit hit = hit_sell_window(sell, c.x, c.y);
    EXPECT_EQ(static_cast<int>(hit.tag), c.tag) << c.what;
    EXPECT_EQ(hit.index, c.index) << c.what;
  }
  const DuelLayout duel{OFFERS_FRAME, {116, 560, 34, 20}, {600, 580, 60, 30}, {680, 580, 60, 30}};
  struct DuelCase {
    const char* what;
    float x, y;
    DuelHit hit;
  };
  using D = DuelHit::Tag;
  // A cell hit gives my side or theirs, gear or pack, then the index. Cells are 38 apart, eight to
  // a row, so column 1 of row 1 is 8 + 1 = 9. The risk toggle reaches 300 from its box's left,
  // over the label.
  const DuelCase duel_cases[] = {
      {"risk toggle", 116, 560, {D::RiskToggle}},
      {"risk label end", 416, 580, {D::RiskToggle}},
      {"past the label", 416.5f, 570, {D::Inside}},
      {"own gear slot 0", 116, 176, {D::Cell, 1, 1, 0}},
      {"4 px between gear slots", 152, 190, {D::Inside}},
      {"own gear slot 7", 116 + 266 + 34, 210, {D::Cell, 1, 1, 7}},
      {"own pack cell 9", 116 + 38 + 10, 224 + 38 + 10, {D::Cell, 1, 0, 9}},
      {"their pack cell 39", 440 + 7 * 38, 224 + 4 * 38, {D::Cell, 0, 0, 39}},
      {"4 px between pack cells", 440 + 36, 230, {D::Inside}},
      {"their gear slot 3", 440 + 114, 176, {D::Cell, 0, 1, 3}},
  };
  for (const auto& c : duel_cases) EXPECT_EQ(hit_duel_window(duel, c.x, c.y), c.hit) << c.what;
}

TEST(OfferTooltips, DuelCellsReadBothSidesAndStaySilentWhileWaiting) {
  SessionState state = trading({});
  // The count for slot 7 is kept apart in ammo_count, and the tooltip has to join the two.
  state.inventory_view.view->worn.worn[7] = &items::bronze_arrows;
  state.inventory_view.view->worn.ammo_count = 250;
  state.duel_window.emplace();
  state.duel_window->their_stake = DuelStake{{{&items::knife, 1}}, {{&items::sinew, 3}}};
  const DuelLayout duel{OFFERS_FRAME, {116, 560, 34, 20}, {600, 580, 60, 30}, {680, 580, 60, 30}};
  // Gives an empty string where the tooltip has no lines, so silence can be compared like text.
  const auto first = [&](float x, float y) {
    const auto lines = duel_tooltip_lines(duel, state, x, y);
    return lines.empty() ? std::string() : lines[0].text;
  };
  EXPECT_EQ(first(116 + 7 * 38, 180), "Bronze arrows \u00d7 250");
  EXPECT_EQ(first(120, 130 + 100), "Arrow shafts \u00d7 5");
  EXPECT_EQ(first(116 + 2 * 38, 230), "");  // an empty pack slot
  EXPECT_EQ(first(440, 180), "Knife");
  EXPECT_EQ(first(440 + 38, 180), "");  // past their worn list
  EXPECT_EQ(first(440, 230), "Sinew \u00d7 3");
  // With the timer set, the cell that has just given its text gives none.
  state.duel_window->timer = true;
  EXPECT_EQ(first(440, 230), "");
}

}  // namespace
}  // namespace dm::client
