// Unpacks packages under input-chosen announced sizes and checks the bounds
// that keep a hostile package from costing memory: never more than the
// announced size + 1 bytes out, and the same bytes as the library's one-shot
// decoder whenever that decoder can unpack the frame within the bound.
//
// Input: 4 bytes little-endian choosing the announced size, then the package.
// The frame header reader is in the part of the library marked experimental.
#define ZSTD_STATIC_LINKING_ONLY
#include <zstd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "server/release_package.hpp"

using namespace dm;
using protocol::ReleaseVerdict;

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Small sizes keep each run fast; a set top bit asks for sizes past the
// limit, which must be refused before anything is reserved.
std::uint64_t announced_size(std::uint32_t chosen) {
  if ((chosen & 0x8000'0000u) != 0) return protocol::MAX_RELEASE_SIZE + 1 + (chosen & 0x7FFF'FFFFu);
  return chosen % (1u << 20);
}

// The library's one-shot decoder on the first frame, into at most `cap` bytes.
std::optional<std::vector<std::uint8_t>> reference(std::span<const std::uint8_t> packed, std::size_t cap) {
  const std::size_t frame = ZSTD_findFrameCompressedSize(packed.data(), packed.size());
  if (ZSTD_isError(frame)) return std::nullopt;
  ZSTD_frameHeader header{};
  if (ZSTD_getFrameHeader(&header, packed.data(), packed.size()) != 0) return std::nullopt;
  if (header.frameType != ZSTD_frame || header.windowSize > (std::uint64_t{1} << 27)) return std::nullopt;
  std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> ctx(ZSTD_createDCtx(), ZSTD_freeDCtx);
  std::vector<std::uint8_t> out(cap);
  const std::size_t n = ZSTD_decompressDCtx(ctx.get(), out.data(), out.size(), packed.data(), frame);
  if (ZSTD_isError(n)) return std::nullopt;
  out.resize(n);
  return out;
}

// True when the library's streaming decoder itself reports a fault on the
// package (it is stricter than the one-shot decoder, about block sizes).
bool streaming_refuses(std::span<const std::uint8_t> packed, std::size_t cap) {
  std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> ctx(ZSTD_createDCtx(), ZSTD_freeDCtx);
  ZSTD_DCtx_setParameter(ctx.get(), ZSTD_d_windowLogMax, 27);
  std::vector<std::uint8_t> out(cap);
  ZSTD_inBuffer input{packed.data(), packed.size(), 0};
  for (;;) {
    ZSTD_outBuffer output{out.data(), out.size(), 0};
    const std::size_t r = ZSTD_decompressStream(ctx.get(), &output, &input);
    if (ZSTD_isError(r)) return true;
    if (r == 0 || (input.pos == input.size && output.pos < output.size)) return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::uint64_t announced = announced_size(le32(data));
  const std::span<const std::uint8_t> packed(data + 4, size - 4);
  const auto unpacked = net::unpack_release(packed, announced);

  if (announced > protocol::MAX_RELEASE_SIZE) {
    check(!unpacked.has_value());
    return 0;
  }
  const std::size_t cap = static_cast<std::size_t>(announced) + 1;
  if (unpacked) {
    check(unpacked->size() <= cap);
    // Only a Zstandard frame at the first byte unpacks; a skippable one does not.
    check(packed.size() >= 4 && le32(packed.data()) == ZSTD_MAGICNUMBER);
  } else {
    check(unpacked.error() == ReleaseVerdict::Damaged);
  }
  // A frame the one-shot decoder unpacks within the bound unpacks to the
  // same bytes, unless the streaming decoder finds a fault in it.
  if (packed.size() >= 4 && le32(packed.data()) == ZSTD_MAGICNUMBER) {
    if (const auto expected = reference(packed, cap)) {
      if (unpacked) {
        check(*unpacked == *expected);
      } else {
        check(streaming_refuses(packed, cap));
      }
    }
  }
  if (!unpacked || unpacked->empty() || unpacked->size() > announced) return 0;
  // An announcement of the exact size, or of one byte less, yields the same bytes.
  const auto exact = net::unpack_release(packed, unpacked->size());
  check(exact.has_value() && *exact == *unpacked);
  const auto short_by_one = net::unpack_release(packed, unpacked->size() - 1);
  check(short_by_one.has_value() && *short_by_one == *unpacked);
  return 0;
}
