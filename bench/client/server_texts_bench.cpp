// The frames where a text the server sends reaches the screen, each with a
// 4 MiB text against a short one: the login screen with a session-end
// reason, the world scene with a person of that name in view, and the trade
// and duel windows with a partner of that name, and the Town Book's list
// with a suggestion of that length against one that just fills it, and the
// world view's frame that takes an update changing a player's name of that
// length against one changing a short name. Speed goal: the long text
// costs about what the short one costs (the last lines printed are their
// ratios, one a place).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "client/art/world/sample_scene.hpp"
#include "client/art/world/labels.hpp"
#include "client/art/world/scene.hpp"
#include "client/login/login_draw.hpp"
#include "client/login/login_form.hpp"
#include "client/screen/book/book_fixture.hpp"
#include "client/screen/book/draw_book.hpp"
#include "client/screen/frame/layout_screen.hpp"
#include "client/screen/frame/open_menu.hpp"
#include "client/screen/frame/screen_inputs.hpp"
#include "client/screen/log/bars.hpp"
#include "client/screen/moderation/draw_mute.hpp"
#include "client/screen/moderation/mute_input.hpp"
#include "client/session/moderation.hpp"
#include "client/session/motion/roamers.hpp"
#include "client/session/updates/link_update.hpp"
#include "client/widgets/screen_regions.hpp"
#include "client/screen/frame/frame_fixture.hpp"
#include "client/screen/trade/windows.hpp"
#include "client/screen/world/world_fixture.hpp"
#include "client/screen/world/world_overlays.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "client/session/motion/trade_fixture.hpp"
#include "common/chat_text.hpp"
#include "common/figures.hpp"
#include "common/ready_to_draw.hpp"
#include "game/content/catalog.hpp"
#include "game/tile_source.hpp"

namespace {

using namespace dm::client;
namespace shapes = dm::shapes;
namespace protocol = dm::protocol;
using dm::bench::chat_text;

// Arg: the text's length in KiB (0: a short one).
std::string text_of(const benchmark::State& bench, std::size_t short_bytes) {
  const auto kib = static_cast<std::size_t>(bench.range(0));
  return chat_text(kib == 0 ? short_bytes : kib << 10);
}

void BM_LoginReason(benchmark::State& bench) {
  LoginInputs inputs = new_login_inputs("Ann");
  inputs.message = "banned: " + text_of(bench, 60);
  dm::bench::ready_to_draw();
  dm::bench::time_panel_frames(bench, [&] {
    draw_login_screen({{LoginDisplay::State::Ready}, &inputs, 12, "localhost:10003", 0, 0});
  });
}

void BM_NameInView(benchmark::State& bench) {
  const dm::game::AreaList map = dm::client::testing::sample_map(28, 16);
  SceneContents contents;
  contents.map = &map;
  contents.people.resize(1);
  contents.people[0].kind = dm::game::PersonKind::OtherPlayer;
  contents.people[0].name = text_of(bench, 12);
  contents.people[0].x = 13;
  contents.people[0].y = 7;
  const SceneView view = dm::client::testing::sample_view(28, 16, 48, {0, 0, 1280, 720});
  dm::bench::ready_to_draw();
  dm::bench::time_panel_frames(bench, [&] { compose_world_scene(contents, view); });
}

const PanelFrame FRAME{{0, 0, 1280, 720}, {300, 100, 680, 520}, {936, 108, 28, 28}, {300, 100, 680, 44}};

// The trade window's frames with a partner of this name.
void time_trade_window(benchmark::State& bench, std::string partner) {
  namespace items = dm::game::items;
  SessionState state = testing_trade::trading({{&items::knife, 2}});
  state.current_trade_offer->name = std::move(partner);
  const TradeLayout layout{FRAME, {{316, 200, 188, 188}, {616, 200, 188, 188}, 4}, {316, 560, 200, 34},
                           {540, 560, 120, 34}, 4, 4, {300, 520, 680, 100}};
  dm::bench::ready_to_draw();
  dm::bench::time_panel_frames(bench, [&] { draw_trade_window(layout, state, {0, 0}); });
}

void BM_TradePartner(benchmark::State& bench) { time_trade_window(bench, text_of(bench, 12)); }

void BM_DuelPartner(benchmark::State& bench) {
  SessionState state = testing_motion::session_with_world();
  state.phase = session_phase::Playing{};
  DuelWindow& window = state.duel_window.emplace();
  window.name = text_of(bench, 12);
  window.their_stake = DuelStake{};
  window.their_stake->worn.assign(8, dm::game::ItemStack{});
  const DuelLayout layout{FRAME, {316, 500, 300, 24}, {316, 560, 200, 34}, {540, 560, 120, 34}, {316, 470, 640, 24}};
  dm::bench::ready_to_draw();
  dm::bench::time_panel_frames(bench, [&] { draw_duel_window(layout, state, {0, 0}); });
}

void BM_BookSuggestion(benchmark::State& bench) {
  SessionState state = testing_book::open_book();
  TownBook& book = *state.town_book.book;
  const TownBookLayout block = testing_book::book_block(state);
  book.suggestions[0].text = text_of(bench, 44);
  // Its lines as the arrival cuts them, in rows of 44 bytes here: the cut
  // itself is no part of a frame.
  book.suggestion_lines[0].clear();
  for (std::size_t at = 0; at < book.suggestions[0].text.size(); at += 44)
    book.suggestion_lines[0].push_back(book.suggestions[0].text.substr(at, 44));
  dm::bench::ready_to_draw();
  dm::bench::time_panel_frames(bench, [&] { draw_town_book(state, block, -1, -1); });
}

// Args: a kind of text (0: words, 1: U+00AD, 2: U+200B, both without
// width), then its length in KiB (0: a short text of words).
std::string kind_of_text(const benchmark::State& bench, std::size_t short_bytes) {
  const auto kib = static_cast<std::size_t>(bench.range(1));
  if (kib == 0) return chat_text(short_bytes);
  const std::string_view unit = bench.range(0) == 1 ? "\u00AD" : bench.range(0) == 2 ? "\u200B" : "";
  if (unit.empty()) return chat_text(kib << 10);
  std::string text;
  while (text.size() + unit.size() <= kib << 10) text += unit;
  return text;
}

void BM_TopBarPartner(benchmark::State& bench) {
  namespace items = dm::game::items;
  SessionState state = testing_trade::trading({{&items::knife, 2}});
  state.current_trade_offer->name = kind_of_text(bench, 12);
  const ScreenRegions regions = screen_regions(1280, 720, SideTab::Inventory);
  dm::bench::ready_to_draw();
  dm::bench::time_panel_frames(bench, [&] { draw_status_bar(state, regions, "12:34", "", {0, 0}); });
}

void BM_ZeroWidthLoginReason(benchmark::State& bench) {
  LoginInputs inputs = new_login_inputs("Ann");
  inputs.message = "kicked: " + kind_of_text(bench, 60);
  dm::bench::ready_to_draw();
  dm::bench::time_panel_frames(bench, [&] {
    draw_login_screen({{LoginDisplay::State::Ready}, &inputs, 12, "localhost:10003", 0, 0});
  });
}

void BM_ZeroWidthMuteReason(benchmark::State& bench) {
  SessionState state = new_session_state();
  dm::protocol::ModerationBoard board;
  board.mutes = {dm::protocol::MuteEntry{"Bob", std::nullopt, kind_of_text(bench, 44)}};
  set_muted_list(state.moderation, board);
  state.moderation.request = MuteRequest::Unmute;
  state.moderation.request_name = *player_name("Bob");
  open_mute_dialog(state.moderation);
  const ScreenLayout layout =
      layout_screen(state, screen_regions(1280, 720, SideTab::Inventory), PanelPlaces{}, {0, 0, 1280, 720});
  dm::bench::ready_to_draw();
  dm::bench::time_panel_frames(bench, [&] {
    draw_unmute_dialog(state, layout.block<PanelKind::UnmuteDialog>(), -1, -1);
  });
}

void BM_ZeroWidthChatName(benchmark::State& bench) {
  SessionState state = new_session_state();
  const std::string name = kind_of_text(bench, 12);
  push_log_line(state.log, LogLine{name + ": well met", name, LogLineKind::Chat});
  const ScreenRegions regions = screen_regions(1280, 720, SideTab::Inventory);
  dm::bench::ready_to_draw();
  dm::bench::time_panel_frames(bench, [&] { draw_log_panel(state, regions, false, {0, 0}); });
}

void BM_ZeroWidthTradePartner(benchmark::State& bench) { time_trade_window(bench, kind_of_text(bench, 12)); }

// Said by a player in view, from its arrival: the figures made from the
// session each frame, then the scene with its bubble.
void BM_ZeroWidthBubble(benchmark::State& bench) {
  const dm::game::AreaList map = dm::client::testing::sample_map(28, 16);
  SessionState state = testing_motion::session_with_world();
  const dm::game::PlayerId bo{2, 1};
  testing_motion::add_player(state, bo, Tile{13, 7, 0}, "Bo");
  apply_link_update(state, dm::protocol::Chat{dm::protocol::ChatLine{dm::protocol::ChatScope::Local, bo, "Bo",
                                                                     kind_of_text(bench, 12)}});
  SceneContents contents;
  contents.map = &map;
  const SceneView view = dm::client::testing::sample_view(28, 16, 48, {0, 0, 1280, 720});
  dm::bench::ready_to_draw();
  dm::bench::time_panel_frames(bench, [&] {
    collect_roamers(state, contents.people);
    compose_world_scene(contents, view);
  });
}

// Each frame takes a world update in which another player in view has
// changed their name (two names by turns), then draws the world view. The
// names are made before, as the session thread makes them when they arrive.
void BM_NameChanging(benchmark::State& bench) {
  constexpr Tile HERE{10, 10, 0};
  const std::string text = text_of(bench, 12);
  const std::array<dm::game::FigureName, 2> names{dm::game::FigureName(text), dm::game::FigureName(text + "s")};
  const dm::game::EmptyTileSource tiles;
  const SceneView view = testing_world::view_over(HERE);
  SessionState s = testing_frame::played_session(100);
  std::uint64_t tick = 101;
  const auto update = [&] {
    protocol::View v = testing_frame::view_at(tick, HERE);
    v.players.push_back(protocol::ViewPlayer{.id = {2, 1}, .name = names[tick % 2], .place = Tile{12, 10, 0}});
    ++tick;
    return protocol::ServerEvent{protocol::Box<protocol::WorldUpdate>(protocol::WorldUpdate{v, {}})};
  };
  const auto frame = [&](protocol::ServerEvent event) {
    apply_link_update(s, std::move(event));
    const WorldScene scene = world_scene(s, view, tiles, 2.0f);
    compose_world_scene(scene.contents, view);
  };
  dm::bench::ready_to_draw();
  frame(update());
  frame(update());
  std::size_t allocations = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    shapes::clear_shape_list(shapes::shape_list());
    protocol::ServerEvent event = update();
    bench.ResumeTiming();
    const std::size_t before = dm::bench::allocations_so_far();
    frame(std::move(event));
    allocations += dm::bench::allocations_so_far() - before;
    benchmark::DoNotOptimize(shapes::shape_list().vertices.data());
  }
  bench.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  (void)shapes::take_texture_requests();
}

BENCHMARK(BM_LoginReason)->Arg(0)->Arg(4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NameInView)->Arg(0)->Arg(4096)->Unit(benchmark::kMicrosecond);
// Also against a name of 1 KiB, which fills every line the window shows it in.
BENCHMARK(BM_TradePartner)->Arg(0)->Arg(1)->Arg(4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NameChanging)->Arg(0)->Arg(1)->Arg(4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DuelPartner)->Arg(0)->Arg(4096)->Unit(benchmark::kMicrosecond);
// Against a suggestion of 4 KiB, which fills the list as the long one does.
BENCHMARK(BM_BookSuggestion)->Arg(4)->Arg(4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TopBarPartner)->Args({0, 0})->Args({0, 4096})->Args({1, 0})->Args({1, 4096})->Args({2, 0})->Args({2, 4096})->Unit(benchmark::kMicrosecond);
// Each place with a short text and with 4 MiB of either character without width.
// Against 4 KiB of the same character: U+200B shows as "?" and fills the
// lines the place shows, U+00AD shows nothing.
#define ZERO_WIDTH_ARGS Args({1, 4})->Args({1, 4096})->Args({2, 4})->Args({2, 4096})->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_ZeroWidthLoginReason)->ZERO_WIDTH_ARGS;
BENCHMARK(BM_ZeroWidthMuteReason)->ZERO_WIDTH_ARGS;
BENCHMARK(BM_ZeroWidthChatName)->ZERO_WIDTH_ARGS;
BENCHMARK(BM_ZeroWidthTradePartner)->ZERO_WIDTH_ARGS;
BENCHMARK(BM_ZeroWidthBubble)->ZERO_WIDTH_ARGS;

// The game screen with the context menu open on a player of that name
// (the duel with them started, so the menu offers to attack them too), and
// the pointer over the menu.
void BM_MenuOnLongName(benchmark::State& bench) {
  constexpr dm::game::PlayerId NAMED{2, 7};
  constexpr Tile THERE{12, 12, 0};
  const std::string text = text_of(bench, 12);
  SessionState s = testing_frame::played_session(100);
  s.world->header.players.push_back(HeaderPlayer{.id = NAMED, .tile = THERE, .name = text});
  s.duel_window.emplace();
  s.duel_window->timer = true;
  s.duel_window->opponent = NAMED;
  s.duel_window->name = text;
  ScreenUi ui;
  GameScreenInputs in = testing_screen::inputs_for(s, ui, {400, 320});
  ui.context_menu = open_context_menu(s, in.regions, layout_screen(s, in.regions, ui.places, in.screen), in.screen,
                                      THERE, 400, 300);
  dm::bench::ready_to_draw();
  dm::bench::time_panel_frames(bench, [&] { draw_game_screen(s, in); });
}

// The game screen with the map open, the player's own name that long.
void BM_MapOwnName(benchmark::State& bench) {
  SessionState s = testing_frame::played_session(100);
  s.world->header.own_name = dm::game::FigureName(text_of(bench, 12));
  s.map_open = true;
  const ScreenUi ui;
  const GameScreenInputs in = testing_screen::inputs_for(s, ui, {-100, -100});
  dm::bench::ready_to_draw();
  dm::bench::time_panel_frames(bench, [&] { draw_game_screen(s, in); });
}

BENCHMARK(BM_MenuOnLongName)->Arg(0)->Arg(1)->Arg(4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapOwnName)->Arg(0)->Arg(4096)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // As the program does before its session thread makes names.
  measure_names_for_labels();
  dm::bench::FigureReporter reporter;
  if (!dm::bench::run_benchmarks(argc, argv, reporter)) return 1;
  dm::bench::print_ratio(reporter, "BM_LoginReason/4096", "BM_LoginReason/0",
                         "login frame with a 4 MiB session-end reason / with a short one");
  dm::bench::print_ratio(reporter, "BM_NameInView/4096", "BM_NameInView/0",
                         "world scene with a 4 MiB name in view / with a short one");
  dm::bench::print_ratio(reporter, "BM_TradePartner/4096", "BM_TradePartner/0",
                         "trade window with a 4 MiB partner name / with a short one");
  dm::bench::print_ratio(reporter, "BM_TradePartner/4096", "BM_TradePartner/1",
                         "trade window with a 4 MiB partner name / with one of 1 KiB that fills its lines");
  dm::bench::print_ratio(reporter, "BM_DuelPartner/4096", "BM_DuelPartner/0",
                         "duel window with a 4 MiB partner name / with a short one");
  dm::bench::print_ratio(reporter, "BM_BookSuggestion/4096", "BM_BookSuggestion/4",
                         "Town Book list with a 4 MiB suggestion / with one of 4 KiB that fills the list");
  dm::bench::print_ratio(reporter, "BM_TopBarPartner/0/4096", "BM_TopBarPartner/0/0",
                         "top bar's label with a 4 MiB trade partner name / with a short one");
  for (const char* place : {"BM_TopBarPartner", "BM_ZeroWidthLoginReason", "BM_ZeroWidthMuteReason",
                            "BM_ZeroWidthChatName", "BM_ZeroWidthTradePartner", "BM_ZeroWidthBubble"}) {
    for (const auto& [kind, character] : {std::pair{1, "U+00AD"}, std::pair{2, "U+200B"}}) {
      const std::string over = fmt::format("{}/{}/4096", place, kind);
      const std::string under = fmt::format("{}/{}/{}", place, kind, std::string_view(place) == "BM_TopBarPartner" ? 0 : 4);
      const std::string what = fmt::format("{} with 4 MiB of {} / with {}", place + 3, character,
                                           under.ends_with("/0") ? "a short name" : "4 KiB of it");
      dm::bench::print_ratio(reporter, over.c_str(), under.c_str(), what.c_str());
    }
  }
  dm::bench::print_ratio(reporter, "BM_NameChanging/4096", "BM_NameChanging/1",
                         "world view taking an update that changes a 4 MiB name / one of 1 KiB that fills the view");
  dm::bench::print_ratio(reporter, "BM_NameChanging/4096", "BM_NameChanging/0",
                         "world view taking an update that changes a 4 MiB name / that changes a short one");
  dm::bench::print_ratio(reporter, "BM_MenuOnLongName/4096", "BM_MenuOnLongName/0",
                         "game screen with the menu open on a player of a 4 MiB name / of a short one");
  dm::bench::print_ratio(reporter, "BM_MenuOnLongName/4096", "BM_MenuOnLongName/1",
                         "game screen with the menu open on a player of a 4 MiB name / of one of 1 KiB that fills its rows");
  dm::bench::print_ratio(reporter, "BM_MapOwnName/4096", "BM_MapOwnName/0",
                         "game screen with the map open and a 4 MiB own name / a short one");
  return 0;
}
