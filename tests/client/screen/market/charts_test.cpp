/*
 * Checks where the market charts get their numbers: from the live quote or from the price history
 * kept for an item. The fixture fills both with different values, so a result tells which was
 * read.
 */
#include "client/screen/market/charts.hpp"

#include <gtest/gtest.h>

#include "client/session/market/market_items.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using testing_market::LOGS;
const shapes::Rect AREA{0, 0, 470, 242};

struct ChartsFixture : ::testing::Test {
  SessionState state = new_session_state();
  void SetUp() override {
    state.quote.emplace();
    state.quote->item = &LOGS;
    state.quote->wanted = {{90, 3}};
    state.quote->for_sale = {{110, 4}};
    state.quote->days = {{7, 1, 1, 1, 1}};
    PriceHistory kept;
    kept.days = {{5, 2, 2, 2, 4}};
    kept.last_day = 30;
    state.price_histories.emplace("logs", kept);
  }
  void show(const game::ItemDef* item) {
    state.market_panel.session.emplace();
    state.market_panel.session->shown = item;
  }
};

TEST_F(ChartsFixture, DepthReadsTheQuoteOnlyWhileItsItemIsShown) {
  // There is a quote for logs, but no market session shows them yet.
  EXPECT_TRUE(depth_chart_data(state, LOGS, AREA).wanted.empty());
  show(&game::items::oak_logs);
  EXPECT_TRUE(depth_chart_data(state, LOGS, AREA).wanted.empty());
  show(&LOGS);
  const DepthChart shown = depth_chart_data(state, LOGS, AREA);
  EXPECT_EQ(shown.wanted, (std::vector<DepthPoint>{{90, 3}}));
  EXPECT_EQ(shown.for_sale, (std::vector<DepthPoint>{{110, 4}}));
  // Logs are still shown, but the quote now belongs to another item, so it must not be drawn as
  // theirs.
  state.quote->item = &game::items::oak_logs;
  EXPECT_TRUE(depth_chart_data(state, LOGS, AREA).for_sale.empty());
}

TEST_F(ChartsFixture, HistoryDaysComeFromTheShownQuoteElseTheKeptHistory) {
  auto [kept, today] = history_days(state, LOGS, 10 * 86'400 + 5);
  EXPECT_EQ(kept, (std::vector<game::HistoryDay>{{5, 2, 2, 2, 4}}));
  EXPECT_EQ(today, 30u);  // the newest day reported is later than the clock's
  show(&LOGS);
  // One second before day 40 begins is still day 39.
  auto [live, later] = history_days(state, LOGS, 40 * 86'400 - 1);
  EXPECT_EQ(live, (std::vector<game::HistoryDay>{{7, 1, 1, 1, 1}}));
  EXPECT_EQ(later, 39u);
  // Oak logs are neither shown nor in the kept histories, so there are no days and the clock alone
  // sets today.
  auto [none, day] = history_days(state, game::items::oak_logs, 0);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(day, 0u);
}

}  // namespace
}  // namespace dm::client
