/*
 * Polls the server for its player count on a detached thread and passes each count through a
 * channel. The thread runs one coroutine on its own runtime; that coroutine connects when it has
 * no connection, asks, reports and pauses. A connection is kept between polls until an ask fails.
 * The stop flag, shared with the StatusPoll holder, or a lost receiver ends the loop.
 */
#include "server/status_client.hpp"

#include <string_view>
#include <system_error>

#include "server/connect.hpp"
#include "server/thread_start.hpp"

namespace dm::net {

namespace {

LinkError cut_answer() { return LinkError{LinkError::Kind::StatusCut}; }

}  // namespace

// The question leaves on one stream and the answer is taken from another. The deadline is a point
// in time shared by every step, so it bounds the whole exchange, not each wait.
asio::awaitable<std::expected<std::uint32_t, quic::Waited>> ask_status(quic::Connection& connection,
                                                                      quic::Deadline deadline) {
  using Result = std::expected<std::uint32_t, quic::Waited>;
  auto out = co_await quic::open_uni(connection, deadline);
  if (!out) co_return std::unexpected(out.error());
  const auto* preamble = reinterpret_cast<const std::uint8_t*>(STATUS_PREAMBLE.data());
  auto sent = co_await quic::write_all(connection, *out, {preamble, STATUS_PREAMBLE.size()}, true, deadline);
  if (!sent) co_return std::unexpected(sent.error());
  auto in = co_await quic::accept_stream(connection, true, deadline);
  if (!in) co_return std::unexpected(in.error());
  std::vector<std::uint8_t> answer;
  // One byte above the limit, so a single read can already show that an answer is too long.
  std::array<std::uint8_t, MAX_STATUS_ANSWER + 1> chunk{};
  for (;;) {
    auto got = co_await quic::read_some(connection, *in, chunk, deadline);
    if (!got) {
      // An empty error is the deadline and is passed on as it is; a real one becomes StatusCut.
      if (!got.error()) co_return std::unexpected(got.error());
      co_return Result(std::unexpected(quic::Waited{cut_answer()}));
    }
    if (got->end) break;
    answer.insert(answer.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got->size));
    // Checked after each read, so the bytes held stay bounded: 60 and then 10 more make 70, over
    // 64, and the answer is refused.
    if (answer.size() > MAX_STATUS_ANSWER)
      co_return Result(std::unexpected(quic::Waited{cut_answer()}));
  }
  auto count = decode_status_answer(answer);
  if (!count) co_return Result(std::unexpected(quic::Waited{count.error()}));
  co_return *count;
}

asio::awaitable<void> run_status_client(base::Sender<StatusReport>& reports, const ServerSettings& server,
                                        const std::atomic<bool>& stop, StatusPace pace, StatusLimits limits) {
  auto executor = co_await asio::this_coro::executor;
  std::shared_ptr<quic::Connection> connection;
  asio::steady_timer sleep(executor);
  bool running = true;
  while (running && !stop.load()) {
    if (!connection) {
      auto certificate = load_server_certificate(server.certificate);
      // A certificate error is carried over into address, so no name is resolved without a
      // certificate.
      auto address = certificate ? resolve_server_address(server.address)
                                 : std::expected<asio::ip::udp::endpoint, SetupError>(std::unexpected(certificate.error()));
      if (certificate && address) {
        auto made = co_await connect_server(std::move(*certificate), *address, server.server_name,
                                            quic::Clock::now() + limits.connect);
        if (made) connection = std::move(*made);
      }
    }
    if (connection) {
      auto count = co_await ask_status(*connection, quic::Clock::now() + limits.ask);
      if (count) {
        // A failed send means that nobody listens any more; the break still leads to the close
        // below.
        if (!reports.send(StatusReport{*count})) break;
      } else {
        // A failed or slow ask drops the connection; the next poll connects afresh.
        connection.reset();
      }
    }
    // By default 120 steps of 250 ms make 30 seconds, yet a stop is noticed within about one step
    // of the pause. A failed connect pauses just as long before the next try.
    for (std::uint32_t i = 0; i < pace.steps; ++i) {
      if (stop.load()) {
        running = false;
        break;
      }
      sleep.expires_after(pace.step);
      std::error_code ec;
      co_await sleep.async_wait(asio::redirect_error(asio::use_awaitable, ec));
    }
  }
  if (connection) co_await quic::close_and_wait(*connection, 0, "");
}

void run_status_thread(base::Sender<StatusReport> reports, ServerSettings server,
                       std::shared_ptr<std::atomic<bool>> stop, StatusPace pace, StatusLimits limits) {
  try {
    asio::io_context runtime(1);
    // The coroutine holds references to this function's parameters, which stay alive because run()
    // returns only when its work is done. The empty handler drops an exception that escapes the
    // coroutine.
    asio::co_spawn(runtime, run_status_client(reports, server, *stop, pace, limits), [](std::exception_ptr) {});
    runtime.run();
  } catch (const std::exception&) {
    // No runtime, or it failed: the status poll just reports nothing.
  }
}

StatusPoll start_status_thread(ServerSettings server, StatusPace pace, StatusLimits limits) {
  auto [sender, receiver] = base::make_channel<StatusReport>();
  auto stop = std::make_shared<std::atomic<bool>>(false);
  // The thread gets its own copy of the stop pointer, so the flag outlives whichever side ends
  // first.
  start_detached_thread("the server's status", run_status_thread, std::move(sender), std::move(server), stop, pace,
                        limits);
  return StatusPoll{std::move(receiver), std::move(stop)};
}

}  // namespace dm::net
