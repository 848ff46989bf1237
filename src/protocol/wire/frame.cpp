/*
 * Builds length-prefixed frames for sending and cuts them out of a received byte stream. Received
 * bytes enter through append_to_frame_buffer, next_frame hands out views into that same storage,
 * and take_frame_bytes or drop_frame_buffer empties it at the end. The offsets consumed and filled
 * steer this: bytes before consumed are done with, those from there up to filled still wait to be
 * read. Messages split over several frames are joined outside the buffer, in a PendingPieces that
 * the caller keeps between calls.
 */
#include "protocol/wire/frame.hpp"

#include <fmt/format.h>
#include <sodium.h>

#include <algorithm>
#include <cstring>

namespace dm::protocol {

namespace {

// Zeroes bytes in a way the compiler may not drop as a dead store.
void wipe_bytes(std::uint8_t* data, std::size_t n) {
  if (n > 0) sodium_memzero(data, n);
}

}  // namespace

std::string text(const FrameError& error) {
  using Kind = FrameError::Kind;
  switch (error.kind) {
    case Kind::Oversized: return fmt::format("frame of {} bytes is too large", error.length);
    case Kind::LengthTooLong:
      return fmt::format("malformed message: a frame length takes more than {} bytes", MAX_FRAME_HEADER);
    case Kind::PieceAmongPieces: return "malformed message: a message among the pieces of another";
    case Kind::Malformed: break;
  }
  return fmt::format("malformed message: {}", error.detail);
}

FrameError malformed_message(CodecError error) {
  return FrameError{.kind = FrameError::Kind::Malformed, .detail = std::string(text(error))};
}

std::expected<Bytes, FrameError> write_frame(std::span<const std::uint8_t> payload) {
  if (payload.size() > MAX_FRAME_PAYLOAD) {
    return std::unexpected(FrameError{FrameError::Kind::Oversized, payload.size()});
  }
  Bytes out;
  out.reserve(payload.size() + MAX_FRAME_HEADER);
  write_varint(out, payload.size());
  write_raw(out, payload);
  return out;
}

FrameBuffer::FrameBuffer(FrameBuffer&& other) noexcept
    : bytes(std::move(other.bytes)), filled(other.filled), consumed(other.consumed), wipe(other.wipe) {
  // The old offsets would point past the emptied vector, and the source's destructor still runs
  // drop_frame_buffer, which wipes up to filled.
  other.bytes = {};
  other.filled = 0;
  other.consumed = 0;
}

FrameBuffer& FrameBuffer::operator=(FrameBuffer&& other) noexcept {
  if (this != &other) {
    // The old storage goes first, under its own wipe flag, because the flag is overwritten below.
    drop_frame_buffer(*this);
    bytes = std::move(other.bytes);
    filled = other.filled;
    consumed = other.consumed;
    wipe = other.wipe;
    other.bytes = {};
    other.filled = 0;
    other.consumed = 0;
  }
  return *this;
}

FrameBuffer::~FrameBuffer() { drop_frame_buffer(*this); }

void append_to_frame_buffer(FrameBuffer& buffer, std::span<const std::uint8_t> received) {
  auto& storage = buffer.bytes;
  const auto consumed = static_cast<std::size_t>(buffer.consumed);
  const auto filled = static_cast<std::size_t>(buffer.filled);
  // A buffer with nothing to wipe moves its unread tail to the front only
  // when the new bytes no longer fit behind it: a frame arriving in many
  // small reads is then not moved once per read.
  if (!buffer.wipe && storage.size() - filled >= received.size()) {
    if (!received.empty()) std::memcpy(storage.data() + filled, received.data(), received.size());
    buffer.filled = filled + received.size();
    return;
  }
  if (buffer.wipe) wipe_bytes(storage.data(), consumed);
  // With filled at 10 and consumed at 6, the 4 unread bytes move to offset 0. Source and target
  // may overlap, hence memmove.
  const std::size_t kept = filled - consumed;
  if (kept > 0 && consumed > 0) std::memmove(storage.data(), storage.data() + consumed, kept);
  buffer.filled = kept;
  // The move leaves old copies of the tail behind it. Zeroing them any earlier would destroy
  // unread bytes.
  if (buffer.wipe) wipe_bytes(storage.data() + kept, storage.size() - kept);
  buffer.consumed = 0;

  if (storage.size() - kept < received.size()) {
    const std::size_t needed = kept + received.size();
    // Doubling keeps reallocations rare over many appends; a single large read, or an empty
    // buffer, gets exactly what it needs.
    const std::size_t grown_size = std::max(storage.size() * 2, needed);
    std::vector<std::uint8_t> grown(grown_size);
    if (kept > 0) std::memcpy(grown.data(), storage.data(), kept);
    // A plain resize could free the old block with its contents intact, so growth copies by hand,
    // zeroes the old block and then replaces it.
    if (buffer.wipe) wipe_bytes(storage.data(), storage.size());
    storage = std::move(grown);
  }
  if (!received.empty()) std::memcpy(storage.data() + kept, received.data(), received.size());
  buffer.filled = kept + received.size();
}

std::expected<std::optional<std::span<const std::uint8_t>>, FrameError> next_frame(FrameBuffer& buffer) {
  const auto start = static_cast<std::size_t>(buffer.consumed);
  const std::size_t available = static_cast<std::size_t>(buffer.filled) - start;
  const std::uint8_t* p = buffer.bytes.data() + start;
  if (available == 0) return std::nullopt;

  std::uint64_t length = 0;
  std::size_t header = 0;
  for (;;) {
    // Since consumed has not moved, the next call reads the length again from its first byte.
    if (header == available) return std::nullopt;  // the length is still arriving
    const std::uint8_t byte = p[header];
    // Seven bits per byte, lowest first: 0xAC 0x02 gives 0x2C + (2 << 7) = 300.
    length |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * header);
    ++header;
    if ((byte & 0x80) == 0) break;
    if (header == MAX_FRAME_HEADER) {
      return std::unexpected(FrameError{FrameError::Kind::LengthTooLong});
    }
  }
  // Tested before the wait for the payload, so an oversized frame is refused from its header
  // alone.
  if (length > MAX_FRAME_PAYLOAD) return std::unexpected(FrameError{FrameError::Kind::Oversized, length});
  if (available - header < length) return std::nullopt;

  const auto size = static_cast<std::size_t>(length);
  buffer.consumed += header + size;
  return std::span<const std::uint8_t>(p + header, size);
}

TakenFrameBytes take_frame_bytes(FrameBuffer& buffer) {
  Bytes taken = std::move(buffer.bytes);
  buffer.bytes = {};
  const auto consumed = static_cast<std::size_t>(buffer.consumed);
  const auto filled = static_cast<std::size_t>(buffer.filled);
  const std::size_t kept = filled - consumed;
  if (kept > 0 && consumed > 0) std::memmove(taken.data(), taken.data() + consumed, kept);
  // What the move left behind past the kept bytes would otherwise linger in
  // the list's spare capacity.
  if (buffer.wipe) wipe_bytes(taken.data() + kept, taken.size() - kept);
  // Shrinking comes after the wipe, while the leftover bytes still lie within the vector's size.
  taken.resize(kept);
  buffer.filled = 0;
  buffer.consumed = 0;
  return TakenFrameBytes{std::move(taken), buffer.wipe};
}

void drop_frame_buffer(FrameBuffer& buffer) {
  if (buffer.wipe) {
    wipe_bytes(buffer.bytes.data(), static_cast<std::size_t>(buffer.filled));
    buffer.filled = 0;
    wipe_bytes(buffer.bytes.data(), buffer.bytes.size());
  }
  buffer.filled = 0;
  buffer.consumed = 0;
  // Swapping with an empty temporary frees the memory; clear() would keep the capacity.
  std::vector<std::uint8_t>().swap(buffer.bytes);
}

std::expected<std::optional<Bytes>, FrameError> join_message_piece(PendingPieces& pending,
                                                                   std::span<const std::uint8_t> piece, bool more) {
  const std::size_t held = pending ? pending->size() : 0;
  const std::uint64_t joined = static_cast<std::uint64_t>(held) + piece.size();
  if (joined > MAX_JOINED_MESSAGE) {
    pending.reset();
    return std::unexpected(FrameError{FrameError::Kind::Oversized, joined});
  }
  // Even an empty first piece makes pending present, so check_no_pending_pieces knows that a split
  // message is under way.
  if (!pending) pending.emplace();
  pending->insert(pending->end(), piece.begin(), piece.end());
  if (more) return std::optional<Bytes>{};
  Bytes whole = std::move(*pending);
  // A moved-from optional still holds a value, so without the reset the next whole message would
  // be refused.
  pending.reset();
  return std::optional<Bytes>{std::move(whole)};
}

std::expected<void, FrameError> check_no_pending_pieces(const PendingPieces& pending) {
  if (pending) {
    return std::unexpected(FrameError{FrameError::Kind::PieceAmongPieces});
  }
  return {};
}

}  // namespace dm::protocol
