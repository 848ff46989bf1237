/*
 * Writes the update question and reads its answer, both through the protocol's codec. The question
 * is a bare preamble followed by one frame with the platform and version. The answer is a variant:
 * an index alone, or a release announcement.
 */
#include "server/update_answer.hpp"

#include "protocol/wire/codec.hpp"
#include "protocol/wire/frame.hpp"

namespace dm::net {

std::vector<std::uint8_t> encode_update_request(const UpdateRequest& request) {
  protocol::Bytes payload;
  protocol::write_text(payload, request.platform);
  protocol::write_varint(payload, request.version);
  // The preamble stands outside the frame, so the frame's length doesn't count it.
  std::vector<std::uint8_t> out(UPDATE_PREAMBLE.begin(), UPDATE_PREAMBLE.end());
  // A platform text is short; a frame of it always fits.
  auto frame = protocol::write_frame(payload);
  if (frame) out.insert(out.end(), frame->begin(), frame->end());
  return out;
}

std::expected<UpdateAnswer, LinkError> decode_update_answer(std::span<const std::uint8_t> payload) {
  auto fail = [](protocol::CodecError e) {
    return std::unexpected(frame_link_error(protocol::malformed_message(e)));
  };
  protocol::Reader in(payload);
  auto index = in.read_variant(3);
  if (!index) return fail(index.error());
  // Indexes 0 and 1 carry no fields that are read here; the index itself is kept to tell them
  // apart.
  if (*index < 2) return NothingToInstall{static_cast<std::uint8_t>(*index)};
  protocol::ReleaseAnnouncement a;
  // Each read moves the reader on, so these must keep the order of the fields on the wire.
  auto version = in.read_u64();
  if (!version) return fail(version.error());
  auto size = in.read_u64();
  if (!size) return fail(size.error());
  auto packed = in.read_u64();
  if (!packed) return fail(packed.error());
  auto digest = in.read_array<32>();
  if (!digest) return fail(digest.error());
  auto signature = in.read_array<64>();
  if (!signature) return fail(signature.error());
  a.version = *version;
  a.size = *size;
  a.second_size = *packed;
  a.digest = *digest;
  a.signature = *signature;
  return a;
}

}  // namespace dm::net
