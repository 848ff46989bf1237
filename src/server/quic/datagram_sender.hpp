#pragma once
// Sends a run of datagrams to one address in as few system calls as the
// platform allows: one batched call (sendmmsg) for up to SEND_BATCH of them.
// Where the batched call is missing, the sender goes over to one send per
// datagram for good; where it fails otherwise, that run is sent one by one
// and the next run tries the batched call again.
#include <asio.hpp>
#include <cstddef>
#include <span>
#include <system_error>
#include <vector>

namespace dm::net::quic {

using Datagram = std::vector<std::uint8_t>;

// The most datagrams one batched call carries.
inline constexpr std::size_t SEND_BATCH = 64;

// A batched send: sends the front of `datagrams` (never more than
// SEND_BATCH) to `to` over the socket `fd`, and gives how many went, or a
// negative errno value when none went.
using BatchSend = long (*)(int fd, const void* to, std::size_t to_size, std::span<const Datagram> datagrams);

// The system's batched send, or none where the platform has no such call.
[[nodiscard]] BatchSend system_batch_send();

class DatagramSender {
 public:
  explicit DatagramSender(BatchSend batch = system_batch_send()) : batch_(batch) {}

  // Sends from the front of `datagrams` until all are sent or the socket
  // would block, and gives how many were sent. `ec` is would_block when the
  // socket is full; another failure of a datagram loses only that datagram.
  std::size_t send(asio::ip::udp::socket& socket, const asio::ip::udp::endpoint& to,
                   std::span<const Datagram> datagrams, std::error_code& ec);

  // Whether runs still go through the batched call.
  [[nodiscard]] bool batching() const { return batch_ != nullptr; }
  // System calls made so far (batched and single).
  [[nodiscard]] std::size_t calls() const { return calls_; }

 private:
  // One datagram the plain way; false when the socket would block.
  bool send_one(asio::ip::udp::socket& socket, const asio::ip::udp::endpoint& to, const Datagram& d,
                std::error_code& ec);

  BatchSend batch_;
  std::size_t calls_ = 0;
};

}  // namespace dm::net::quic
