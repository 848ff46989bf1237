#pragma once
// SipHash-1-3, the one hasher of every hash map. Each map draws fresh keys
// when it is made, so no behaviour can come to depend on iteration order.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace dm::base {

struct SipKeys {
  std::uint64_t k0 = 0;
  std::uint64_t k1 = 0;
};

// Two keys from the system's random source.
SipKeys fresh_sip_keys();

// Incremental SipHash with C compression and D finalisation rounds.
template <int C, int D>
class SipHasher {
 public:
  explicit SipHasher(SipKeys keys)
      : v0_(keys.k0 ^ 0x736f6d6570736575ULL),
        v1_(keys.k1 ^ 0x646f72616e646f6dULL),
        v2_(keys.k0 ^ 0x6c7967656e657261ULL),
        v3_(keys.k1 ^ 0x7465646279746573ULL) {}

  void write(std::span<const std::byte> bytes) {
    for (std::byte b : bytes) {
      tail_ |= static_cast<std::uint64_t>(b) << (8 * (length_ % 8));
      ++length_;
      if (length_ % 8 == 0) {
        compress(tail_);
        tail_ = 0;
      }
    }
  }
  void write(const void* data, std::size_t size) {
    write(std::span(static_cast<const std::byte*>(data), size));
  }
  // Little-endian bytes of an integer, placed into the word being filled
  // whole rather than byte by byte: map keys are hashed field by field.
  template <std::integral I>
  void write_int(I value) {
    using U = std::make_unsigned_t<I>;
    constexpr std::uint64_t size = sizeof(U);
    const std::uint64_t u = static_cast<U>(value);
    const std::uint64_t used = length_ % 8;
    length_ += size;
    if (used + size < 8) {
      tail_ |= u << (8 * used);
      return;
    }
    compress(tail_ | (u << (8 * used)));
    // The bytes that did not fit start the next word.
    tail_ = used + size == 8 ? 0 : u >> (8 * (8 - used));
  }

  std::uint64_t finish() const {
    SipHasher copy = *this;
    std::uint64_t last = copy.tail_ | (static_cast<std::uint64_t>(copy.length_ & 0xff) << 56);
    copy.compress(last);
    copy.v2_ ^= 0xff;
    for (int i = 0; i < D; ++i) copy.round();
    return copy.v0_ ^ copy.v1_ ^ copy.v2_ ^ copy.v3_;
  }

 private:
  static constexpr std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }
  void round() {
    v0_ += v1_; v1_ = rotl(v1_, 13); v1_ ^= v0_; v0_ = rotl(v0_, 32);
    v2_ += v3_; v3_ = rotl(v3_, 16); v3_ ^= v2_;
    v0_ += v3_; v3_ = rotl(v3_, 21); v3_ ^= v0_;
    v2_ += v1_; v1_ = rotl(v1_, 17); v1_ ^= v2_; v2_ = rotl(v2_, 32);
  }
  void compress(std::uint64_t m) {
    v3_ ^= m;
    for (int i = 0; i < C; ++i) round();
    v0_ ^= m;
  }

  std::uint64_t v0_, v1_, v2_, v3_;
  std::uint64_t tail_ = 0;
  std::uint64_t length_ = 0;
};

using SipHash13 = SipHasher<1, 3>;

// SipHash-1-3 of a byte string under `keys`.
std::uint64_t siphash13(SipKeys keys, std::span<const std::byte> bytes);

// Feeds a key into a hasher; overload for new key types next to the type.
template <std::integral I>
void hash_append(SipHash13& h, I value) { h.write_int(value); }
inline void hash_append(SipHash13& h, std::string_view text) {
  h.write(text.data(), text.size());
  h.write_int<std::uint8_t>(0xff);
}
template <class E>
  requires std::is_enum_v<E>
void hash_append(SipHash13& h, E value) { h.write_int(static_cast<std::underlying_type_t<E>>(value)); }

// The hasher type of our maps: default construction draws fresh keys, so
// every map made gets its own.
template <class K>
struct SipHash {
  SipKeys keys = fresh_sip_keys();
  std::size_t operator()(const K& key) const {
    SipHash13 h(keys);
    hash_append(h, key);
    return static_cast<std::size_t>(h.finish());
  }
};

template <class K, class V, class Eq = std::equal_to<K>>
using HashMap = std::unordered_map<K, V, SipHash<K>, Eq>;
template <class K, class Eq = std::equal_to<K>>
using HashSet = std::unordered_set<K, SipHash<K>, Eq>;

}  // namespace dm::base
