#pragma once
// Frames on a stream: a LEB128 length of at most 3 bytes, then the payload
// of at most 65,536 bytes. The receive buffer collects what a stream brings
// and cuts complete frames out of it; with its wipe flag set, bytes it no
// longer needs are zeroed before storage is reused or released.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "protocol/wire/codec.hpp"

namespace dm::protocol {

inline constexpr std::size_t MAX_FRAME_PAYLOAD = 65'536;
inline constexpr std::size_t MAX_FRAME_HEADER = 3;
// The largest message that split pieces may join into.
inline constexpr std::size_t MAX_JOINED_MESSAGE = 4'194'304;

// The failure of the frame layer; it ends the connection that met it.
struct FrameError {
  enum class Kind : std::uint8_t {
    Oversized,         // a frame, a message to send or a joined message past its bound; `length` is its size
    LengthTooLong,     // a frame length that takes more than MAX_FRAME_HEADER bytes
    PieceAmongPieces,  // a whole message while the pieces of another are pending
    Malformed,         // a payload that did not decode, or a message that failed to encode; the detail says why
  };
  Kind kind = Kind::Malformed;
  std::uint64_t length = 0;  // for Oversized
  std::string detail;        // for Malformed: the codec's or the link's text
  bool operator==(const FrameError&) const = default;
};

// "frame of {} bytes is too large", or "malformed message: " and what is wrong.
[[nodiscard]] std::string text(const FrameError& error);

// The malformed-message error carrying a codec error's fixed text.
[[nodiscard]] FrameError malformed_message(CodecError error);

// Wraps a payload in a frame: the shortest length varint, then the bytes.
[[nodiscard]] std::expected<Bytes, FrameError> write_frame(std::span<const std::uint8_t> payload);

// The receive buffer of one stream, used by the one thread running it.
// Invariant: consumed <= filled <= bytes.size(); bytes.size() is the capacity.
struct FrameBuffer {
  std::vector<std::uint8_t> bytes;
  std::uint64_t filled = 0;
  std::uint64_t consumed = 0;
  bool wipe = false;

  FrameBuffer() = default;
  explicit FrameBuffer(bool wipe_) : wipe(wipe_) {}
  FrameBuffer(const FrameBuffer&) = delete;
  FrameBuffer& operator=(const FrameBuffer&) = delete;
  FrameBuffer(FrameBuffer&& other) noexcept;
  FrameBuffer& operator=(FrameBuffer&& other) noexcept;
  // Releases through drop_frame_buffer, so a wiped buffer is never freed dirty.
  ~FrameBuffer();
};

// Makes room and appends received bytes after the unconsumed ones.
void append_to_frame_buffer(FrameBuffer& buffer, std::span<const std::uint8_t> received);

// Cuts the next complete frame: its payload (in place, valid until the next
// append, take or drop), nothing when more bytes are needed, or the error.
// The frame counts as consumed once given out.
[[nodiscard]] std::expected<std::optional<std::span<const std::uint8_t>>, FrameError> next_frame(
    FrameBuffer& buffer);

struct TakenFrameBytes {
  Bytes bytes;
  bool wipe;
};

// Hands the unconsumed bytes over as an owned list and leaves the buffer
// without storage (for a stream that turns to raw data after its last frame).
[[nodiscard]] TakenFrameBytes take_frame_bytes(FrameBuffer& buffer);

// Releases the buffer's storage; with the wipe flag set, zeroes the filled
// bytes and then the whole capacity first. Cannot fail.
void drop_frame_buffer(FrameBuffer& buffer);

// The pieces of a split message gathered so far; absent while no split
// message is under way.
using PendingPieces = std::optional<Bytes>;

// Appends one piece. Gives the whole joined message once the last piece
// (more = false) arrived, nothing while more pieces are due, or the
// oversized-frame error when the joined length would pass MAX_JOINED_MESSAGE.
[[nodiscard]] std::expected<std::optional<Bytes>, FrameError> join_message_piece(
    PendingPieces& pending, std::span<const std::uint8_t> piece, bool more);

// For any message that is not a piece: fails while pieces of another are pending.
[[nodiscard]] std::expected<void, FrameError> check_no_pending_pieces(const PendingPieces& pending);

}  // namespace dm::protocol
