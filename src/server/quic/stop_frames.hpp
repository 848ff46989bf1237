#pragma once
// The peer's STOP_SENDING frames read from a packet's decrypted frames:
// ngtcp2 acts on them without telling the code.
#include <cstdint>
#include <optional>
#include <span>

namespace dm::net::quic {

struct StopSending {
  std::int64_t stream = 0;
  std::uint64_t code = 0;
};

// The next STOP_SENDING in `frames`, which is moved past it. Nothing once the
// frames end, or at a frame that is unknown or can't be read whole: ngtcp2
// refuses such a packet, so no frame that it acts on is missed.
[[nodiscard]] std::optional<StopSending> next_stop_sending(std::span<const std::uint8_t>& frames);

}  // namespace dm::net::quic
