/*
 * Decides whether a downloaded release may be accepted, using libsodium for hashing, comparing and
 * verifying. A caller hashes the received bytes with sha256_of and hands the digest to
 * check_release, which rebuilds the signed record through build_release_record and verifies the
 * signature over it. The record's byte layout must match what was signed exactly, or no signature
 * verifies.
 */
#include "protocol/update/keys.hpp"

#include <sodium.h>

#include "base/invariant.hpp"

namespace dm::protocol {

namespace {

// The static runs sodium_init once, even with several threads calling. It returns 0 on the first
// start and 1 if the library was already started, so only a negative result is a failure.
void start_sodium() {
  static const bool started = sodium_init() >= 0;
  base::require(started, "libsodium starts");
}

// Shifting makes the byte order independent of the host: 258 is appended as 02 01 and six zero
// bytes.
void append_u64_le(std::vector<std::uint8_t>& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

std::string_view text(ReleaseVerdict verdict) {
  switch (verdict) {
    case ReleaseVerdict::NotNewer: return "the update is not newer than this version";
    case ReleaseVerdict::WrongSize: return "the update has the wrong size";
    case ReleaseVerdict::Damaged: return "the update arrived damaged";
    case ReleaseVerdict::Unsigned: return "the update is not signed by the game's key";
    case ReleaseVerdict::Accepted: return "";
  }
  return "";
}

Sha256 sha256_of(std::span<const std::uint8_t> bytes) {
  static_assert(crypto_hash_sha256_BYTES == 32, "a SHA-256 is 32 bytes");
  // The static_assert tests the header's constant; this call asks the library actually linked.
  base::require(crypto_hash_sha256_bytes() == 32, "a SHA-256 is 32 bytes");
  start_sodium();
  Sha256 out{};
  crypto_hash_sha256(out.data(), bytes.data(), bytes.size());
  return out;
}

std::vector<std::uint8_t> build_release_record(std::string_view platform, std::uint64_t version,
                                               std::uint64_t size, const Sha256& digest) {
  std::vector<std::uint8_t> out;
  // The fixed part is 11 tag bytes, a zero, three 8-byte integers and a 32-byte digest, 68 in all.
  // A 12-character platform gives an 80-byte record.
  out.reserve(platform.size() + 68);
  out.insert(out.end(), RELEASE_RECORD_TAG.begin(), RELEASE_RECORD_TAG.end());
  out.push_back(0);
  append_u64_le(out, platform.size());
  out.insert(out.end(), platform.begin(), platform.end());
  append_u64_le(out, version);
  append_u64_le(out, size);
  out.insert(out.end(), digest.begin(), digest.end());
  return out;
}

ReleaseVerdict check_release(const Ed25519PublicKey& key, std::string_view platform, std::uint64_t running_version,
                             const ReleaseAnnouncement& announcement, std::uint64_t received_bytes,
                             const Sha256& received_digest) {
  // An equal version is refused too, so running 7 accepts 8 but neither 7 nor 6.
  if (announcement.version <= running_version) return ReleaseVerdict::NotNewer;
  if (received_bytes != announcement.size || announcement.size > MAX_RELEASE_SIZE ||
      announcement.second_size > MAX_RELEASE_SIZE) {
    return ReleaseVerdict::WrongSize;
  }
  start_sodium();
  // Constant-time, though the digest is no secret.
  if (sodium_memcmp(received_digest.data(), announcement.digest.data(), received_digest.size()) != 0) {
    return ReleaseVerdict::Damaged;
  }
  static_assert(crypto_sign_PUBLICKEYBYTES == 32 && crypto_sign_BYTES == 64);
  // The platform comes from the caller, not the announcement, so a record signed for another
  // platform ends as Unsigned.
  const auto record = build_release_record(platform, announcement.version, announcement.size, announcement.digest);
  const int verified =
      crypto_sign_verify_detached(announcement.signature.data(), record.data(), record.size(), key.data());
  return verified == 0 ? ReleaseVerdict::Accepted : ReleaseVerdict::Unsigned;
}

}  // namespace dm::protocol
