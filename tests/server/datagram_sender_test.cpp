#include "server/quic/datagram_sender.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace dm::net::quic {
namespace {

using namespace std::chrono_literals;
using udp = asio::ip::udp;

// More datagrams than one batched call carries, of sizes that differ.
std::vector<Datagram> run_of(std::size_t count) {
  std::vector<Datagram> out;
  for (std::size_t i = 0; i < count; ++i) {
    Datagram d(1 + (i * 37) % 1200);
    for (std::size_t k = 0; k < d.size(); ++k) d[k] = static_cast<std::uint8_t>(i + k * 7);
    out.push_back(std::move(d));
  }
  return out;
}

// A sender's and a receiver's socket on 127.0.0.1.
struct Loopback {
  asio::io_context io;
  udp::socket out{io, udp::endpoint(asio::ip::address_v4::loopback(), 0)};
  udp::socket in{io, udp::endpoint(asio::ip::address_v4::loopback(), 0)};

  Loopback() {
    out.non_blocking(true);
    in.non_blocking(true);
    // Room for a whole run, so nothing is dropped on the way.
    in.set_option(udp::socket::receive_buffer_size(4 << 20));
  }

  // Whatever arrives within a short while, in order.
  std::vector<Datagram> received(std::size_t expected, std::chrono::milliseconds limit = 2s) {
    std::vector<Datagram> got;
    std::vector<std::uint8_t> buf(2048);
    const auto until = std::chrono::steady_clock::now() + limit;
    while (got.size() < expected && std::chrono::steady_clock::now() < until) {
      std::error_code ec;
      const std::size_t n = in.receive(asio::buffer(buf), 0, ec);
      if (ec) {
        std::this_thread::sleep_for(1ms);
        continue;
      }
      got.emplace_back(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return got;
  }
};

// Stand-ins for the batched call: one that sends at most ten a call, one
// the platform lacks, one that fails, one that finds the socket full.
long ten_at_most(int fd, const void* to, std::size_t to_size, std::span<const Datagram> datagrams) {
  return system_batch_send()(fd, to, to_size, datagrams.first(std::min<std::size_t>(10, datagrams.size())));
}
long missing(int, const void*, std::size_t, std::span<const Datagram>) { return -ENOSYS; }
long failing(int, const void*, std::size_t, std::span<const Datagram>) { return -EIO; }
long full(int, const void*, std::size_t, std::span<const Datagram>) { return -EAGAIN; }

TEST(DatagramSender, EveryRunArrivesWholeAndInOrderWhicheverWayItGoes) {
  constexpr std::size_t COUNT = 150;
  struct Case {
    const char* name;
    BatchSend batch;
    std::size_t calls;
    bool batching_after;
  };
  std::vector<Case> cases = {
      // Missing on this platform: one call per datagram from the start.
      {"plain", nullptr, COUNT, false},
      // Gone over to the plain way for good after the first refusal.
      {"missing", missing, 1 + COUNT, false},
      // Each run of 64 tried batched, then sent one by one.
      {"failing", failing, 3 + COUNT, true},
  };
  if (system_batch_send() != nullptr) {
    cases.push_back({"system", system_batch_send(), 3, true});
    // Short counts from the call: the rest goes in the next one.
    cases.push_back({"ten at most", ten_at_most, 15, true});
  }
  const auto run = run_of(COUNT);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Loopback net;
    DatagramSender sender(c.batch);
    std::error_code ec;
    EXPECT_EQ(sender.send(net.out, net.in.local_endpoint(), run, ec), COUNT);
    EXPECT_FALSE(ec);
    EXPECT_EQ(sender.calls(), c.calls);
    EXPECT_EQ(sender.batching(), c.batching_after);
    EXPECT_EQ(net.received(COUNT), run);
    // A refused call is not tried again; a failed one is.
    const std::size_t before = sender.calls();
    EXPECT_EQ(sender.send(net.out, net.in.local_endpoint(), std::span(run).first(1), ec), 1u);
    EXPECT_EQ(sender.calls(), before + (c.name == std::string("failing") ? 2 : 1));
  }
}

TEST(DatagramSender, AFullSocketStopsTheRunWithWouldBlock) {
  Loopback net;
  DatagramSender sender(full);
  const auto run = run_of(5);
  std::error_code ec;
  EXPECT_EQ(sender.send(net.out, net.in.local_endpoint(), run, ec), 0u);
  EXPECT_EQ(ec, asio::error::would_block);
  EXPECT_TRUE(sender.batching());
  EXPECT_TRUE(net.received(1, 50ms).empty());
}

}  // namespace
}  // namespace dm::net::quic
