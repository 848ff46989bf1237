/*
 * Hands datagrams to a UDP socket in runs, through the function pointer `batch_` while there is
 * one and through send_one otherwise. A run whose batched call fails is replayed singly from its
 * first datagram, so a bad one costs only itself. A full socket ends the work early, and the
 * returned count tells the caller where to resume.
 */
#include "server/quic/datagram_sender.hpp"

#include <algorithm>
#include <array>
#include <cerrno>

#if defined(__linux__)
#include <sys/socket.h>
#include <sys/uio.h>
#endif

namespace dm::net::quic {

namespace {

#if defined(__linux__)
long sendmmsg_batch(int fd, const void* to, std::size_t to_size, std::span<const Datagram> datagrams) {
  std::array<mmsghdr, SEND_BATCH> messages{};
  std::array<iovec, SEND_BATCH> pieces{};
  const std::size_t n = std::min(datagrams.size(), SEND_BATCH);
  for (std::size_t i = 0; i < n; ++i) {
    pieces[i].iov_base = const_cast<std::uint8_t*>(datagrams[i].data());
    pieces[i].iov_len = datagrams[i].size();
    messages[i].msg_hdr.msg_name = const_cast<void*>(to);
    messages[i].msg_hdr.msg_namelen = static_cast<socklen_t>(to_size);
    messages[i].msg_hdr.msg_iov = &pieces[i];
    messages[i].msg_hdr.msg_iovlen = 1;
  }
  int r = 0;
  // A signal can interrupt the call before anything was sent, so it is repeated rather than
  // reported as a failure.
  do {
    r = ::sendmmsg(fd, messages.data(), static_cast<unsigned>(n), 0);
  } while (r < 0 && errno == EINTR);
  return r < 0 ? -static_cast<long>(errno) : static_cast<long>(r);
}
#endif

}  // namespace

BatchSend system_batch_send() {
#if defined(__linux__)
  return sendmmsg_batch;
#else
  return nullptr;
#endif
}

bool DatagramSender::send_one(asio::ip::udp::socket& socket, const asio::ip::udp::endpoint& to, const Datagram& d,
                              std::error_code& ec) {
  ++calls_;
  std::error_code sec;
  socket.send_to(asio::buffer(d), to, 0, sec);
  // Both spellings become would_block, so callers test for a single value.
  if (sec == asio::error::would_block || sec == asio::error::try_again) {
    ec = asio::error::would_block;
    return false;
  }
  // Any other failure loses this datagram only; loss recovery copes.
  return true;
}

std::size_t DatagramSender::send(asio::ip::udp::socket& socket, const asio::ip::udp::endpoint& to,
                                 std::span<const Datagram> datagrams, std::error_code& ec) {
  ec.clear();
  std::size_t sent = 0;
  while (sent < datagrams.size()) {
    if (batch_ == nullptr) {
      if (!send_one(socket, to, datagrams[sent], ec)) return sent;
      ++sent;
      continue;
    }
    // With 150 datagrams the runs are 64, 64 and 22; if the first call takes only 40, the next run
    // starts at datagram 40.
    const auto run = datagrams.subspan(sent, std::min(SEND_BATCH, datagrams.size() - sent));
    ++calls_;
    const long r = batch_(socket.native_handle(), to.data(), to.size(), run);
    if (r > 0) {
      sent += static_cast<std::size_t>(r);
      continue;
    }
    // A return of zero would make no progress and could loop forever; treated as EIO it takes the
    // one-by-one path.
    const long error = r < 0 ? -r : EIO;
    if (error == EAGAIN || error == EWOULDBLOCK) {
      ec = asio::error::would_block;
      return sent;
    }
    // Missing for good: the plain way from now on. Any other failure: this
    // run the plain way, which finds the datagram at fault and loses it alone.
    if (error == ENOSYS || error == EOPNOTSUPP) batch_ = nullptr;
    for (const auto& d : run) {
      if (!send_one(socket, to, d, ec)) return sent;
      ++sent;
    }
  }
  return sent;
}

}  // namespace dm::net::quic
