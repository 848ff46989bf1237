#include "server/release_package.hpp"

#include <zstd.h>

#include <memory>

namespace dm::net {

namespace {

using protocol::ReleaseVerdict;

// The largest window a package may ask the decoder for: 2^27 bytes.
constexpr int MAX_WINDOW_LOG = 27;

}  // namespace

std::expected<std::vector<std::uint8_t>, ReleaseVerdict> unpack_release(std::span<const std::uint8_t> packed,
                                                                        std::uint64_t unpacked_size) {
  // A skippable frame is no package: the one frame must start at once.
  if (packed.size() < 4) return std::unexpected(ReleaseVerdict::Damaged);
  const std::uint32_t magic = static_cast<std::uint32_t>(packed[0]) | static_cast<std::uint32_t>(packed[1]) << 8 |
                              static_cast<std::uint32_t>(packed[2]) << 16 | static_cast<std::uint32_t>(packed[3]) << 24;
  if (magic != ZSTD_MAGICNUMBER) return std::unexpected(ReleaseVerdict::Damaged);
  if (unpacked_size >= protocol::MAX_RELEASE_SIZE + 1) return std::unexpected(ReleaseVerdict::WrongSize);
  std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> ctx(ZSTD_createDCtx(), ZSTD_freeDCtx);
  if (!ctx || ZSTD_isError(ZSTD_DCtx_setParameter(ctx.get(), ZSTD_d_windowLogMax, MAX_WINDOW_LOG)))
    return std::unexpected(ReleaseVerdict::Damaged);
  const std::size_t cap = static_cast<std::size_t>(unpacked_size) + 1;
  std::vector<std::uint8_t> out;
  out.reserve(cap);
  out.resize(cap);
  ZSTD_inBuffer input{packed.data(), packed.size(), 0};
  ZSTD_outBuffer output{out.data(), cap, 0};
  for (;;) {
    const std::size_t r = ZSTD_decompressStream(ctx.get(), &output, &input);
    if (ZSTD_isError(r)) return std::unexpected(ReleaseVerdict::Damaged);
    if (r == 0) break;             // the frame is complete
    if (output.pos == cap) break;  // more than announced: the size check refuses it
    // Room left in the output means the decoder gave all it could: with
    // no input left the frame was cut short.
    if (input.pos == input.size) return std::unexpected(ReleaseVerdict::Damaged);
  }
  out.resize(output.pos);
  return out;
}

}  // namespace dm::net
