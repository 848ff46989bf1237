#pragma once
// The check of a downloaded release before anything is installed: newer than
// this client, the announced size and digest, and a signature by the game's
// release key over a record binding platform, version, size and digest.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace dm::protocol {

using Sha256 = std::array<std::uint8_t, 32>;
using Ed25519PublicKey = std::array<std::uint8_t, 32>;
using Ed25519Signature = std::array<std::uint8_t, 64>;

// The platform this build names in its update requests and release records.
inline constexpr std::string_view UPDATE_PLATFORM = "linux-x86_64";

// The largest package (and second size) a release may announce.
inline constexpr std::uint64_t MAX_RELEASE_SIZE = 268'435'456;

// The record kind's tag: 11 ASCII characters; the record holds them and a zero byte.
inline constexpr std::string_view RELEASE_RECORD_TAG = "dm-release1";
static_assert(RELEASE_RECORD_TAG.size() == 11);

// The fields of a release announcement that the check reads.
struct ReleaseAnnouncement {
  Ed25519Signature signature{};
  Sha256 digest{};
  std::uint64_t version = 0;
  std::uint64_t size = 0;
  std::uint64_t second_size = 0;
};

enum class ReleaseVerdict : std::uint8_t {
  NotNewer = 0,   // the release is not newer than this program
  WrongSize = 1,  // the bytes are not the size the release names
  Damaged = 2,    // the bytes do not hash to the release's digest
  Unsigned = 3,   // the signature is not the release key's
  Accepted = 4,   // no refusal
};

// The refusal's text; empty for Accepted.
[[nodiscard]] std::string_view text(ReleaseVerdict verdict);

// The SHA-256 digest of the bytes.
[[nodiscard]] Sha256 sha256_of(std::span<const std::uint8_t> bytes);

// The signed record: tag, platform length (u64 LE), platform, version,
// size (u64 LE each), digest; platform.size() + 68 bytes.
[[nodiscard]] std::vector<std::uint8_t> build_release_record(std::string_view platform, std::uint64_t version,
                                                             std::uint64_t size, const Sha256& digest);

// The first failing check decides: newer, sizes, digest, then the signature.
[[nodiscard]] ReleaseVerdict check_release(const Ed25519PublicKey& key, std::string_view platform,
                                           std::uint64_t running_version, const ReleaseAnnouncement& announcement,
                                           std::uint64_t received_bytes, const Sha256& received_digest);

}  // namespace dm::protocol
