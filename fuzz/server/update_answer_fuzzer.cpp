// Reads update answers and checks that a decoded answer, written again in
// its shortest form, reads back the same, that a cut announcement is always
// refused, and that the request stream reads back as what was asked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "protocol/wire/codec.hpp"
#include "protocol/wire/frame.hpp"
#include "server/update_answer.hpp"

using namespace dm;

namespace {

// The same input serves two independent checks: first as the payload of an answer, then as a
// version and platform name from which a request is built. The answer goes through decode, encode
// and decode again, with the two decoded values compared field by field. The request is encoded
// once and then taken apart piece by piece with the frame buffer and the Reader.
void check(bool holds) {
  if (!holds) std::abort();
}

// The leading number tells the answers apart: 2 starts an announcement, while the other kind is
// nothing but its own index. The signature goes last, which the cut in check_answer relies on.
protocol::Bytes encode(const net::UpdateAnswer& answer) {
  protocol::Bytes out;
  if (const auto* nothing = std::get_if<net::NothingToInstall>(&answer)) {
    protocol::write_varint(out, nothing->index);
    return out;
  }
  const auto& a = std::get<protocol::ReleaseAnnouncement>(answer);
  protocol::write_varint(out, 2);
  protocol::write_varint(out, a.version);
  protocol::write_varint(out, a.size);
  protocol::write_varint(out, a.second_size);
  protocol::write_raw(out, a.digest);
  protocol::write_raw(out, a.signature);
  return out;
}

bool same(const net::UpdateAnswer& x, const net::UpdateAnswer& y) {
  if (x.index() != y.index()) return false;
  // Equal variant indexes were established above, so y holds the same alternative; get<0> needs
  // NothingToInstall to stay the first one.
  if (const auto* n = std::get_if<net::NothingToInstall>(&x)) return n->index == std::get<0>(y).index;
  const auto& a = std::get<protocol::ReleaseAnnouncement>(x);
  const auto& b = std::get<protocol::ReleaseAnnouncement>(y);
  return a.version == b.version && a.size == b.size && a.second_size == b.second_size && a.digest == b.digest &&
         a.signature == b.signature;
}

void check_answer(std::span<const std::uint8_t> payload) {
  const auto answer = net::decode_update_answer(payload);
  if (!answer) {
    check(!net::text(answer.error()).empty());
    return;
  }
  if (const auto* n = std::get_if<net::NothingToInstall>(&*answer)) check(n->index < 2);
  const auto written = encode(*answer);
  // The payload may carry extra bytes after the answer, so the rewritten form may be shorter but
  // must not be longer.
  check(written.size() <= payload.size());
  const auto again = net::decode_update_answer(written);
  check(again.has_value() && same(*again, *answer));
  // Whatever follows the answer in its frame is ignored.
  auto longer = written;
  // The tail is the whole original payload, so it begins with bytes that would themselves decode
  // as an answer.
  longer.insert(longer.end(), payload.begin(), payload.end());
  const auto with_tail = net::decode_update_answer(longer);
  check(with_tail.has_value() && same(*with_tail, *answer));
  // An announcement missing its last signature byte is no announcement.
  if (std::holds_alternative<protocol::ReleaseAnnouncement>(*answer)) {
    const auto cut = std::span<const std::uint8_t>(written).first(written.size() - 1);
    check(!net::decode_update_answer(cut).has_value());
  }
}

// The first 8 bytes become the version in the machine's own byte order and the rest the platform
// name, so 11 bytes of input give a three-byte name. Exactly 8 bytes test an empty name.
void check_request(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 8) return;
  std::uint64_t version = 0;
  std::memcpy(&version, bytes.data(), sizeof version);
  const std::string platform(reinterpret_cast<const char*>(bytes.data() + 8), bytes.size() - 8);
  // This leaves 5,536 bytes of the frame for the name's length and the version.
  if (platform.size() > 60'000) return;  // a frame holds at most 65,536 bytes
  const auto stream = net::encode_update_request({platform, version});
  const auto preamble = net::UPDATE_PREAMBLE.size();
  // At least one byte must follow the preamble, which also keeps the comparison and the subspan
  // below within the stream.
  check(stream.size() > preamble);
  check(std::memcmp(stream.data(), net::UPDATE_PREAMBLE.data(), preamble) == 0);
  protocol::FrameBuffer buffer(false);
  protocol::append_to_frame_buffer(buffer, std::span<const std::uint8_t>(stream).subspan(preamble));
  const auto frame = protocol::next_frame(buffer);
  // Both layers of the result must hold a value before the double dereference below.
  check(frame.has_value() && frame->has_value());
  // The single frame must use up everything after the preamble.
  check(buffer.consumed == buffer.filled);
  protocol::Reader in(**frame);
  const auto text_length = in.read_count();
  check(text_length.has_value() && *text_length == platform.size());
  const auto text = in.read_raw(platform.size());
  // The name can hold arbitrary bytes, zeros included, so it is compared by length and raw
  // content.
  check(text.has_value() && std::memcmp(text->data(), platform.data(), platform.size()) == 0);
  const auto read_version = in.read_u64();
  check(read_version.has_value() && *read_version == version && in.remaining() == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  check_answer(input);
  check_request(input);
  return 0;
}
