#pragma once
// A QUIC server endpoint for the test server: listens on one UDP socket,
// one connection per remote address.
#include <asio.hpp>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "server/quic/quic.hpp"

namespace dm::test {

class Listener {
 public:
  Listener(asio::any_io_executor executor, const asio::ip::udp::endpoint& local,
           std::shared_ptr<net::quic::Credentials> credentials, net::quic::Transport transport = {});
  ~Listener();
  asio::ip::udp::endpoint local_endpoint() const;
  // The next new connection (not yet established), or none at the deadline.
  asio::awaitable<std::shared_ptr<net::quic::Connection>> accept(net::quic::Deadline deadline);
  // Ignores every datagram from now on, so clients find no server.
  void stop();
  // Drops a connection at once, as a server that lost its state would:
  // nothing more is sent on it, and each later packet from its peer is
  // answered with a stateless reset.
  void forget(const std::shared_ptr<net::quic::Connection>& connection);

 private:
  asio::awaitable<void> receive_loop();
  asio::any_io_executor executor_;
  std::shared_ptr<asio::ip::udp::socket> socket_;
  std::shared_ptr<net::quic::Credentials> credentials_;
  net::quic::Transport transport_;
  net::quic::Signal signal_;
  std::map<asio::ip::udp::endpoint, std::weak_ptr<net::quic::Connection>> connections_;
  // Peers of forgotten connections: the token and the peer's connection ID.
  std::map<asio::ip::udp::endpoint, std::pair<net::quic::ResetToken, std::vector<std::uint8_t>>> forgotten_;
  std::deque<std::shared_ptr<net::quic::Connection>> pending_;
  std::shared_ptr<bool> alive_;
};

}  // namespace dm::test
