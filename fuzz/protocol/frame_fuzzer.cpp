// Cuts frames out of a stream delivered in input-chosen chunks and checks
// that the chunking never changes what comes out, nor breaks the buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "protocol/wire/frame.hpp"

using namespace dm::protocol;

namespace {

// Cuts the same stream twice, once whole and once in chunks with wiping on, and aborts if the
// payloads or the final error differ. The input's first byte says how many of the next bytes are
// chunk sizes; the rest is the stream.
void check(bool holds) {
  if (!holds) std::abort();
}

struct Outcome {
  std::vector<std::vector<std::uint8_t>> payloads;
  std::optional<FrameError> error;
};

Outcome cut(std::span<const std::uint8_t> stream, std::span<const std::uint8_t> chunk_sizes, bool wipe) {
  FrameBuffer buffer(wipe);
  Outcome out;
  std::size_t at = 0, k = 0;
  while (at < stream.size()) {
    // The added 1 makes chunks of 1 to 256 bytes, so a size byte of 0 still moves the stream on.
    std::size_t n = chunk_sizes.empty() ? stream.size() : 1 + chunk_sizes[k++ % chunk_sizes.size()];
    n = n < stream.size() - at ? n : stream.size() - at;
    append_to_frame_buffer(buffer, stream.subspan(at, n));
    at += n;
    // Drains every whole frame before more bytes are added; an empty result means the next frame
    // is still incomplete.
    for (;;) {
      auto next = next_frame(buffer);
      check(buffer.consumed <= buffer.filled && buffer.filled <= buffer.bytes.size());
      if (!next) {
        out.error = next.error();
        return out;
      }
      if (!*next) break;
      check((*next)->size() <= MAX_FRAME_PAYLOAD);
      out.payloads.emplace_back((*next)->begin(), (*next)->end());
    }
  }
  if (wipe) {
    auto taken = take_frame_bytes(buffer);
    check(taken.wipe);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // At most 15 sizes, cut to what is there: a first byte of 9 with size 5 gives 4 sizes and an
  // empty stream.
  const std::size_t split = data[0] % 16 < size ? data[0] % 16 : size - 1;
  const std::span<const std::uint8_t> chunk_sizes(data + 1, split);
  const std::span<const std::uint8_t> stream(data + 1 + split, size - 1 - split);
  const Outcome whole = cut(stream, {}, false);
  const Outcome chunked = cut(stream, chunk_sizes, true);
  check(whole.payloads == chunked.payloads);
  check(whole.error == chunked.error);
  for (const auto& p : whole.payloads) {
    auto frame = write_frame(p);
    check(frame.has_value());
  }
  return 0;
}
