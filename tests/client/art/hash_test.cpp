#include "client/art/hash.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace dm::client {
namespace {

// Expected values worked out apart from the code, as counts of 2^-24.
TEST(ArtHashes, UnitHashSeedUnitAndHashFractionGiveTheirAvalanche) {
  struct Case {
    std::uint32_t h;
    float steps;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 6319384}, Case{0x5be9cb0au, 14094978}, Case{0xffffffffu, 95227}}) {
    EXPECT_EQ(unit_hash(c.h), c.steps * 0x1p-24f) << std::hex << c.h;
  }
  struct SeedCase {
    std::uint32_t seed, salt;
    float steps;
  };
  for (const SeedCase& c : {SeedCase{0, 0, 0}, SeedCase{1, 0, 8762270}, SeedCase{7, 0x1f956830u, 14361421},
                            SeedCase{0xffffffffu, 0x165667b1u, 6801471}}) {
    // The seed's product wraps on u32.
    EXPECT_EQ(seed_unit(c.seed, c.salt), c.steps * 0x1p-24f) << c.seed << " " << std::hex << c.salt;
  }
  // The ground's hash takes the salt straight in: the same arguments give
  // other values than the node hash above.
  for (const SeedCase& c : {SeedCase{0, 0, 0}, SeedCase{1, 0, 6319384}, SeedCase{0xb2b33d88u, 0x1f956830u, 7567122},
                            SeedCase{0xb2b33d88u, 0x75932fb1u, 15704038}}) {
    EXPECT_EQ(hash_fraction(c.seed, c.salt), c.steps * 0x1p-24f) << c.seed << " " << std::hex << c.salt;
  }
  EXPECT_LT(unit_hash(0x7a3c19e5u), 1.0f);
}

TEST(ArtHashes, Fmix32IsTheMurmurFinaliser) {
  struct Case {
    std::uint32_t in, out;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 0x514e28b7u}, Case{0x9e3779b9u, 0x92ca2f0eu}, Case{0xffffffffu, 0x81f16f39u}}) {
    EXPECT_EQ(fmix32(c.in), c.out) << std::hex << c.in;
  }
}

}  // namespace
}  // namespace dm::client
