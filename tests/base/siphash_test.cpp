#include "base/siphash.hpp"

#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <cstring>
#include <vector>

namespace dm::base {
namespace {

SipKeys keys_of(const unsigned char (&key)[16]) {
  SipKeys k;
  std::memcpy(&k.k0, key, 8);
  std::memcpy(&k.k1, key + 8, 8);
  return k;
}

// libsodium's short hash is SipHash-2-4; agreeing with it at every length
// across the 8-byte block boundary checks the rounds, padding and key layout
// that SipHash-1-3 shares.
TEST(SipHash, TwoFourMatchesLibsodiumAtEveryLength) {
  ASSERT_GE(sodium_init(), 0);
  unsigned char key[16];
  for (int i = 0; i < 16; ++i) key[i] = static_cast<unsigned char>(i);
  std::vector<unsigned char> message;
  for (int len = 0; len < 64; ++len) {
    unsigned char expected[8];
    crypto_shorthash(expected, message.data(), message.size(), key);
    SipHasher<2, 4> h(keys_of(key));
    h.write(message.data(), message.size());
    std::uint64_t got = h.finish();
    EXPECT_EQ(std::memcmp(&got, expected, 8), 0) << "length " << len;
    message.push_back(static_cast<unsigned char>(len));
  }
}

TEST(SipHash, WritesInPiecesEqualOneWrite) {
  SipKeys keys{0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL};
  const char text[] = "the quick brown fox jumps";
  SipHash13 whole(keys);
  whole.write(text, sizeof text - 1);
  SipHash13 pieces(keys);
  pieces.write(text, 3);
  pieces.write(text + 3, 9);
  pieces.write(text + 12, sizeof text - 13);
  EXPECT_EQ(whole.finish(), pieces.finish());
  EXPECT_NE(whole.finish(), siphash13(SipKeys{1, 2}, std::as_bytes(std::span(text, sizeof text - 1))));
}

// Integers are placed into the word being filled whole; at every offset
// into that word they must hash as their little-endian bytes do.
TEST(SipHash, IntegersHashAsTheirLittleEndianBytesAtEveryOffset) {
  const SipKeys keys{0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL};
  const std::byte lead[15] = {};
  for (std::size_t offset = 0; offset < sizeof lead; ++offset) {
    SipHash13 ints(keys);
    SipHash13 bytes(keys);
    ints.write(lead, offset);
    bytes.write(lead, offset);
    ints.write_int(std::uint8_t{0xa1});
    ints.write_int(std::uint16_t{0xb2c3});
    ints.write_int(std::int32_t{-0x1d2e3f41});
    ints.write_int(std::uint64_t{0x8899aabbccddeeffULL});
    ints.write_int(std::uint16_t{0x0102});
    const std::uint8_t le[] = {0xa1, 0xc3, 0xb2, 0xbf, 0xc0, 0xd1, 0xe2, 0xff, 0xee,
                               0xdd, 0xcc, 0xbb, 0xaa, 0x99, 0x88, 0x02, 0x01};
    bytes.write(le, sizeof le);
    EXPECT_EQ(ints.finish(), bytes.finish()) << "after " << offset << " bytes";
  }
}

TEST(SipHash, EveryMapDrawsFreshKeys) {
  HashMap<int, int> a;
  HashMap<int, int> b;
  auto ka = a.hash_function().keys;
  auto kb = b.hash_function().keys;
  EXPECT_FALSE(ka.k0 == kb.k0 && ka.k1 == kb.k1);
}

}  // namespace
}  // namespace dm::base
