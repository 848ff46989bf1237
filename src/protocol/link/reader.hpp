#pragma once
// The session's receive side as one step without I/O: bytes go in as the
// stream brings them, split anywhere; out come the link updates, one at a
// time, or the error that ends the session. Frames are cut, the pieces of a
// split message joined, and every message checked against the link copies
// and then remembered in them.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>

#include "protocol/link/link.hpp"
#include "protocol/wire/frame.hpp"

namespace dm::protocol {

struct LinkReader {
  FrameBuffer frames{false};
  PendingPieces pieces;
  LinkCopies copies;
  // The error that ended the reading; once set, nothing more is read.
  std::optional<FrameError> failed;
};

// The next link update, or the error whose text ends the session.
using LinkStep = std::expected<ServerEvent, FrameError>;

// Takes bytes in the order the stream delivered them; after a failure they
// are dropped.
void feed_link_reader(LinkReader& reader, std::span<const std::uint8_t> received);

// The next outcome of the bytes taken so far, or nothing while a whole frame
// (or a split message's last piece) has not arrived. After a failure every
// call gives that failure again.
[[nodiscard]] std::optional<LinkStep> next_link_update(LinkReader& reader);

}  // namespace dm::protocol
