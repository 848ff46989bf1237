/*
 * Turns received bytes into link updates: feeding only appends them, and a call of
 * next_link_update cuts frames, joins pieces and applies one message to the copies. A new error
 * goes through reader_fail, whose stored copy stops both functions from then on.
 */
#include "protocol/link/reader.hpp"

#include <utility>
#include <variant>

#include "protocol/messages/server_message.hpp"

namespace dm::protocol {

namespace {

std::optional<LinkStep> reader_fail(LinkReader& reader, FrameError error) {
  // Copied before the move below, since later calls answer from this field.
  reader.failed = error;
  // Nothing past the failure is read, so its bytes need not stay.
  drop_frame_buffer(reader.frames);
  reader.pieces.reset();
  return LinkStep(std::unexpect, std::move(error));
}

}  // namespace

void feed_link_reader(LinkReader& reader, std::span<const std::uint8_t> received) {
  if (reader.failed) return;
  append_to_frame_buffer(reader.frames, received);
}

std::optional<LinkStep> next_link_update(LinkReader& reader) {
  if (reader.failed) return LinkStep(std::unexpect, *reader.failed);
  for (;;) {
    auto frame = next_frame(reader.frames);
    if (!frame) return reader_fail(reader, std::move(frame.error()));
    if (!*frame) return std::nullopt;
    auto message = read_server_message(**frame);
    if (!message) return reader_fail(reader, malformed_message(message.error()));
    if (auto* piece = std::get_if<MessagePiece>(&*message)) {
      auto joined = join_message_piece(reader.pieces, piece->bytes, piece->more);
      if (!joined) return reader_fail(reader, std::move(joined.error()));
      // More pieces are due; the next frame may already be buffered, so the loop goes on.
      if (!*joined) continue;
      auto whole = read_server_message(**joined);
      if (!whole) return reader_fail(reader, malformed_message(whole.error()));
      message = std::move(whole);
    } else if (auto alone = check_no_pending_pieces(reader.pieces); !alone) {
      // A whole message may not arrive between the pieces of a split one.
      return reader_fail(reader, std::move(alone.error()));
    }
    auto update = apply_to_link(reader.copies, std::move(*message));
    if (!update) {
      return reader_fail(reader, FrameError{.kind = FrameError::Kind::Malformed, .detail = text(update.error())});
    }
    // Only an update that passed the checks above is remembered, and before it is moved out.
    remember_event(reader.copies, *update);
    return LinkStep(std::move(*update));
  }
}

}  // namespace dm::protocol
