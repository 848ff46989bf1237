/*
 * Runs a protocol core against a UDP socket and a steady-clock timer on an asio executor.
 * Datagrams reach the core through feed, and settle carries its output back: packets to the
 * socket, a wake-up to waiting coroutines and a new timer deadline. feed alone sends nothing, so a
 * flush must follow it. Handlers and the client's receive loop hold weak references, so pending
 * work does not keep a connection alive. The waiting coroutines check a condition, wait on the
 * Signal and check again until success, error or deadline; they rely on a single thread, as a
 * notification is not remembered.
 */
#include "server/quic/driver.hpp"

#include <fmt/format.h>

#include <cstring>
#include <iterator>
#include <utility>

namespace dm::net::quic {

namespace {

using udp = asio::ip::udp;

// Limits how many datagrams are read per wake-up, so that the flush and other work on the executor
// get their turn under heavy traffic.
constexpr std::size_t DATAGRAM_BATCH = 64;

std::string endpoint_text(const udp::endpoint& e) {
  if (e.address().is_v6()) return fmt::format("[{}]:{}", e.address().to_string(), e.port());
  return fmt::format("{}:{}", e.address().to_string(), e.port());
}

asio::awaitable<void> client_receive_loop(std::shared_ptr<udp::socket> socket, std::weak_ptr<Connection> weak) {
  // Larger than any UDP payload, so receive_from never cuts a datagram short.
  std::vector<std::uint8_t> buf(65'536);
  for (;;) {
    std::error_code ec;
    co_await socket->async_wait(udp::socket::wait_read, asio::redirect_error(asio::use_awaitable, ec));
    if (ec) co_return;
    // The strong reference lasts for one round only. During the wait above the connection can be
    // destroyed, which closes the socket and ends this loop.
    auto c = weak.lock();
    if (!c || c->idle()) co_return;
    for (std::size_t i = 0; i < DATAGRAM_BATCH; ++i) {
      udp::endpoint from;
      const std::size_t n = socket->receive_from(asio::buffer(buf), from, 0, ec);
      if (ec) break;
      // The socket is not connected and takes datagrams from any address; only the remote's are
      // fed to the core.
      if (from != c->remote()) continue;
      c->feed({buf.data(), n});
    }
    c->flush();
  }
}

}  // namespace

// The core's deadline comes back through arm_timer as a time point of this same clock, so both
// conversions must keep using Clock.
Timestamp now() { return std::chrono::duration_cast<Timestamp>(Clock::now().time_since_epoch()); }

SocketAddress socket_address(const udp::endpoint& endpoint) {
  SocketAddress out;
  out.size = std::min<std::size_t>(endpoint.size(), out.bytes.size());
  std::memcpy(out.bytes.data(), endpoint.data(), out.size);
  return out;
}

// ---------------- Signal ----------------

// Named, not anonymous: the waiting coroutine's frame holds one.
namespace signal_detail {

// Takes the timer off the waiters' list however the wait ends.
struct Registration {
  std::shared_ptr<std::vector<asio::steady_timer*>> list;
  asio::steady_timer* timer;
  ~Registration() { std::erase(*list, timer); }
};

}  // namespace signal_detail

// Each wait is a timer of its own set to the deadline; notify cancels it, and the resulting
// operation_aborted tells a wake-up from an expiry. A notification sent while nobody waits is
// lost, so callers check their condition right before waiting, with no suspension in between.
asio::awaitable<bool> Signal::wait(Deadline deadline) {
  asio::steady_timer timer(executor_);
  timer.expires_at(deadline);
  // Declared after the timer, so it is destroyed first and the list never keeps a pointer to a
  // dead timer.
  signal_detail::Registration registration{waiters_, &timer};
  waiters_->push_back(&timer);
  std::error_code ec;
  co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, ec));
  co_return ec == asio::error::operation_aborted;
}

// cancel only queues the waiters' handlers, so no coroutine resumes and changes the list during
// this loop.
void Signal::notify() {
  for (auto* t : *waiters_) t->cancel();
}

// ---------------- Connection ----------------

Connection::Connection(asio::any_io_executor executor, std::shared_ptr<udp::socket> socket,
                       const udp::endpoint& remote, std::unique_ptr<Core> core, bool owns_socket)
    : executor_(executor),
      socket_(std::move(socket)),
      remote_(remote),
      core_(std::move(core)),
      owns_socket_(owns_socket),
      timer_(executor),
      signal_(executor) {}

std::shared_ptr<Connection> Connection::drive(asio::any_io_executor executor, std::shared_ptr<udp::socket> socket,
                                              const udp::endpoint& remote, std::unique_ptr<Core> core,
                                              bool owns_socket) {
  return std::shared_ptr<Connection>(
      new Connection(std::move(executor), std::move(socket), remote, std::move(core), owns_socket));
}

// The receive loop shares ownership of the socket, so dropping the pointer would not close it; the
// explicit close ends the loop's pending wait. A connection that doesn't own its socket leaves it
// open.
Connection::~Connection() {
  if (owns_socket_ && socket_) {
    std::error_code ec;
    socket_->close(ec);
  }
}

std::expected<std::optional<std::int64_t>, LinkError> Connection::try_open_bidi() { return core_->try_open_bidi(); }

std::expected<std::optional<std::int64_t>, LinkError> Connection::try_open_uni() { return core_->try_open_uni(); }

std::optional<std::int64_t> Connection::take_peer_stream(bool unidirectional) {
  return core_->take_peer_stream(unidirectional);
}

std::expected<ReadResult, LinkError> Connection::try_read(std::int64_t stream, std::span<std::uint8_t> into) {
  auto r = core_->try_read(stream, into);
  // What was taken opens the peer's flow-control window again.
  if (r && r->size > 0) schedule_flush();
  return r;
}

std::expected<void, LinkError> Connection::write(std::int64_t stream, std::span<const std::uint8_t> bytes, bool fin,
                                                 bool wipe) {
  auto r = core_->write(stream, bytes, fin, wipe);
  if (r) schedule_flush();
  return r;
}

std::expected<void, LinkError> Connection::write_secret(std::int64_t stream, std::vector<std::uint8_t>& bytes) {
  auto r = core_->write_secret(stream, bytes);
  if (r) schedule_flush();
  return r;
}

void Connection::stop_reading(std::int64_t stream, std::uint64_t code) {
  core_->stop_reading(stream, code);
  flush();
}

void Connection::close(std::uint64_t code, std::string reason, CloseKind kind) {
  core_->close(code, std::move(reason), now(), kind);
  settle();
}

// Packets held back for a full socket are discarded first, so they can't go out after the
// connection was given up.
void Connection::drop(std::string detail) {
  core_->drop(std::move(detail));
  blocked_datagrams_.clear();
  settle();
}

void Connection::feed(std::span<const std::uint8_t> datagram) { core_->receive(datagram, now()); }

void Connection::flush() {
  core_->flush(now());
  settle();
}

// Several reads and writes in one turn of the executor share a single flush. The flag is cleared
// before flushing, so work queued from then on can post another.
void Connection::schedule_flush() {
  if (flush_posted_) return;
  flush_posted_ = true;
  asio::post(executor_, [weak = weak_from_this()] {
    if (auto c = weak.lock()) {
      c->flush_posted_ = false;
      c->flush();
    }
  });
}

// A step of the core that skips this, as feed does, has its packets and wake-ups wait for the next
// call.
void Connection::settle() {
  send_datagrams(core_->take_datagrams());
  if (core_->take_changed()) signal_.notify();
  arm_timer();
}

void Connection::arm_timer() {
  const Timestamp due = core_->deadline();
  if (due == NEVER) {
    timer_.cancel();
    return;
  }
  // Setting a new expiry cancels a wait still pending, whose handler then returns on its error
  // code.
  timer_.expires_at(Clock::time_point(std::chrono::duration_cast<Clock::duration>(due)));
  timer_.async_wait([weak = weak_from_this()](std::error_code ec) {
    if (ec) return;
    auto c = weak.lock();
    if (!c) return;
    c->core_->expire(now());
    c->settle();
  });
}

// Keeps the order the core produced: once something is held back, later datagrams queue behind it.
// If 10 are given and the socket takes 6, datagrams 6 to 9 move to blocked_datagrams_ and a wait
// for writability starts.
void Connection::send_datagrams(std::vector<Datagram> datagrams) {
  if (!socket_ || datagrams.empty()) return;
  if (!blocked_datagrams_.empty()) {
    std::move(datagrams.begin(), datagrams.end(), std::back_inserter(blocked_datagrams_));
    return;
  }
  std::error_code ec;
  const std::size_t sent = sender_.send(*socket_, remote_, datagrams, ec);
  if (sent == datagrams.size()) return;
  std::move(datagrams.begin() + static_cast<std::ptrdiff_t>(sent), datagrams.end(),
            std::back_inserter(blocked_datagrams_));
  wait_writable();
}

void Connection::wait_writable() {
  if (write_waiting_) return;
  write_waiting_ = true;
  socket_->async_wait(udp::socket::wait_write, [weak = weak_from_this()](std::error_code ec) {
    auto c = weak.lock();
    if (!c) return;
    c->write_waiting_ = false;
    if (ec) return;
    // exchange empties the queue first; otherwise send_datagrams would find it non-empty and
    // merely append. What still doesn't fit is queued again with a new wait, which needs
    // write_waiting_ already cleared.
    c->send_datagrams(std::exchange(c->blocked_datagrams_, {}));
    if (c->blocked_datagrams_.empty()) c->flush();
  });
}

// ---------------- client ----------------

std::expected<std::shared_ptr<Connection>, LinkError> start_client(asio::any_io_executor executor,
                                                                     std::shared_ptr<Credentials> credentials,
                                                                     const udp::endpoint& remote,
                                                                     const std::string& server_name,
                                                                     const Transport& transport) {
  // Each socket step runs only while ec is clear, so the first failure is the one reported.
  auto socket = std::make_shared<udp::socket>(executor);
  std::error_code ec;
  socket->open(remote.protocol(), ec);
  if (!ec && remote.address().is_v6()) socket->set_option(asio::ip::v6_only(false), ec);
  if (!ec) {
    const auto any = remote.address().is_v6() ? asio::ip::address(asio::ip::address_v6::any())
                                              : asio::ip::address(asio::ip::address_v4::any());
    socket->bind(udp::endpoint(any, 0), ec);
  }
  // The receive loop and the sender depend on would_block; a blocking socket would stall the whole
  // thread.
  if (!ec) socket->non_blocking(true, ec);
  udp::endpoint local;
  if (!ec) local = socket->local_endpoint(ec);
  if (ec) {
    std::error_code ignored;
    socket->close(ignored);
    return std::unexpected(LinkError{LinkError::Kind::Io, ec.message()});
  }
  if (!usable_server_name(server_name))
    return std::unexpected(LinkError{LinkError::Kind::Connect, fmt::format("invalid server name: {}", server_name)});
  if (remote.port() == 0 || remote.address().is_unspecified())
    return std::unexpected(
        LinkError{LinkError::Kind::Connect, fmt::format("invalid remote address: {}", endpoint_text(remote))});
  auto core = Core::client(std::move(credentials), socket_address(local), socket_address(remote), server_name,
                           transport, now());
  if (!core) return std::unexpected(std::move(core.error()));
  auto c = Connection::drive(executor, socket, remote, std::move(*core), true);
  asio::co_spawn(executor, client_receive_loop(socket, c), asio::detached);
  c->flush();
  return c;
}

// ---------------- waiting ----------------

asio::awaitable<std::expected<void, Waited>> wait_established(Connection& c, Deadline deadline) {
  for (;;) {
    // The end is tested first, so a connection that was established and has since ended counts as
    // lost.
    if (c.ended()) co_return std::unexpected(Waited{LinkError{LinkError::Kind::ConnectionLost, *c.ended()}});
    if (c.established()) co_return std::expected<void, Waited>{};
    const bool woken = co_await c.signal().wait(deadline);
    if (!woken && Clock::now() >= deadline) co_return std::unexpected(Waited{});
  }
}

namespace {

// A member, not a lambda: the coroutine's frame holds it.
using TryOpen = std::expected<std::optional<std::int64_t>, LinkError> (Connection::*)();

// An empty optional from the attempt means no stream can be opened yet, so it waits and tries
// again; an error is final.
asio::awaitable<std::expected<std::int64_t, Waited>> open_with(Connection& c, Deadline deadline, TryOpen attempt) {
  for (;;) {
    auto r = (c.*attempt)();
    if (!r) co_return std::unexpected(Waited{r.error()});
    if (*r) co_return **r;
    const bool woken = co_await c.signal().wait(deadline);
    if (!woken && Clock::now() >= deadline) co_return std::unexpected(Waited{});
  }
}

}  // namespace

asio::awaitable<std::expected<std::int64_t, Waited>> open_bidi(Connection& c, Deadline deadline) {
  return open_with(c, deadline, &Connection::try_open_bidi);
}

asio::awaitable<std::expected<std::int64_t, Waited>> open_uni(Connection& c, Deadline deadline) {
  return open_with(c, deadline, &Connection::try_open_uni);
}

asio::awaitable<std::expected<std::int64_t, Waited>> accept_stream(Connection& c, bool unidirectional,
                                                                   Deadline deadline) {
  for (;;) {
    // Streams queued before the connection ended are still handed out; the loss is reported only
    // once none is left.
    if (auto id = c.take_peer_stream(unidirectional)) co_return *id;
    if (c.ended()) co_return std::unexpected(Waited{LinkError{LinkError::Kind::ConnectionLost, *c.ended()}});
    const bool woken = co_await c.signal().wait(deadline);
    if (!woken && Clock::now() >= deadline) co_return std::unexpected(Waited{});
  }
}

asio::awaitable<std::expected<ReadResult, Waited>> read_some(Connection& c, std::int64_t stream,
                                                              std::span<std::uint8_t> into, Deadline deadline) {
  for (;;) {
    auto r = c.try_read(stream, into);
    if (!r) co_return std::unexpected(Waited{r.error()});
    // The end of the stream counts as a result even with no bytes; only an empty read without it
    // waits.
    if (r->size > 0 || r->end) co_return *r;
    const bool woken = co_await c.signal().wait(deadline);
    if (!woken && Clock::now() >= deadline) co_return std::unexpected(Waited{});
  }
}

asio::awaitable<std::expected<void, Waited>> write_all(Connection& c, std::int64_t stream,
                                                       std::span<const std::uint8_t> bytes, bool fin,
                                                       Deadline deadline, bool wipe) {
  if (auto r = c.write(stream, bytes, fin, wipe); !r) co_return std::unexpected(Waited{r.error()});
  for (;;) {
    const auto left = c.unsent(stream);
    if (!left) co_return std::unexpected(Waited{left.error()});
    if (*left == 0) co_return std::expected<void, Waited>{};
    const bool woken = co_await c.signal().wait(deadline);
    if (!woken && Clock::now() >= deadline) co_return std::unexpected(Waited{});
  }
}

asio::awaitable<std::expected<void, Waited>> write_all_secret(Connection& c, std::int64_t stream,
                                                              std::vector<std::uint8_t>& bytes, Deadline deadline) {
  if (auto r = c.write_secret(stream, bytes); !r) co_return std::unexpected(Waited{r.error()});
  // Adds no bytes; the empty write is only a way into write_all's wait.
  co_return co_await write_all(c, stream, {}, false, deadline);
}

asio::awaitable<void> close_and_wait(Connection& c, std::uint64_t code, std::string reason,
                                     std::chrono::milliseconds give_up, CloseKind kind) {
  c.close(code, std::move(reason), kind);
  // A close waits for the handshake's confirmation; a peer that never
  // confirms is given up on after a while.
  const Deadline until = Clock::now() + give_up;
  while (!c.idle() && Clock::now() < until) co_await c.signal().wait(until);
}

}  // namespace dm::net::quic
