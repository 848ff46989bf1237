// The session model's part of a game frame over a busy mirror (200 players,
// 300 monsters), and a whole log-in against the scripted server on
// loopback: from starting the session to Playing with the world around the
// player loaded.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "client/mirror/levels.hpp"
#include "client/session/frame/game_frame.hpp"
#include "client/session/updates/world_update.hpp"
#include "client/shell/session_script.hpp"
#include "client/session/updates/world_fixture.hpp"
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

void BM_GameFrame(benchmark::State& bench) {
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  SessionState s = grass_session();
  apply_world_update(s, busy_header(1000), {});
  auto [inbox_sender, inbox] = net::make_channel<protocol::InboxItem>();
  auto [requests, request_receiver] = net::make_channel<protocol::ClientMessage>();
  ScreenUi ui;
  AttackPointer attack;
  bool said = false, right = false, drag = false;
  const FrameOptions options;
  const PointerInput pointer{640, 360};
  for (auto _ : bench) {
    run_game_frame(inbox, requests, s, ui, options, FrameScript{attack, said, right, drag}, {}, pointer, 1.0f / 60);
    benchmark::DoNotOptimize(s.display_tick);
    // The renderer takes each frame's shapes; left in place they would pile
    // up from frame to frame.
    bench.PauseTiming();
    shapes::recycle_shape_list(shapes::take_shape_list());
    bench.ResumeTiming();
  }
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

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
