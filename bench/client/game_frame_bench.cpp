// A game frame over a full mirror (3 x 3 generated sectors with every kind of
// thing in them, 200 players, 300 monsters): the whole frame, and the session
// model's share of it alone (everything but laying out and drawing the
// screen); and a whole log-in against the scripted server on loopback: from
// starting the session to Playing with the world around the player loaded.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "client/screen/frame/layout_screen.hpp"
#include "client/session/mirror/levels.hpp"
#include "client/session/mirror/mirror_fixture.hpp"
#include "client/screen/frame/game_frame.hpp"
#include "client/session/updates/world_update.hpp"
#include "client/shell/session_script.hpp"
#include "client/session/updates/world_fixture.hpp"
#include "common/counting_new.hpp"
#include "server/client.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "support/test_server.hpp"

namespace {

using namespace dm;
using namespace dm::client;
using namespace dm::client::testing_world;

WorldHeader busy_header(std::uint64_t tick) {
  WorldHeader h = header_at(tick, {96, 96, 0});
  for (std::uint32_t i = 1; i < 200; ++i)
    h.players.push_back(player(game::PlayerId{i + 1, 1}, {static_cast<std::uint16_t>(60 + i % 40),
                                                           static_cast<std::uint16_t>(60 + i / 40), 0}));
  for (std::uint32_t i = 0; i < 300; ++i)
    h.monsters.push_back(monster(1000 + i, i % 3 == 0 ? SERPENT : COW,
                                 {static_cast<std::uint16_t>(110 + i % 30), static_cast<std::uint16_t>(70 + i / 30 * 2), 0},
                                 5));
  return h;
}

// The grass session with its sectors replaced by generated full ones.
SessionState full_session() {
  SessionState s = grass_session();
  for (std::uint16_t sy = 0; sy < 3; ++sy)
    for (std::uint16_t sx = 0; sx < 3; ++sx) {
      const SectorKey key{0, sx, sy};
      forget_sector(*s.world, key);
      if (!apply_sector(*s.world, testing_mirror::full_sector(1 + sy * 3u + sx, key)))
        throw std::runtime_error("the benchmark's sector is refused");
    }
  apply_world_update(s, busy_header(1000), {});
  return s;
}

struct FrameFixture {
  SessionState s = full_session();
  std::pair<net::Sender<protocol::InboxItem>, SessionInbox> inbox = net::make_channel<protocol::InboxItem>();
  std::pair<SessionRequests, net::Receiver<protocol::ClientMessage>> requests =
      net::make_channel<protocol::ClientMessage>();
  ScreenUi ui;
  AttackPointer attack;
  bool said = false, right = false, drag = false;
  const FrameOptions options;
  const PointerInput pointer{640, 360};

  FrameFixture() {
    shapes::set_screen_size(1280, 720);
    shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  }
  FrameScript script() { return FrameScript{attack, said, right, drag}; }

  // The first frames record the art caches and grow the per-frame lists; a
  // frame of a running game finds them made.
  void warm_up() {
    for (int i = 0; i < 5; ++i) {
      run_game_frame(inbox.second, requests.first, s, ui, options, script(), {}, pointer, 1.0f / 60);
      shapes::recycle_shape_list(shapes::take_shape_list());
    }
  }
};

// The renderer takes each frame's shapes; left in place they would pile up
// from frame to frame.
void hand_shapes_back(benchmark::State& bench) {
  bench.PauseTiming();
  shapes::recycle_shape_list(shapes::take_shape_list());
  bench.ResumeTiming();
}

void BM_GameFrame(benchmark::State& bench) {
  FrameFixture f;
  f.warm_up();
  for (auto _ : bench) {
    run_game_frame(f.inbox.second, f.requests.first, f.s, f.ui, f.options, f.script(), {}, f.pointer, 1.0f / 60);
    benchmark::DoNotOptimize(f.s.display_tick);
    hand_shapes_back(bench);
  }
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

// The same frames stage by stage. The time is the processor time of the
// model's stages only (others compile on this machine beside it); the
// counters give each stage's mean processor time, the model's wall time and
// the model's allocations a frame.
void BM_GameFrameSessionModel(benchmark::State& bench) {
  using Wall = std::chrono::steady_clock;
  const auto seconds = [](std::clock_t a, std::clock_t b) { return static_cast<double>(b - a) / CLOCKS_PER_SEC; };
  FrameFixture f;
  f.warm_up();
  double model = 0.0, model_wall = 0.0, layout_time = 0.0, drawing = 0.0;
  std::size_t allocations = 0;
  for (auto _ : bench) {
    const std::size_t before = dm::bench::allocations_so_far();
    const auto w0 = Wall::now();
    const std::clock_t t0 = std::clock();
    const FrameGeometry g =
        advance_game_frame(f.inbox.second, f.requests.first, f.s, f.options, f.script(), {}, f.pointer, 1.0f / 60);
    const std::clock_t t1 = std::clock();
    const auto w1 = Wall::now();
    const std::size_t between = dm::bench::allocations_so_far();
    const ScreenLayout layout = layout_screen(f.s, g.regions, f.ui.places, g.screen);
    const std::size_t again = dm::bench::allocations_so_far();
    const auto w2 = Wall::now();
    const std::clock_t t2 = std::clock();
    const std::optional<game::Tile> tile =
        handle_game_frame_input(f.requests.first, f.s, f.ui, f.options, f.script(), g, layout, f.pointer);
    const std::clock_t t3 = std::clock();
    const auto w3 = Wall::now();
    allocations += (between - before) + (dm::bench::allocations_so_far() - again);
    draw_game_frame(f.s, f.ui, f.options, g, tile);
    const std::clock_t t4 = std::clock();
    const double own = seconds(t0, t1) + seconds(t2, t3);
    bench.SetIterationTime(own);
    model += own;
    model_wall += std::chrono::duration<double>((w1 - w0) + (w3 - w2)).count();
    layout_time += seconds(t1, t2);
    drawing += seconds(t3, t4);
    benchmark::DoNotOptimize(f.s.display_tick);
    hand_shapes_back(bench);
  }
  const auto mean = [](double total) { return benchmark::Counter(total, benchmark::Counter::kAvgIterations); };
  bench.counters["model_us"] = mean(model * 1e6);
  bench.counters["model_wall_us"] = mean(model_wall * 1e6);
  bench.counters["layout_us"] = mean(layout_time * 1e6);
  bench.counters["draw_us"] = mean(drawing * 1e6);
  bench.counters["model_allocs"] = mean(static_cast<double>(allocations));
}
BENCHMARK(BM_GameFrameSessionModel)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_ConnectToPlaying(benchmark::State& bench) {
  test::ServerScript script;
  script.session = {test::step::Receive{2}, test::step::Send{testing_session::game_start()}, test::step::AwaitEnd{}};
  const test::TestCertificate cert = test::make_test_certificate("localhost");
  test::TestServer server(script, cert);
  test::TempDir dir;
  const net::ServerSettings settings{server.address(), "localhost", dir.write("cert.der", cert.der)};
  for (auto _ : bench) {
    auto [request_sender, request_receiver] = net::make_channel<protocol::ClientMessage>();
    auto [inbox_sender, inbox] = net::make_channel<protocol::InboxItem>();
    std::thread thread(net::run_session_thread, settings, "Ann", "secret12", std::move(request_receiver),
                       std::move(inbox_sender), net::SESSION_CONNECT_LIMIT);
    SessionState s = new_session_state();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(std::holds_alternative<session_phase::Playing>(s.phase) && s.world &&
             sectors_loaded_around_player(*s.world)) &&
           std::chrono::steady_clock::now() < limit) {
      for (protocol::InboxItem& item : drain_session_inbox(inbox)) apply_inbox_item(s, std::move(item));
      std::this_thread::yield();
    }
    if (!s.world) bench.SkipWithError("the session never reached the game");
    { auto closing = std::move(request_sender); }
    thread.join();
  }
}
BENCHMARK(BM_ConnectToPlaying)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
