/*
 * Accepts QUIC connections on one UDP socket and shares them out by the sender's address. A single
 * coroutine reads the datagrams, feeds them to the connection they belong to, and queues new
 * connections until accept() hands them out. The address map holds weak pointers, so a connection
 * lives as long as the queue or its user keeps it.
 */
#include "support/listener.hpp"

#include <algorithm>

namespace dm::test {

namespace {

using udp = asio::ip::udp;
namespace quic = net::quic;

// The cap makes the loop flush its answers even under a steady flood; datagrams left over keep the
// socket readable, so the next wait ends at once.
constexpr std::size_t DATAGRAM_BATCH = 64;

}  // namespace

Listener::Listener(asio::any_io_executor executor, const udp::endpoint& local,
                   std::shared_ptr<quic::Credentials> credentials, quic::Transport transport)
    : executor_(executor),
      socket_(std::make_shared<udp::socket>(executor, local)),
      credentials_(std::move(credentials)),
      transport_(transport),
      signal_(executor),
      alive_(std::make_shared<bool>(true)) {
  socket_->non_blocking(true);
  asio::co_spawn(executor_, receive_loop(), asio::detached);
}

Listener::~Listener() {
  *alive_ = false;
  std::error_code ec;
  socket_->close(ec);
}

udp::endpoint Listener::local_endpoint() const { return socket_->local_endpoint(); }

void Listener::stop() {
  std::error_code ec;
  socket_->close(ec);
}

// The token and connection ID are saved before the drop, since later resets are built from them.
void Listener::forget(const std::shared_ptr<quic::Connection>& c) {
  forgotten_[c->remote()] = {c->core().reset_token(), c->core().peer_connection_id()};
  connections_.erase(c->remote());
  c->drop("forgotten");
}

// The queue is looked at before the clock, so a waiting connection is returned even when the
// deadline has passed.
asio::awaitable<std::shared_ptr<quic::Connection>> Listener::accept(quic::Deadline deadline) {
  for (;;) {
    if (!pending_.empty()) {
      auto c = pending_.front();
      pending_.pop_front();
      co_return c;
    }
    const bool woken = co_await signal_.wait(deadline);
    if (!woken && quic::Clock::now() >= deadline) co_return nullptr;
  }
}

asio::awaitable<void> Listener::receive_loop() {
  // These copies outlive the listener, so a resume after its destruction can still test the flag
  // before it touches a member.
  auto socket = socket_;
  auto alive = alive_;
  std::vector<std::uint8_t> buf(65'536);
  const udp::endpoint local = socket->local_endpoint();
  for (;;) {
    std::error_code ec;
    co_await socket->async_wait(udp::socket::wait_read, asio::redirect_error(asio::use_awaitable, ec));
    if (ec || !*alive) co_return;
    std::vector<std::shared_ptr<quic::Connection>> touched;
    for (std::size_t i = 0; i < DATAGRAM_BATCH; ++i) {
      udp::endpoint from;
      const std::size_t n = socket->receive_from(asio::buffer(buf), from, 0, ec);
      if (ec) break;
      std::shared_ptr<quic::Connection> c;
      if (auto it = connections_.find(from); it != connections_.end()) c = it->second.lock();
      // A short-header packet of a forgotten connection gets a stateless reset.
      if (auto f = forgotten_.find(from); !c && f != forgotten_.end() && n > 0 && (buf[0] & 0x80) == 0) {
        const auto reset = quic::Core::stateless_reset(f->second.first, f->second.second);
        if (!reset.empty()) socket->send_to(asio::buffer(reset), from, 0, ec);
        continue;
      }
      if (!c || c->idle()) {
        auto core = quic::Core::accept(credentials_, quic::socket_address(local), quic::socket_address(from),
                                       {buf.data(), n}, transport_, quic::now());
        if (!core) continue;
        c = quic::Connection::drive(executor_, socket, from, std::move(core), false);
        connections_[from] = c;
        pending_.push_back(c);
        signal_.notify();
      }
      c->feed({buf.data(), n});
      // Listed once however many datagrams it got, so its answers go out together after the batch.
      if (std::find(touched.begin(), touched.end(), c) == touched.end()) touched.push_back(c);
    }
    for (auto& c : touched) c->flush();
  }
}

}  // namespace dm::test
