// Speed goal: the market's browse page with 60 tiles and its item page with
// a 90-day price chart each drawn in under 1 ms on one core.
#include <benchmark/benchmark.h>

#include "client/screen/market/list.hpp"
#include "client/screen/market/market.hpp"
#include "game/content/catalog.hpp"
#include "common/ready_to_draw.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace {

using namespace dm::client;
namespace game = dm::game;
namespace shapes = dm::shapes;
using dm::bench::ready_to_draw;

// A fixed clock keeps the drawn page the same on every run. Dividing by the 86'400 seconds of a
// day gives a whole day number, here 19884, which the price history counts back from.
constexpr std::uint64_t NOW = 1'718'000'000;
constexpr std::uint64_t TODAY = NOW / 86'400;
const PanelFrame FRAME{{0, 0, 1280, 720}, {180, 100, 920, 512}, {1060, 108, 28, 28}, {180, 100, 920, 44}};

// The id 77 ties the session's broker to the one NPC in the world, so change both places together.
SessionState open_market() {
  SessionState state = new_session_state();
  state.world.emplace();
  state.world->npcs.push_back(NpcEntry{77, &game::npcs::broker});
  state.bank = BankTabs{{{&game::items::coins, 12'345}, {&game::items::logs, 40}}};
  state.market_panel.session.emplace();
  state.market_panel.session->broker = 77;
  return state;
}

// Draws the same constant state each time. The list is cleared first in every iteration, or the
// shapes of earlier frames would pile up in it and the timed work would grow.
void run(benchmark::State& bench, const MarketPageLayout& page, const SessionState& state, float px, float py) {
  ready_to_draw();
  for (auto _ : bench) {
    shapes::clear_shape_list(shapes::shape_list());
    draw_market(FRAME, page, state, NOW, px, py);
    benchmark::DoNotOptimize(shapes::shape_list().vertices.data());
  }
  (void)shapes::take_texture_requests();
}

void BM_BrowsePage60Tiles(benchmark::State& bench) {
  const SessionState state = open_market();
  const std::uint64_t listed = market_item_list(*state.market_panel.session).size();
  // The page asks for a fixed 60, so a shorter catalogue ends the benchmark with an error rather
  // than a time for a smaller page.
  if (listed < 60) {
    bench.SkipWithError("fewer than 60 tradable items");
    return;
  }
  MarketPageLayout page;
  page.page = market_page::Browse{60};
  page.tab_widths = {88, 150, 120};
  run(bench, page, state, 180 + 16 + 128 + 60, 100 + 156 + 50);
}
BENCHMARK(BM_BrowsePage60Tiles)->Unit(benchmark::kMicrosecond);

void BM_ItemPage90Days(benchmark::State& bench) {
  SessionState state = open_market();
  MarketSession& market = *state.market_panel.session;
  market.shown = &game::items::logs;
  market.history_window = 90;
  state.quote.emplace();
  state.quote->item = &game::items::logs;
  // The test lowers d before the body runs, so the unsigned counter goes from 89 to 0 and the days
  // are added oldest first, ending with TODAY.
  for (std::uint64_t d = 90; d-- > 0;) {
    // The last value is the second times 100 to 108, so their quotient stays between the third
    // value (90 to 100) and the fourth (120 to 132). For d = 89 the entry holds 10, 91, 131 and 10
    // * 108 = 1080.
    state.quote->days.push_back({TODAY - d, 5 + d % 7, 90 + d % 11, 120 + d % 13, (5 + d % 7) * (100 + d % 9)});
  }
  // Wanted entries fall from 98 and those for sale rise from 104, so the two sides do not cross.
  state.quote->wanted = {{98, 30}, {95, 12}, {90, 60}};
  state.quote->for_sale = {{104, 8}, {110, 40}, {125, 25}};
  MarketForm form;
  form.item = &game::items::logs;
  form.quantity.text = "10";
  form.price.text = "104";
  form.side = dm::protocol::OrderSide::Buy;
  form.duration = 7;
  market.form = std::move(form);
  MarketPageLayout page;
  page.page = market_page::Item{2, ChartKind::Price};
  page.tab_widths = {88, 150, 120};
  run(bench, page, state, 180 + 16 + 300, 100 + 258 + 40);
}
BENCHMARK(BM_ItemPage90Days)->Unit(benchmark::kMicrosecond);

}  // namespace
