#include "server/reader.hpp"

#include "protocol/messages/server_message.hpp"

namespace dm::net {

namespace {

constexpr std::size_t READ_CHUNK = 4096;

LinkError frame_error(protocol::FrameError error) { return LinkError{LinkError::Frame{std::move(error)}}; }

LinkError malformed(std::string text) {
  return frame_error(protocol::FrameError{protocol::FrameError::Malformed{std::move(text)}});
}

}  // namespace

std::optional<ReadOutcome> take_buffered_update(SessionReader& reader) {
  for (;;) {
    auto frame = protocol::next_frame(reader.frames);
    if (!frame) return ReadOutcome{frame_error(frame.error())};
    if (!*frame) return std::nullopt;
    auto message = protocol::read_server_message(**frame);
    if (!message) return ReadOutcome{frame_error(protocol::malformed_message(message.error()))};
    if (auto* piece = std::get_if<protocol::MessagePiece>(&*message)) {
      auto joined = protocol::join_message_piece(reader.pieces, piece->bytes, piece->more);
      if (!joined) return ReadOutcome{frame_error(joined.error())};
      if (!*joined) continue;
      auto whole = protocol::read_server_message(**joined);
      if (!whole) return ReadOutcome{frame_error(protocol::malformed_message(whole.error()))};
      message = std::move(whole);
    } else if (auto alone = protocol::check_no_pending_pieces(reader.pieces); !alone) {
      return ReadOutcome{frame_error(alone.error())};
    }
    auto update = protocol::apply_to_link(reader.copies, std::move(*message));
    if (!update) return ReadOutcome{malformed(std::move(update.error()))};
    protocol::remember_event(reader.copies, *update);
    return ReadOutcome{std::move(*update)};
  }
}

SessionReader::SessionReader(std::shared_ptr<quic::Connection> connection_, std::int64_t stream_)
    : connection(std::move(connection_)), stream(stream_), read_chunk(READ_CHUNK, 0) {}

std::optional<ReadOutcome> poll_link_update(SessionReader& reader) {
  for (;;) {
    if (auto outcome = take_buffered_update(reader)) return outcome;
    auto got = reader.connection->try_read(reader.stream, reader.read_chunk);
    if (!got) return ReadOutcome{std::move(got.error())};
    if (got->end) return ReadOutcome{StreamEnded{}};
    if (got->size == 0) return std::nullopt;
    protocol::append_to_frame_buffer(reader.frames, {reader.read_chunk.data(), got->size});
  }
}

asio::awaitable<ReadOutcome> read_link_update(SessionReader& reader) {
  for (;;) {
    if (auto outcome = poll_link_update(reader)) co_return std::move(*outcome);
    co_await reader.connection->signal().wait(quic::NO_DEADLINE);
  }
}

}  // namespace dm::net
