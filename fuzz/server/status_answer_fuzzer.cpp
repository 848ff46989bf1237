// Reads the server's status answer stream and checks that a count, once
// read, is what the first frame says however the stream goes on, and that
// every refusal has a text for the player.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "protocol/wire/codec.hpp"
#include "protocol/wire/frame.hpp"
#include "server/status_answer.hpp"

using namespace dm;

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> answer(data, size);
  const auto count = net::decode_status_answer(answer);
  if (!count) {
    check(!net::text(count.error()).empty());
    return 0;
  }
  check(!answer.empty());
  // Bytes after the first frame never change the count.
  std::vector<std::uint8_t> longer(answer.begin(), answer.end());
  longer.insert(longer.end(), answer.begin(), answer.end());
  longer.push_back(0x80);
  const auto again = net::decode_status_answer(longer);
  check(again.has_value() && *again == *count);
  // The count written the way a server writes it reads back the same.
  protocol::Bytes payload;
  protocol::write_varint(payload, *count);
  const auto frame = protocol::write_frame(payload);
  check(frame.has_value());
  const auto written = net::decode_status_answer(*frame);
  check(written.has_value() && *written == *count);
  return 0;
}
