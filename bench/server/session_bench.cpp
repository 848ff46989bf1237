// Session figures on loopback against the scripted test server: the time
// from starting a session to its first update, and the rate at which server
// frames pass the reader and the link copies.
#include <benchmark/benchmark.h>

#include <thread>

#include "protocol/wire/codec.hpp"
#include "protocol/wire/frame.hpp"
#include "server/client.hpp"
#include "server/reader.hpp"
#include "support/session_run.hpp"
#include "support/test_server.hpp"

namespace dm::net {
namespace {

using namespace std::chrono_literals;
using test::Bytes;
namespace step = test::step;

// A sector's bytes: the bulk of what a server sends.
Bytes sector_message(std::size_t size) {
  Bytes out{0x00, 0x02};
  Bytes body(size);
  // Filler kept to its low 8 bits: i = 2 gives 262, stored as 6. As 131 is odd, each run of 256
  // bytes holds every value once.
  for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<std::uint8_t>(i * 131);
  protocol::write_byte_list(out, body);
  return out;
}

// A short message, sent as the first update that tells the benchmarks a session is up.
Bytes place_in_line(std::uint32_t place) {
  Bytes out{0x00, 0x05};
  protocol::write_varint(out, place);
  return out;
}

struct Session : test::SessionRun {
  explicit Session(ServerSettings settings) : test::SessionRun(std::move(settings), "bench", "pw") {}

  // Counts updates until the end; false when the session ended first.
  bool take_updates(std::size_t count) {
    std::size_t got = 0;
    // A server that goes quiet makes this return false after 60 seconds instead of hanging the
    // program.
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (got < count && std::chrono::steady_clock::now() < until) {
      auto items = inbox->drain();
      for (auto& item : items) {
        // Anything but an update is taken as the end, whatever was counted before it.
        if (!std::holds_alternative<protocol::InboxItem::Update>(item.value)) return false;
        ++got;
      }
      // Yields only when the inbox was empty, and never sleeps, so no fixed delay enters the
      // figures.
      if (items.empty()) std::this_thread::yield();
    }
    // One drain may bring more than was asked for, and that is false too: the script must not let
    // further updates arrive together with the last one wanted.
    return got == count;
  }
};

void BM_ConnectToFirstUpdate(benchmark::State& state) {
  const auto cert = test::make_test_certificate("localhost");
  test::TempDir dir;
  const auto cert_path = dir.write("cert.der", cert.der);
  test::ServerScript script;
  script.session.push_back(step::Receive{2});
  script.session.push_back(step::Send{{*protocol::write_frame(place_in_line(1))}});
  script.session.push_back(step::AwaitEnd{});
  test::TestServer server(script, cert);
  std::optional<Session> session;
  for (auto _ : state) {
    // The previous session's orderly close is not part of the figure.
    state.PauseTiming();
    // Without this, emplace would destroy the old session itself, inside the timed part.
    session.reset();
    state.ResumeTiming();
    session.emplace(ServerSettings{server.address(), "localhost", cert_path});
    if (!session->take_updates(1)) state.SkipWithError("no first update");
  }
  session.reset();
}
// Wall time, because waiting for the server is part of what is measured.
BENCHMARK(BM_ConnectToFirstUpdate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RelaySectorsOverLoopback(benchmark::State& state) {
  const auto cert = test::make_test_certificate("localhost");
  test::TempDir dir;
  const auto cert_path = dir.write("cert.der", cert.der);
  // Must be a multiple of 100, as the script sends bursts of 100: 2000 makes 20 sends. A remainder
  // would never be sent, and take_updates would wait for it until its deadline.
  const std::size_t frames = 2000;
  const auto one = *protocol::write_frame(sector_message(static_cast<std::size_t>(state.range(0))));
  Bytes burst;
  for (std::size_t i = 0; i < 100; ++i) burst.insert(burst.end(), one.begin(), one.end());
  test::ServerScript script;
  // A first update, a pause while the timer starts, then the bulk.
  script.session.push_back(step::Receive{2});
  script.session.push_back(step::Send{{*protocol::write_frame(place_in_line(1))}});
  // Also keeps the bulk out of the drain that fetches the first update; take_updates(1) fails if
  // it gets more than one.
  script.session.push_back(step::Pause{50ms});
  for (std::size_t i = 0; i < frames / 100; ++i) script.session.push_back(step::Send{{burst}});
  script.session.push_back(step::AwaitEnd{});
  test::TestServer server(script, cert);
  std::int64_t bytes = 0;
  std::optional<Session> session;
  for (auto _ : state) {
    state.PauseTiming();
    session.reset();
    // Connecting and the first update happen while the timer is paused, so only the bulk is timed.
    session.emplace(ServerSettings{server.address(), "localhost", cert_path});
    if (!session->take_updates(1)) state.SkipWithError("no first update");
    state.ResumeTiming();
    if (!session->take_updates(frames)) state.SkipWithError("the relay stopped");
    // Whole frames are counted, framing included, so the rate is slightly above that of the
    // messages alone.
    bytes += static_cast<std::int64_t>(frames * one.size());
  }
  session.reset();
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_RelaySectorsOverLoopback)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond)->UseRealTime();

// No server here: whole frames are fed straight to the link reader, so the figure is decoding
// alone.
void BM_ReaderDecodesBufferedFrames(benchmark::State& state) {
  const auto one = *protocol::write_frame(sector_message(static_cast<std::size_t>(state.range(0))));
  Bytes block;
  // About 256 KiB of whole frames, and at least one if a frame is larger than that. Frames a
  // little over 16,000 bytes go 16 to a block.
  const std::size_t per_block = std::max<std::size_t>(1, 256 * 1024 / one.size());
  for (std::size_t i = 0; i < per_block; ++i) block.insert(block.end(), one.begin(), one.end());
  SessionReader reader(nullptr, 0);
  std::int64_t bytes = 0;
  for (auto _ : state) {
    protocol::feed_link_reader(reader.link, block);
    // Takes out exactly as many frames as were fed, so nothing piles up in the reader from one
    // iteration to the next.
    for (std::size_t i = 0; i < per_block; ++i) {
      auto outcome = take_buffered_update(reader);
      if (!outcome || !std::holds_alternative<protocol::ServerEvent>(*outcome)) {
        state.SkipWithError("a frame did not decode");
        return;
      }
      benchmark::DoNotOptimize(*outcome);
    }
    bytes += static_cast<std::int64_t>(block.size());
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReaderDecodesBufferedFrames)->Arg(64)->Arg(1000)->Arg(16000);

}  // namespace
}  // namespace dm::net
