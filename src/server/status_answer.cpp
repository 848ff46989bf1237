/*
 * Reads the player count out of a gathered answer by way of the protocol's frame buffer and
 * reader, turning each failure into a LinkError.
 */
#include "server/status_answer.hpp"

#include <string>
#include <utility>

#include "protocol/wire/codec.hpp"
#include "protocol/wire/frame.hpp"

namespace dm::net {

std::expected<std::uint32_t, LinkError> decode_status_answer(std::span<const std::uint8_t> answer) {
  protocol::FrameBuffer buffer(false);
  protocol::append_to_frame_buffer(buffer, answer);
  auto frame = protocol::next_frame(buffer);
  if (!frame) return std::unexpected(frame_link_error(frame.error()));
  // No error and no frame either: the answer ended before its first frame was whole.
  if (!*frame) return std::unexpected(LinkError{LinkError::Kind::NoStatus});
  protocol::Reader reader(**frame);
  auto count = reader.read_u32();
  if (!count) return std::unexpected(frame_link_error(protocol::malformed_message(count.error())));
  return *count;
}

}  // namespace dm::net
