/*
 * Draws hash keys from libsodium and hashes a whole byte string in one call.
 */
#include "base/siphash.hpp"

#include <sodium.h>

#include "base/invariant.hpp"

namespace dm::base {

SipKeys fresh_sip_keys() {
  // sodium_init gives 1 when already set up, so later calls pass too; only -1 stops the program.
  require(sodium_init() >= 0, "the system's random source works");
  SipKeys keys;
  randombytes_buf(&keys.k0, sizeof keys.k0);
  randombytes_buf(&keys.k1, sizeof keys.k1);
  return keys;
}

std::uint64_t siphash13(SipKeys keys, std::span<const std::byte> bytes) {
  SipHash13 h(keys);
  h.write(bytes);
  return h.finish();
}

}  // namespace dm::base
