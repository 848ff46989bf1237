#pragma once
// The session's receive side on the network: it only carries the stream's
// bytes into the protocol's reader, which cuts frames, joins the pieces of
// split messages and applies each message to the link copies. Everything it
// has gathered lives in the SessionReader, so the session loop can stop
// waiting for it at any time without losing a byte.
#include <asio.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "protocol/link/reader.hpp"
#include "server/link_error.hpp"
#include "server/quic/quic.hpp"

namespace dm::net {

struct SessionReader {
  SessionReader(std::shared_ptr<quic::Connection> connection, std::int64_t stream);

  std::shared_ptr<quic::Connection> connection;
  std::int64_t stream = -1;
  protocol::LinkReader link;
  std::vector<std::uint8_t> read_chunk;
};

// The server finished its side of the stream cleanly.
struct StreamEnded {};

using ReadOutcome = std::variant<protocol::ServerEvent, StreamEnded, LinkError>;

// One outcome from the bytes already buffered, or nothing while a whole
// frame (or a split message's last piece) has not arrived.
[[nodiscard]] std::optional<ReadOutcome> take_buffered_update(SessionReader& reader);

// One outcome when it can be had without waiting, else nothing: every byte
// the connection holds for the stream is taken in first.
[[nodiscard]] std::optional<ReadOutcome> poll_link_update(SessionReader& reader);

// Waits for the next outcome. After an end or an error the reader is done.
asio::awaitable<ReadOutcome> read_link_update(SessionReader& reader);

}  // namespace dm::net
