/*
 * Implements the binary encoding: writers append to a byte vector, and Reader takes the same forms
 * back through one cursor, pos_. Most integers, counts and indices go through the varint routines,
 * with signed ones zigzag-mapped first, while u8, bool and option markers are single raw bytes.
 * Reader checks the bytes left before it touches them, so pos_ never passes the end of the input.
 * A failed read may already have moved the cursor, so a caller cannot simply retry from the same
 * place.
 */
#include "protocol/wire/codec.hpp"

#include <algorithm>
#include <array>

namespace dm::protocol {

namespace {

// The position in this table is the CodecError value, so the texts must stay in the enum's order.
// The assertion below checks only how many there are, not their order.
constexpr std::string_view CODEC_ERROR_TEXTS[] = {
    "This feature will never be supported",
    "This feature is not supported yet",
    "The serialize buffer is full",
    "The length of a sequence must be known",
    "Hit the end of buffer, expected more data",
    "Found a varint that didn't terminate. Is the value too big for this platform's word size?",
    "Found a bool that wasn't 0 or 1",
    "Found an invalid unicode char",
    "Tried to parse invalid utf-8",
    "Found an optional marker that wasn't 0 or 1",
    "Found a variant index larger than the largest u32",
    "The original data was not well encoded",
    "Bad CRC while deserializing",
    "The value could not be serialized",
    "The value could not be deserialized",
    "Collecting a text during serialization failed",
};

static_assert(std::size(CODEC_ERROR_TEXTS) == CODEC_ERROR_KINDS);

std::unexpected<CodecError> fail(CodecError error) { return std::unexpected(error); }

}  // namespace

std::string_view text(CodecError error) {
  const auto index = static_cast<std::size_t>(error);
  // A value cast from outside the enum gets the DecodingRefused text instead of indexing past the
  // table.
  if (index >= std::size(CODEC_ERROR_TEXTS)) return CODEC_ERROR_TEXTS[static_cast<std::size_t>(CodecError::DecodingRefused)];
  return CODEC_ERROR_TEXTS[index];
}

// ---- writing ----

void write_varint(Bytes& out, std::uint64_t value) {
  // Each round emits the low seven bits with the top bit set to say that more follow. 300 becomes
  // AC 02, and 0 skips the loop and is written as a single zero byte.
  while (value >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(value));
}

void write_count(Bytes& out, std::uint64_t count) { write_varint(out, count); }

void write_text(Bytes& out, std::string_view text) {
  write_count(out, text.size());
  out.insert(out.end(), text.begin(), text.end());
}

void write_u8(Bytes& out, std::uint8_t value) { out.push_back(value); }

void write_bool(Bytes& out, bool value) { out.push_back(value ? 1 : 0); }

// Zigzag keeps small negative numbers short: -1 is written as 1 and 1 as 2, so -64 to 63 fit in
// one byte.
void write_i32(Bytes& out, std::int32_t value) { write_varint(out, zigzag_encode(value)); }

void write_i64(Bytes& out, std::int64_t value) { write_varint(out, zigzag_encode(value)); }

void write_byte_list(Bytes& out, std::span<const std::uint8_t> bytes) {
  write_count(out, bytes.size());
  write_raw(out, bytes);
}

void write_raw(Bytes& out, std::span<const std::uint8_t> bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

void write_tile_pos(Bytes& out, game::Tile tile) {
  write_varint(out, tile.x);
  write_varint(out, tile.y);
  write_varint(out, tile.level);
}

// ---- reading ----

template <unsigned Bits>
Decoded<std::uint64_t> Reader::read_varint() {
  // For 16, 32 and 64 bits the longest forms are 3, 5 and 10 bytes, and the last byte may be at
  // most 3, 15 and 1. 65535 is therefore FF FF 03, while FF FF 04 is a BadVarint.
  constexpr unsigned max_bytes = (Bits + 6) / 7;
  // The last byte a width allows carries only the bits that are left.
  constexpr unsigned last_bits = Bits - 7 * (max_bytes - 1);
  constexpr std::uint8_t last_max = static_cast<std::uint8_t>((1u << last_bits) - 1);
  std::uint64_t value = 0;
  // With room for the longest form left, one check covers every byte.
  if (bytes_.size() - pos_ >= max_bytes) {
    const std::uint8_t* at = bytes_.data() + pos_;
    for (unsigned i = 0; i < max_bytes; ++i) {
      const std::uint8_t byte = at[i];
      // The limit is below 0x80, so this one test refuses both excess value bits and a
      // continuation bit on the last allowed byte. The cursor still moves past the bytes examined.
      if (i == max_bytes - 1 && byte > last_max) {
        pos_ += max_bytes;
        return fail(CodecError::BadVarint);
      }
      value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
      if ((byte & 0x80) == 0) {
        pos_ += i + 1;
        return value;
      }
    }
    pos_ += max_bytes;
    return fail(CodecError::BadVarint);
  }
  // Near the end of the input each byte needs its own check. A short value still decodes, such as
  // a final AC 02 giving 300, but a lone AC ends in EndOfInput.
  for (unsigned i = 0; i < max_bytes; ++i) {
    if (pos_ >= bytes_.size()) return fail(CodecError::EndOfInput);
    const std::uint8_t byte = bytes_[pos_++];
    if (i == max_bytes - 1 && byte > last_max) return fail(CodecError::BadVarint);
    value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
    if ((byte & 0x80) == 0) return value;
  }
  return fail(CodecError::BadVarint);
}

Decoded<std::uint8_t> Reader::read_u8() {
  if (pos_ >= bytes_.size()) return fail(CodecError::EndOfInput);
  return bytes_[pos_++];
}

Decoded<std::uint16_t> Reader::read_u16() {
  DM_TRY(const std::uint64_t v, read_varint<16>());
  // The varint reader has already refused anything wider than 16 bits, so the cast drops nothing.
  return static_cast<std::uint16_t>(v);
}

Decoded<std::uint32_t> Reader::read_u32() {
  DM_TRY(const std::uint64_t v, read_varint<32>());
  return static_cast<std::uint32_t>(v);
}

Decoded<std::uint64_t> Reader::read_u64() { return read_varint<64>(); }

Decoded<std::int32_t> Reader::read_i32() {
  DM_TRY(const std::uint32_t u, read_u32());
  return zigzag_decode(u);
}

Decoded<std::int64_t> Reader::read_i64() {
  DM_TRY(const std::uint64_t u, read_u64());
  return zigzag_decode(u);
}

Decoded<bool> Reader::read_bool() {
  DM_TRY(const std::uint8_t b, read_u8());
  if (b > 1) return fail(CodecError::BadBool);
  return b == 1;
}

// Reads the same byte form as read_bool but reports BadOption, which keeps the two failures apart.
Decoded<bool> Reader::read_option_marker() {
  DM_TRY(const std::uint8_t b, read_u8());
  if (b > 1) return fail(CodecError::BadOption);
  return b == 1;
}

Decoded<std::uint32_t> Reader::read_variant(std::uint32_t variant_count) {
  DM_TRY(const std::uint32_t index, read_u32());
  if (index >= variant_count) return fail(CodecError::DecodingRefused);
  return index;
}

Decoded<std::uint64_t> Reader::read_count() { return read_u64(); }

Decoded<std::span<const std::uint8_t>> Reader::read_raw(std::size_t n) {
  // Comparing n with the bytes left, rather than adding it to pos_, cannot overflow for a huge n.
  // On failure the cursor stays put.
  if (n > remaining()) return fail(CodecError::EndOfInput);
  const auto out = bytes_.subspan(pos_, n);
  pos_ += n;
  return out;
}

Decoded<std::string> Reader::read_text() {
  DM_TRY(const std::uint64_t length, read_count());
  // The length is compared as a u64 before the cast, since a narrower size_t would cut a huge
  // length down to a plausible one.
  if (length > remaining()) return fail(CodecError::EndOfInput);
  DM_TRY(const auto raw, read_raw(static_cast<std::size_t>(length)));
  std::string out(reinterpret_cast<const char*>(raw.data()), raw.size());
  // The check runs on the copied text after the cursor has passed it, so BadUtf8 leaves the reader
  // behind the text.
  if (!is_valid_utf8(out)) return fail(CodecError::BadUtf8);
  return out;
}

Decoded<std::vector<std::uint8_t>> Reader::read_byte_list() {
  DM_TRY(const std::uint64_t count, read_count());
  // Each element is one byte, so a count past the end runs out of input.
  if (count > remaining()) return fail(CodecError::EndOfInput);
  DM_TRY(const auto raw, read_raw(static_cast<std::size_t>(count)));
  return std::vector<std::uint8_t>(raw.begin(), raw.end());
}

Decoded<game::Tile> Reader::read_tile_pos() {
  game::Tile tile;
  DM_TRY(tile.x, read_u16());
  DM_TRY(tile.y, read_u16());
  DM_TRY(tile.level, read_u16());
  return tile;
}

Decoded<std::uint16_t> Reader::read_index_below(std::size_t size) {
  DM_TRY(const std::uint16_t index, read_u16());
  // With a size of 0 every index is refused.
  if (index >= size) return fail(CodecError::DecodingRefused);
  return index;
}

std::size_t Reader::list_reservation(std::uint64_t count, std::size_t reservation_cap) const {
  // Elements take at least one byte each, so a count above the bytes left cannot be met and earns
  // no memory. With 100 bytes left and a cap of 8, a count of 5 reserves 5, 20 reserves 8 and 101
  // reserves none.
  if (count > remaining()) return 0;
  return static_cast<std::size_t>(std::min<std::uint64_t>(count, reservation_cap));
}

// Walks the text one character at a time: the lead byte fixes the length and the range allowed for
// the second byte, and later bytes must be 80 to BF. E2 82 AC passes as three bytes; ED A0 80, a
// surrogate, fails because A0 is above 9F. An empty text is valid.
bool is_valid_utf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b0 = p[i];
    if (b0 < 0x80) {
      ++i;
      continue;
    }
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      len = 3;
      if (b0 == 0xE0) lo = 0xA0;        // no overlong forms
      else if (b0 == 0xED) hi = 0x9F;   // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      len = 4;
      if (b0 == 0xF0) lo = 0x90;        // no overlong forms
      else if (b0 == 0xF4) hi = 0x8F;   // nothing above U+10FFFF
    } else {
      // Left over here are stray continuation bytes 80 to BF, C0 and C1, which could only start
      // overlong forms, and F5 to FF.
      return false;
    }
    // This must come before the second byte is read, or a text cut off inside a character would be
    // read past its end.
    if (len > n - i) return false;
    if (p[i + 1] < lo || p[i + 1] > hi) return false;
    for (std::size_t k = 2; k < len; ++k) {
      if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
    }
    i += len;
  }
  return true;
}

}  // namespace dm::protocol
