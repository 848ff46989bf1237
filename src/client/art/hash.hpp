#pragma once
// The seeded hashes of the art: the same key always varies a picture the
// same way, and no picture reads a random source. All arithmetic wraps on u32.
#include <cstdint>

namespace dm::client {

// An avalanche of h onto [0, 1) in steps of 2^-24.
constexpr float unit_hash(std::uint32_t h) {
  h ^= h >> 15;
  h *= 0x85EBCA77u;
  h ^= h >> 13;
  h *= 0xC2B2AE3Du;
  h ^= h >> 16;
  return static_cast<float>(h >> 8) * 0x1p-24f;
}

// The node, wall and blob hash of a seed and a salt: the seed is spread by
// a multiply before the salt goes in.
constexpr float seed_unit(std::uint32_t seed, std::uint32_t salt) { return unit_hash((seed * 0x27D4EB2Fu) ^ salt); }

// The ground's hash of a seed and a salt: the salt goes straight in, with no
// multiply. Terrain, stones, bushes and ground items vary by this one.
constexpr float hash_fraction(std::uint32_t h, std::uint32_t salt) { return unit_hash(h ^ salt); }

// The second hash: MurmurHash3's 32-bit finaliser.
constexpr std::uint32_t fmix32(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

// fmix32 of n mixed with the golden-ratio multiple of k, in thousandths:
// a value in [0, 0.999].
constexpr float hash01(std::uint32_t n, std::uint32_t k) {
  return static_cast<float>(fmix32(n ^ (k * 0x9E3779B9u)) % 1000u) / 1000.0f;
}

}  // namespace dm::client
