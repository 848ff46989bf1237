/*
 * Turns one stream's bytes into outcomes for the session: an update, the stream's end or an error.
 * A read fills the chunk, the link reader gathers it, and a whole update comes out. Waiting
 * happens only after a poll finds nothing.
 */
#include "server/reader.hpp"

namespace dm::net {

namespace {

// Large enough to take a whole sector frame in one read.
constexpr std::size_t READ_CHUNK = 64 * 1024;

}  // namespace

std::optional<ReadOutcome> take_buffered_update(SessionReader& reader) {
  auto step = protocol::next_link_update(reader.link);
  if (!step) return std::nullopt;
  if (!*step) return ReadOutcome{frame_link_error(step->error())};
  return ReadOutcome{std::move(**step)};
}

SessionReader::SessionReader(std::shared_ptr<quic::Connection> connection_, std::int64_t stream_)
    : connection(std::move(connection_)), stream(stream_), read_chunk(READ_CHUNK, 0) {}

std::optional<ReadOutcome> poll_link_update(SessionReader& reader) {
  for (;;) {
    // Buffered updates go first: one chunk can bring several, and each call hands out just one.
    if (auto outcome = take_buffered_update(reader)) return outcome;
    auto got = reader.connection->try_read(reader.stream, reader.read_chunk);
    if (!got) return ReadOutcome{std::move(got.error())};
    if (got->end) return ReadOutcome{StreamEnded{}};
    if (got->size == 0) return std::nullopt;
    protocol::feed_link_reader(reader.link, {reader.read_chunk.data(), got->size});
  }
}

asio::awaitable<ReadOutcome> read_link_update(SessionReader& reader) {
  for (;;) {
    // Polled before the wait, as an update left from an earlier read needs no new signal.
    if (auto outcome = poll_link_update(reader)) co_return std::move(*outcome);
    co_await reader.connection->signal().wait(quic::NO_DEADLINE);
  }
}

}  // namespace dm::net
