#pragma once
// The compact binary encoding every message of the game travels in.
//
// Writing appends to a growable byte list. Reading moves a cursor over the
// bytes of one frame's payload; every primitive either takes what it needs or
// fails with a CodecError, and a failed read keeps nothing.
//
// Decoders written on this reader typically look like:
//
//   Decoded<Pair> read_pair(Reader& in) {
//     Pair out;
//     DM_TRY(out.a, in.read_u32());
//     DM_TRY(out.b, in.read_text());
//     return out;
//   }
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/state/map.hpp"

namespace dm::protocol {

// The failure of an encoding or decoding; each kind has one fixed text.
enum class CodecError : std::uint8_t {
  NeverSupported = 0,         // a value kind the encoding never carries
  NotYetSupported = 1,        // a value kind the encoding does not carry yet
  OutputFull = 2,             // no room left in a fixed output
  LengthUnknown = 3,          // a list written without its count
  EndOfInput = 4,             // the bytes ended inside a value
  BadVarint = 5,              // a varint longer than its integer
  BadBool = 6,                // a bool byte other than 0 or 1
  BadCharacter = 7,           // a character past the code points
  BadUtf8 = 8,                // a text that is not UTF-8
  BadOption = 9,              // an optional marker other than 0 or 1
  VariantIndexTooLarge = 10,  // a variant index past u32
  BadlyEncoded = 11,          // bytes no encoder writes
  BadCheckSum = 12,           // a checksum that does not match
  EncodingRefused = 13,       // a value a writer refuses
  DecodingRefused = 14,       // a read value that breaks its message's rules
  TextCollectionFailed = 15,  // a text could not be gathered while writing
};

inline constexpr std::size_t CODEC_ERROR_KINDS = 16;
static_assert(static_cast<std::size_t>(CodecError::TextCollectionFailed) + 1 == CODEC_ERROR_KINDS);

// The kind's fixed text, the same for every occurrence.
[[nodiscard]] std::string_view text(CodecError error);

template <class T>
using Decoded = std::expected<T, CodecError>;

// Result of a writer: success or the reason nothing was written.
using Encoded = std::expected<void, CodecError>;

// Evaluates `expr` (a std::expected); on failure returns its error from the
// enclosing function, otherwise assigns the value to `target` (which may be a
// declaration such as `auto n`).
#define DM_TRY(target, expr) DM_TRY_IMPL_(target, expr, DM_TRY_CAT_(dm_try_, __LINE__))
#define DM_TRY_CAT2_(a, b) a##b
#define DM_TRY_CAT_(a, b) DM_TRY_CAT2_(a, b)
#define DM_TRY_IMPL_(target, expr, tmp)                        \
  auto tmp = (expr);                                           \
  if (!tmp.has_value()) return std::unexpected(tmp.error()); \
  target = std::move(*tmp)

// Evaluates `expr` (a std::expected<void, E>) and returns its error on failure.
#define DM_TRY_VOID(expr)                                                    \
  do {                                                                       \
    if (auto dm_try_void_ = (expr); !dm_try_void_.has_value())              \
      return std::unexpected(dm_try_void_.error());                          \
  } while (false)

// ---- writing ----

using Bytes = std::vector<std::uint8_t>;

// Appends `value` as a shortest LEB128 varint (u16, u32 and u64 alike).
void write_varint(Bytes& out, std::uint64_t value);
// Appends a list's element count (a u64 varint).
void write_count(Bytes& out, std::uint64_t count);
// Appends a text's byte length and its bytes.
void write_text(Bytes& out, std::string_view text);
// Appends one raw byte.
void write_u8(Bytes& out, std::uint8_t value);
// Appends 0 or 1.
void write_bool(Bytes& out, bool value);
// Appends a zigzag-mapped signed integer.
void write_i32(Bytes& out, std::int32_t value);
void write_i64(Bytes& out, std::int64_t value);
// Appends a byte string: its count, then the raw bytes.
void write_byte_list(Bytes& out, std::span<const std::uint8_t> bytes);
// Appends bytes with no count (fixed-size arrays).
void write_raw(Bytes& out, std::span<const std::uint8_t> bytes);
// Appends a tile as the three u16 varints x, y, level.
void write_tile_pos(Bytes& out, game::Tile tile);

// Zigzag maps between signed and unsigned integers of the same width.
[[nodiscard]] constexpr std::uint32_t zigzag_encode(std::int32_t v) {
  return (static_cast<std::uint32_t>(v) << 1) ^ static_cast<std::uint32_t>(v >> 31);
}
[[nodiscard]] constexpr std::uint64_t zigzag_encode(std::int64_t v) {
  return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
[[nodiscard]] constexpr std::int32_t zigzag_decode(std::uint32_t u) {
  return static_cast<std::int32_t>((u >> 1) ^ (0u - (u & 1u)));
}
[[nodiscard]] constexpr std::int64_t zigzag_decode(std::uint64_t u) {
  return static_cast<std::int64_t>((u >> 1) ^ (std::uint64_t{0} - (u & 1u)));
}

// ---- reading ----

// A cursor over the bytes of one message. The bytes must outlive the reader.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  [[nodiscard]] std::size_t remaining() const { return bytes_.size() - pos_; }
  [[nodiscard]] std::size_t position() const { return pos_; }

  [[nodiscard]] Decoded<std::uint8_t> read_u8();
  [[nodiscard]] Decoded<std::uint16_t> read_u16();
  [[nodiscard]] Decoded<std::uint32_t> read_u32();
  [[nodiscard]] Decoded<std::uint64_t> read_u64();
  [[nodiscard]] Decoded<std::int32_t> read_i32();
  [[nodiscard]] Decoded<std::int64_t> read_i64();
  [[nodiscard]] Decoded<bool> read_bool();
  // An optional's marker byte: true when a value follows.
  [[nodiscard]] Decoded<bool> read_option_marker();
  // An enumeration's variant index; one not below `variant_count` is refused.
  [[nodiscard]] Decoded<std::uint32_t> read_variant(std::uint32_t variant_count);
  // A list's element count (not checked against anything).
  [[nodiscard]] Decoded<std::uint64_t> read_count();
  // A length-prefixed UTF-8 text, copied out.
  [[nodiscard]] Decoded<std::string> read_text();
  // A byte string (a list of u8), copied out.
  [[nodiscard]] Decoded<std::vector<std::uint8_t>> read_byte_list();
  // `n` bytes with no count, in place; valid as long as the input bytes.
  [[nodiscard]] Decoded<std::span<const std::uint8_t>> read_raw(std::size_t n);
  // A fixed-size array.
  template <std::size_t N>
  [[nodiscard]] Decoded<std::array<std::uint8_t, N>> read_array() {
    DM_TRY(auto raw, read_raw(N));
    std::array<std::uint8_t, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = raw[i];
    return out;
  }
  // A tile as the three u16 varints x, y, level.
  [[nodiscard]] Decoded<game::Tile> read_tile_pos();
  // An index that must be below `size` (a registry position, u16 varint).
  [[nodiscard]] Decoded<std::uint16_t> read_index_below(std::size_t size);

  // A list whose elements `read_element(Reader&) -> Decoded<T>` reads.
  // Room is reserved up front only as far as the bytes left could hold it,
  // and never past `reservation_cap` elements. Every element must take at
  // least one byte, so a huge count runs out of input instead of looping.
  template <class T, class F>
  [[nodiscard]] Decoded<std::vector<T>> read_list(std::size_t reservation_cap, F&& read_element) {
    DM_TRY(const std::uint64_t count, read_count());
    std::vector<T> out;
    out.reserve(list_reservation(count, reservation_cap));
    for (std::uint64_t i = 0; i < count; ++i) {
      DM_TRY(auto element, read_element(*this));
      out.push_back(std::move(element));
    }
    return out;
  }

  // An optional value whose content `read_value(Reader&) -> Decoded<T>` reads.
  template <class T, class F>
  [[nodiscard]] Decoded<std::optional<T>> read_optional(F&& read_value) {
    DM_TRY(const bool present, read_option_marker());
    if (!present) return std::optional<T>{};
    DM_TRY(auto value, read_value(*this));
    return std::optional<T>{std::move(value)};
  }

  // How many elements to reserve for a list of `count` announced elements.
  [[nodiscard]] std::size_t list_reservation(std::uint64_t count, std::size_t reservation_cap) const;

 private:
  template <unsigned Bits>
  Decoded<std::uint64_t> read_varint();

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// True when `bytes` are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
[[nodiscard]] bool is_valid_utf8(std::string_view bytes);

}  // namespace dm::protocol
