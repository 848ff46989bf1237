// A game frame over a full mirror (3 x 3 generated sectors with every kind of
// thing in them, 200 players, 300 monsters): the whole frame, and the session
// model's share of it alone (everything but laying out and drawing the
// screen); a warm frame of a busy town, whole and stage by stage; and a whole
// log-in against the scripted server on loopback: from starting the session
// to Playing with the world around the player loaded.
//
// Speed goal: a warm frame of the busy town (the input, the session model,
// the layout, the world scene, the panels and the list handed to the
// renderer, up to its upload) in at most 3 ms on one core, with 0 heap
// allocations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "client/screen/frame/side_panel.hpp"
#include "client/screen/frame/layout_screen.hpp"
#include "client/session/mirror/levels.hpp"
#include "client/session/mirror/mirror_fixture.hpp"
#include "client/screen/frame/game_frame.hpp"
#include "client/session/updates/world_update.hpp"
#include "client/shell/session_script.hpp"
#include "client/session/updates/world_fixture.hpp"
#include "client/screen/frame/town_fixture.hpp"
#include "client/art/glyphs.hpp"
#include "client/gallery/town.hpp"
#include "client/screen/market/market.hpp"
#include "client/screen/side/views.hpp"
#include "client/screen/world/world_overlays.hpp"
#include "client/session/mirror/mirror_tiles.hpp"
#include "common/counting_new.hpp"
#include "common/renderer_take.hpp"
#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"
#include "gpu/null_backend.hpp"
#include "gpu/plan.hpp"
#include "shapes/clip.hpp"
#include "shapes/references.hpp"
#include "shapes/textures.hpp"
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
  std::pair<base::Sender<protocol::InboxItem>, SessionInbox> inbox = base::make_channel<protocol::InboxItem>();
  std::pair<SessionRequests, base::Receiver<protocol::ClientMessage>> requests =
      base::make_channel<protocol::ClientMessage>();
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
    FrameRequests asked;
    const FrameGeometry g =
        advance_game_frame(f.inbox.second, asked, f.s, f.options, f.script(), {}, f.pointer, 1.0f / 60);
    const std::clock_t t1 = std::clock();
    const auto w1 = Wall::now();
    const std::size_t between = dm::bench::allocations_so_far();
    const ScreenLayout layout = layout_screen(f.s, g.regions, f.ui.places, g.screen);
    const std::size_t again = dm::bench::allocations_so_far();
    const auto w2 = Wall::now();
    const std::clock_t t2 = std::clock();
    const std::optional<game::Tile> tile = handle_game_frame_input(f.requests.first, std::move(asked), f.s, f.ui,
                                                                   f.options, f.script(), g, layout, f.pointer);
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

// ---- the busy town ----

using namespace dm::client::testing_town;

// The busy town with everything a frame of the program has around it: the
// frame context, the list as the program's frame begins it, and the
// renderer's part short of a device (the texture requests, the kept meshes,
// the pass plan and the upload into memory standing for the mapped buffers).
struct TownFrame {
  SessionState s = busy_town_session();
  std::pair<base::Sender<protocol::InboxItem>, SessionInbox> inbox = base::make_channel<protocol::InboxItem>();
  std::pair<SessionRequests, base::Receiver<protocol::ClientMessage>> requests =
      base::make_channel<protocol::ClientMessage>();
  ScreenUi ui;
  AttackPointer attack;
  bool said = false, right = false, drag = false;
  const FrameOptions options;
  // Over the world view, left of the market window.
  const PointerInput pointer{150, 300};
  std::unique_ptr<gpu::Renderer> renderer = gpu::create_null_renderer(1280, 720);
  dm::bench::UploadBuffer upload;
  double now = 0, display_tick = 0;
  std::size_t vertices_drawn = 0, vertices_referred = 0;  // in all, and of stored meshes

  TownFrame() {
    begin();
    now = s.now;
    display_tick = s.display_tick;
    for (int i = 0; i < 5; ++i) {
      begin();
      run_game_frame(inbox.second, requests.first, s, ui, options, script(), {}, pointer, 1.0f / 60);
      hand_over();
      rewind();
    }
  }
  FrameScript script() { return FrameScript{attack, said, right, drag}; }

  // The frame context and the list, as the program's frame sets them.
  void begin() { begin_town_frame(shapes::Point{pointer.x, pointer.y}); }
  // The list taken as the renderer takes it (its stored meshes kept by the
  // null back end, its own vertices uploaded), then given back.
  void hand_over() {
    shapes::ShapeList list = shapes::take_shape_list();
    dm::bench::take_into(*renderer, list, upload);
    const shapes::ResolvedCounts counts = shapes::resolved_counts(list);
    vertices_drawn = counts.vertices;
    vertices_referred = list.referenced_vertices;
    shapes::recycle_shape_list(std::move(list));
  }
  // Back to the same moment between the two ticks, so that every frame finds
  // the walkers mid-step and the blows showing.
  void rewind() {
    s.now = now;
    s.display_tick = display_tick;
  }
};

double thread_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_BusyTownFrame(benchmark::State& bench) {
  TownFrame f;
  std::size_t allocations = 0;
  for (auto _ : bench) {
    const std::size_t before = dm::bench::allocations_so_far();
    f.begin();
    run_game_frame(f.inbox.second, f.requests.first, f.s, f.ui, f.options, f.script(), {}, f.pointer, 1.0f / 60);
    f.hand_over();
    allocations += dm::bench::allocations_so_far() - before;
    bench.PauseTiming();
    f.rewind();
    bench.ResumeTiming();
  }
  bench.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  bench.counters["vertices"] = static_cast<double>(f.vertices_drawn);
  bench.counters["referred"] = static_cast<double>(f.vertices_referred);
}
BENCHMARK(BM_BusyTownFrame)->Unit(benchmark::kMicrosecond);

// The same frame stage by stage: the time is the frame's processor time on
// its own thread; the counters give each stage's mean processor time and
// allocations a frame. The drawing's two shares are measured apart in the
// benchmarks after this one.
void BM_BusyTownFrameStages(benchmark::State& bench) {
  TownFrame f;
  constexpr std::size_t STAGES = 6;
  constexpr std::array<const char*, STAGES> NAMES = {"begin", "model", "layout", "input", "draw", "hand"};
  std::array<double, STAGES> seconds{};
  std::array<std::size_t, STAGES> allocations{};
  for (auto _ : bench) {
    std::array<double, STAGES + 1> t{};
    std::array<std::size_t, STAGES + 1> a{};
    const auto mark = [&](std::size_t k) {
      t[k] = thread_seconds();
      a[k] = dm::bench::allocations_so_far();
    };
    mark(0);
    f.begin();
    mark(1);
    FrameRequests asked;
    const FrameGeometry g =
        advance_game_frame(f.inbox.second, asked, f.s, f.options, f.script(), {}, f.pointer, 1.0f / 60);
    mark(2);
    const ScreenLayout layout = layout_screen(f.s, g.regions, f.ui.places, g.screen);
    mark(3);
    const std::optional<game::Tile> tile = handle_game_frame_input(f.requests.first, std::move(asked), f.s, f.ui,
                                                                   f.options, f.script(), g, layout, f.pointer);
    mark(4);
    draw_game_frame(f.s, f.ui, f.options, g, tile);
    mark(5);
    f.hand_over();
    mark(6);
    bench.SetIterationTime(t[STAGES] - t[0]);
    for (std::size_t k = 0; k < STAGES; ++k) {
      seconds[k] += t[k + 1] - t[k];
      allocations[k] += a[k + 1] - a[k];
    }
    f.rewind();
  }
  const auto mean = [](double total) { return benchmark::Counter(total, benchmark::Counter::kAvgIterations); };
  std::size_t all = 0;
  for (std::size_t k = 0; k < STAGES; ++k) {
    bench.counters[std::string(NAMES[k]) + "_us"] = mean(seconds[k] * 1e6);
    bench.counters[std::string(NAMES[k]) + "_allocs"] = mean(static_cast<double>(allocations[k]));
    all += allocations[k];
  }
  bench.counters["allocs"] = mean(static_cast<double>(all));
}
BENCHMARK(BM_BusyTownFrameStages)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The drawing's shares over the town's frame: the world scene with its
// overlays, and the two panels open, each into a fresh list as the frame
// begins it.
template <class Draw>
void run_town_share(benchmark::State& bench, Draw draw) {
  TownFrame f;
  std::size_t allocations = 0;
  for (auto _ : bench) {
    f.begin();
    const std::size_t before = dm::bench::allocations_so_far();
    draw(f);
    allocations += dm::bench::allocations_so_far() - before;
    benchmark::DoNotOptimize(shapes::shape_list().vertices.data());
  }
  bench.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  bench.counters["vertices"] = static_cast<double>(shapes::shape_list().vertices.size());
}

FrameGeometry town_geometry(TownFrame& f) {
  FrameRequests asked;
  FrameGeometry g =
      advance_game_frame(f.inbox.second, asked, f.s, f.options, f.script(), {}, f.pointer, 1.0f / 60);
  f.rewind();
  return g;
}

void BM_BusyTownWorldScene(benchmark::State& bench) {
  std::optional<FrameGeometry> g;
  run_town_share(bench, [&](TownFrame& f) {
    if (!g) g = town_geometry(f);
    draw_world_overlays(f.s, g->scene, g->heads_up, 12.5f);
  });
  // What the scene holds, to see that the town is as busy as it claims.
  TownFrame f;
  const FrameGeometry g2 = town_geometry(f);
  const MirrorTileSource tiles(*f.s.world);
  const WorldScene scene = world_scene(f.s, g2.scene, tiles, 12.5f);
  const SceneContents& c = scene.contents;
  bench.counters["people"] = static_cast<double>(c.people.size());
  bench.counters["creatures"] = static_cast<double>(c.lists.creatures.size());
  bench.counters["hits"] = static_cast<double>(c.lists.hit_numbers.size());
  bench.counters["bars"] = static_cast<double>(c.lists.health_bars.size());
  bench.counters["items"] = static_cast<double>(c.ground_items.size());
  bench.counters["decor"] = static_cast<double>(c.decor.size());
}
BENCHMARK(BM_BusyTownWorldScene)->Unit(benchmark::kMicrosecond);

void BM_BusyTownSidePanel(benchmark::State& bench) {
  std::optional<FrameGeometry> g;
  run_town_share(bench, [&](TownFrame& f) {
    if (!g) g = town_geometry(f);
    SidePanelLook look;
    look.tooltips = true;
    look.pointer = shapes::Point{f.pointer.x, f.pointer.y};
    draw_side_panel(g->regions, f.s, look);
  });
}
BENCHMARK(BM_BusyTownSidePanel)->Unit(benchmark::kMicrosecond);

void BM_BusyTownMarket(benchmark::State& bench) {
  std::optional<FrameGeometry> g;
  std::optional<ScreenLayout> layout;
  run_town_share(bench, [&](TownFrame& f) {
    if (!g) {
      g = town_geometry(f);
      layout = layout_screen(f.s, g->regions, f.ui.places, g->screen);
      if (!layout->block<PanelKind::Market>()) throw std::runtime_error("the market window is not open");
    }
    const MarketLayout& market = *layout->block<PanelKind::Market>();
    draw_market(market.frame, market.page, f.s, g->wall_clock, f.pointer.x, f.pointer.y);
  });
}
BENCHMARK(BM_BusyTownMarket)->Unit(benchmark::kMicrosecond);

void BM_ConnectToPlaying(benchmark::State& bench) {
  test::ServerScript script;
  script.session = {test::step::Receive{2}, test::step::Send{testing_session::game_start()}, test::step::AwaitEnd{}};
  const test::TestCertificate cert = test::make_test_certificate("localhost");
  test::TestServer server(script, cert);
  test::TempDir dir;
  const net::ServerSettings settings{server.address(), "localhost", dir.write("cert.der", cert.der)};
  for (auto _ : bench) {
    auto [request_sender, request_receiver] = base::make_channel<protocol::ClientMessage>();
    auto [inbox_sender, inbox] = base::make_channel<protocol::InboxItem>();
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
