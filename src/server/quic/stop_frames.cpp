#include "server/quic/stop_frames.hpp"

namespace dm::net::quic {

namespace {

// A variable-length integer (RFC 9000, 16) at the front of `at`, taken off
// it; nothing when the bytes end first.
std::optional<std::uint64_t> take_varint(std::span<const std::uint8_t>& at) {
  if (at.empty()) return std::nullopt;
  const std::size_t size = std::size_t{1} << (at[0] >> 6);
  if (at.size() < size) return std::nullopt;
  std::uint64_t value = at[0] & 0x3fu;
  for (std::size_t i = 1; i < size; ++i) value = (value << 8) | at[i];
  at = at.subspan(size);
  return value;
}

bool skip_varints(std::span<const std::uint8_t>& at, std::uint64_t count) {
  for (std::uint64_t i = 0; i < count; ++i) {
    if (!take_varint(at)) return false;
  }
  return true;
}

bool skip_bytes(std::span<const std::uint8_t>& at, std::uint64_t size) {
  if (size > at.size()) return false;
  at = at.subspan(static_cast<std::size_t>(size));
  return true;
}

// A length, then that many bytes.
bool skip_counted(std::span<const std::uint8_t>& at) {
  const auto size = take_varint(at);
  return size && skip_bytes(at, *size);
}

}  // namespace

std::optional<StopSending> next_stop_sending(std::span<const std::uint8_t>& frames) {
  while (!frames.empty()) {
    const auto type = take_varint(frames);
    if (!type) break;
    if (*type >= 0x08 && *type <= 0x0f) {
      // STREAM, its low bits telling of an offset, a length and the end.
      // Without a length the data fills the packet.
      if (!skip_varints(frames, (*type & 0x04u) != 0 ? 2 : 1) || (*type & 0x02u) == 0 || !skip_counted(frames))
        break;
      continue;
    }
    bool ok = true;
    switch (*type) {
      case 0x00:  // PADDING
      case 0x01:  // PING
      case 0x1e:  // HANDSHAKE_DONE
        break;
      case 0x02:  // ACK: largest, delay, range count, first range, the ranges
      case 0x03: {  // and the ECN counts
        const bool head = skip_varints(frames, 2);
        const auto ranges = head ? take_varint(frames) : std::nullopt;
        // Each range takes two bytes at least.
        ok = ranges && skip_varints(frames, 1) && *ranges <= frames.size() && skip_varints(frames, 2 * *ranges) &&
             (*type == 0x02 || skip_varints(frames, 3));
        break;
      }
      case 0x04:  // RESET_STREAM
        ok = skip_varints(frames, 3);
        break;
      case 0x05: {  // STOP_SENDING
        const auto stream = take_varint(frames);
        const auto code = stream ? take_varint(frames) : std::nullopt;
        if (!code) {
          ok = false;
          break;
        }
        return StopSending{static_cast<std::int64_t>(*stream), *code};
      }
      case 0x06:  // CRYPTO
        ok = skip_varints(frames, 1) && skip_counted(frames);
        break;
      case 0x07:  // NEW_TOKEN
        ok = skip_counted(frames);
        break;
      case 0x10:  // MAX_DATA
      case 0x12:  // MAX_STREAMS
      case 0x13:
      case 0x14:  // DATA_BLOCKED
      case 0x16:  // STREAMS_BLOCKED
      case 0x17:
      case 0x19:  // RETIRE_CONNECTION_ID
        ok = skip_varints(frames, 1);
        break;
      case 0x11:  // MAX_STREAM_DATA
      case 0x15:  // STREAM_DATA_BLOCKED
        ok = skip_varints(frames, 2);
        break;
      case 0x18:  // NEW_CONNECTION_ID: two numbers, the ID's length and bytes, the reset token
        ok = skip_varints(frames, 2) && !frames.empty() && skip_bytes(frames, 1u + frames[0] + 16u);
        break;
      case 0x1a:  // PATH_CHALLENGE
      case 0x1b:  // PATH_RESPONSE
        ok = skip_bytes(frames, 8);
        break;
      case 0x1c:  // CONNECTION_CLOSE of the transport: code, frame type, reason
        ok = skip_varints(frames, 2) && skip_counted(frames);
        break;
      case 0x1d:  // CONNECTION_CLOSE of the application: code, reason
        ok = skip_varints(frames, 1) && skip_counted(frames);
        break;
      default:
        ok = false;
    }
    if (!ok) break;
  }
  frames = {};
  return std::nullopt;
}

}  // namespace dm::net::quic
