/*
 * Tests how a downloaded update is judged: its hash, the layout of the signed record, the verdict
 * of check_release and the refusal texts. Most verdict tests build a SignedRelease, which makes a
 * fresh key pair, fills a package, describes it in an announcement and signs the record made from
 * that. A test then alters the announcement, the received count, the digest or the key and asks
 * for the verdict. The signature covers the version and size as they stood when sign last ran, so
 * a test that changes either and still expects Accepted must sign again.
 */
#include "protocol/update/keys.hpp"

#include <gtest/gtest.h>
#include <sodium.h>

#include <string>
#include <vector>

namespace dm::protocol {
namespace {

using B = std::vector<std::uint8_t>;

B bytes_of(std::string_view s) { return B(s.begin(), s.end()); }

// Writes two lower-case digits per byte, high half first and without separators, so a 32-byte
// digest becomes 64 characters.
std::string hex(std::span<const std::uint8_t> b) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (auto x : b) {
    out += digits[x >> 4];
    out += digits[x & 15];
  }
  return out;
}

TEST(ReleaseCheck, Sha256MatchesKnownDigests) {
  EXPECT_EQ(hex(sha256_of({})), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hex(sha256_of(bytes_of("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// Walks the record by offset: an 11-byte tag, a zero byte, the platform's length in 8 bytes, the
// platform, 8 bytes each for version and size, then the 32-byte digest. That makes 68 bytes plus
// the platform. For linux-x86_64, 12 characters long, the record has 80 bytes, with the version at
// 32, the size at 40 and the digest at 48.
TEST(ReleaseCheck, RecordLaysOutItsFieldsLittleEndian) {
  Sha256 digest{};
  // Runs from 0xD0 to 0xEF, so no two bytes are equal and a shifted or reordered digest would
  // show.
  for (std::size_t i = 0; i < digest.size(); ++i) digest[i] = static_cast<std::uint8_t>(0xD0 + i);
  for (const std::string_view platform : {std::string_view{}, std::string_view{"linux-x86_64"},
                                          std::string_view{"windows-x86_64"}}) {
    const auto record = build_release_record(platform, 0x0102030405060708, 0x1122, digest);
    const std::size_t n = platform.size();
    // Has to be a fatal check, because the ranges below reach offset 36 + n and would run past a
    // shorter record.
    ASSERT_EQ(record.size(), n + 68) << platform;
    EXPECT_EQ(std::string(record.begin(), record.begin() + 11), RELEASE_RECORD_TAG);
    EXPECT_EQ(record[11], 0);
    EXPECT_EQ(B(record.begin() + 12, record.begin() + 20), (B{static_cast<std::uint8_t>(n), 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::string(record.begin() + 20, record.begin() + 20 + n), platform);
    EXPECT_EQ(B(record.begin() + 20 + n, record.begin() + 28 + n), (B{8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(B(record.begin() + 28 + n, record.begin() + 36 + n), (B{0x22, 0x11, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(B(record.begin() + 36 + n, record.end()), B(digest.begin(), digest.end()));
  }
}

// A release signed at test time with a key pair made for the test.
struct SignedRelease {
  Ed25519PublicKey key{};
  std::array<std::uint8_t, crypto_sign_SECRETKEYBYTES> secret{};
  B package;
  ReleaseAnnouncement announcement;

  SignedRelease(std::string_view platform, std::uint64_t version, std::size_t size) {
    // sodium_init returns 1 when the library is already set up, so only a negative result is a
    // failure.
    EXPECT_GE(sodium_init(), 0);
    crypto_sign_keypair(key.data(), secret.data());
    package.resize(size);
    // The cast keeps the low 8 bits: byte 0 is 7, byte 1 is 38, and byte 9 is 286 - 256 = 30.
    for (std::size_t i = 0; i < size; ++i) package[i] = static_cast<std::uint8_t>(i * 31 + 7);
    announcement.digest = sha256_of(package);
    announcement.version = version;
    announcement.size = size;
    announcement.second_size = size / 2;
    sign(platform);
  }
  // Signs the announcement's current values for the platform passed in, which may differ from the
  // one a test later checks against.
  void sign(std::string_view platform) {
    const auto record = build_release_record(platform, announcement.version, announcement.size, announcement.digest);
    crypto_sign_detached(announcement.signature.data(), nullptr, record.data(), record.size(), secret.data());
  }
  // A plain fill of memory about to be destroyed may be optimised away; sodium_memzero is not.
  ~SignedRelease() { sodium_memzero(secret.data(), secret.size()); }
};

// Cases with two faults fix the order of the checks: the version comes before the digest, the size
// before the digest, and the digest before the signature.
TEST(ReleaseCheck, FirstFailingCheckDecides) {
  const std::uint64_t running = 40;
  struct Case {
    const char* name;
    void (*change)(SignedRelease&, std::uint64_t& received, Sha256& got, Ed25519PublicKey& key);
    ReleaseVerdict want;
  };
  const std::vector<Case> cases = {
      {"all good", [](SignedRelease&, std::uint64_t&, Sha256&, Ed25519PublicKey&) {}, ReleaseVerdict::Accepted},
      {"same version, all else right",
       [](SignedRelease& r, std::uint64_t&, Sha256&, Ed25519PublicKey&) {
         // Equal to the running version, and signed again so that nothing but the version can
         // cause the refusal.
         r.announcement.version = 40;
         r.sign(UPDATE_PLATFORM);
       },
       ReleaseVerdict::NotNewer},
      {"older and damaged", [](SignedRelease& r, std::uint64_t&, Sha256& got, Ed25519PublicKey&) {
         r.announcement.version = 3;
         got[0] ^= 1;
       },
       ReleaseVerdict::NotNewer},
      {"short download", [](SignedRelease&, std::uint64_t& received, Sha256&, Ed25519PublicKey&) { --received; },
       ReleaseVerdict::WrongSize},
      {"second size too large", [](SignedRelease& r, std::uint64_t&, Sha256&, Ed25519PublicKey&) {
         r.announcement.second_size = 268'435'457;
         r.sign(UPDATE_PLATFORM);
       },
       ReleaseVerdict::WrongSize},
      {"second size at the limit", [](SignedRelease& r, std::uint64_t&, Sha256&, Ed25519PublicKey&) {
         // The second size is not an input of the record, so the signature from the constructor
         // still matches.
         r.announcement.second_size = 268'435'456;
       },
       ReleaseVerdict::Accepted},
      {"wrong size and damaged", [](SignedRelease&, std::uint64_t& received, Sha256& got, Ed25519PublicKey&) {
         ++received;
         got[5] ^= 1;
       },
       ReleaseVerdict::WrongSize},
      {"last digest byte differs, no signature checked",
       [](SignedRelease& r, std::uint64_t&, Sha256& got, Ed25519PublicKey&) {
         // Changes only the last of the 32 bytes, so a comparison that stopped early would miss
         // it.
         got[31] ^= 0x80;
         r.announcement.signature[0] ^= 1;
       },
       ReleaseVerdict::Damaged},
      {"signed for another platform", [](SignedRelease& r, std::uint64_t&, Sha256&, Ed25519PublicKey&) {
         r.sign("windows-x86_64");
       },
       ReleaseVerdict::Unsigned},
      {"another key", [](SignedRelease&, std::uint64_t&, Sha256&, Ed25519PublicKey& key) { key[0] ^= 1; },
       ReleaseVerdict::Unsigned},
      {"signature of another version", [](SignedRelease& r, std::uint64_t&, Sha256&, Ed25519PublicKey&) {
         // 42 is newer than 40 and passes the version check, but the signature was made for 41.
         r.announcement.version = 42;
       },
       ReleaseVerdict::Unsigned},
  };
  for (const auto& c : cases) {
    // Each case starts from a release that would be accepted: version 41 against the running 40,
    // and 1000 bytes. The copies below let a case change what arrived without touching what was
    // announced.
    SignedRelease release(UPDATE_PLATFORM, 41, 1000);
    std::uint64_t received = release.package.size();
    Sha256 got = sha256_of(release.package);
    Ed25519PublicKey key = release.key;
    c.change(release, received, got, key);
    EXPECT_EQ(check_release(key, UPDATE_PLATFORM, running, release.announcement, received, got), c.want) << c.name;
  }
}

TEST(ReleaseCheck, AnnouncedSizeIsLimitedTo256MiB) {
  // The size check needs no package of that size: the received count and
  // digest are given as numbers.
  SignedRelease release(UPDATE_PLATFORM, 2, 0);
  for (const auto& [size, want] : std::vector<std::pair<std::uint64_t, ReleaseVerdict>>{
           {268'435'456, ReleaseVerdict::Accepted}, {268'435'457, ReleaseVerdict::WrongSize}}) {
    release.announcement.size = size;
    // The size is part of the record, so without a new signature the first row would end as
    // Unsigned.
    release.sign(UPDATE_PLATFORM);
    EXPECT_EQ(check_release(release.key, UPDATE_PLATFORM, 1, release.announcement, size, release.announcement.digest),
              want)
        << size;
  }
}

// Both calls use the same key, announcement and digest; only the platform put into the rebuilt
// record differs.
TEST(ReleaseCheck, OtherPlatformsRecordsVerifyForThatPlatformOnly) {
  SignedRelease release("windows-x86_64", 9, 64);
  const Sha256 got = sha256_of(release.package);
  EXPECT_EQ(check_release(release.key, "windows-x86_64", 8, release.announcement, 64, got), ReleaseVerdict::Accepted);
  EXPECT_EQ(check_release(release.key, UPDATE_PLATFORM, 8, release.announcement, 64, got), ReleaseVerdict::Unsigned);
}

TEST(ReleaseCheck, RefusalTexts) {
  EXPECT_EQ(text(ReleaseVerdict::NotNewer), "the update is not newer than this version");
  EXPECT_EQ(text(ReleaseVerdict::WrongSize), "the update has the wrong size");
  EXPECT_EQ(text(ReleaseVerdict::Damaged), "the update arrived damaged");
  EXPECT_EQ(text(ReleaseVerdict::Unsigned), "the update is not signed by the game's key");
  EXPECT_EQ(text(ReleaseVerdict::Accepted), "");
}

}  // namespace
}  // namespace dm::protocol
