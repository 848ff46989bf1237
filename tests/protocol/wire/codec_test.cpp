/*
 * Tests the wire codec from both sides: what Reader accepts or refuses, and which bytes the write
 * functions produce. Most tests are tables whose rows hold input bytes and a wanted value or
 * CodecError, so one comparison covers success and failure alike. Where reads have different
 * result types, widen brings them to one type to share a table. Later tests follow a single Reader
 * through several values, where each read must leave the position exactly at the start of the
 * next.
 */
#include "protocol/wire/codec.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace dm::protocol {
namespace {

using B = std::vector<std::uint8_t>;

enum class Width { U16, U32, U64 };

// Turns any small decoded value into a 64-bit one and passes an error through unchanged; a bool
// becomes 0 or 1.
template <class T>
Decoded<std::uint64_t> widen(Decoded<T> d) {
  if (!d) return std::unexpected(d.error());
  return static_cast<std::uint64_t>(*d);
}

Decoded<std::uint64_t> read_width(Reader& r, Width w) {
  switch (w) {
    case Width::U16: return widen(r.read_u16());
    case Width::U32: return widen(r.read_u32());
    case Width::U64: return r.read_u64();
  }
  // Reached only if w holds none of the three named values, since each case returns.
  return std::unexpected(CodecError::DecodingRefused);
}

struct VarintCase {
  const char* name;
  Width width;
  B bytes;
  std::expected<std::uint64_t, CodecError> want;
};

// Each varint byte carries 7 bits, so the last permitted byte has few left: 2 bits in the third
// byte of a u16, 4 in the fifth of a u32, 1 in the tenth of a u64. FF FF 03 is 127 + 127 * 128 + 3
// * 16384 = 65535, while a third byte of 04 would need bit 16. Overlong forms are accepted as long
// as they stay within the byte limit, so 80 00 reads as 0.
TEST(Codec, VarintReadsRespectEachWidthsByteLimit) {
  const std::vector<VarintCase> cases = {
      {"u16 max", Width::U16, {0xFF, 0xFF, 0x03}, 65535},
      {"u16 last byte 4", Width::U16, {0xFF, 0xFF, 0x04}, std::unexpected(CodecError::BadVarint)},
      {"u16 three continuations", Width::U16, {0x80, 0x80, 0x80}, std::unexpected(CodecError::BadVarint)},
      {"u16 overlong zero", Width::U16, {0x80, 0x00}, 0},
      {"u16 overlong at limit", Width::U16, {0x81, 0x80, 0x00}, 1},
      {"u32 max", Width::U32, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, 4294967295u},
      {"u32 fifth byte 0x10", Width::U32, {0xFF, 0xFF, 0xFF, 0xFF, 0x10}, std::unexpected(CodecError::BadVarint)},
      {"u64 bit 63", Width::U64, {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, std::uint64_t{1} << 63},
      {"u64 max", Width::U64, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01},
       std::numeric_limits<std::uint64_t>::max()},
      {"u64 tenth byte 2", Width::U64, {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x02},
       std::unexpected(CodecError::BadVarint)},
      {"u64 tenth byte continues", Width::U64, {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x81},
       std::unexpected(CodecError::BadVarint)},
      {"u16 empty", Width::U16, {}, std::unexpected(CodecError::EndOfInput)},
      {"u32 empty", Width::U32, {}, std::unexpected(CodecError::EndOfInput)},
      {"u64 cut inside", Width::U64, {0x80, 0x80}, std::unexpected(CodecError::EndOfInput)},
      {"300", Width::U32, {0xAC, 0x02}, 300},
  };
  for (const auto& c : cases) {
    Reader r(c.bytes);
    EXPECT_EQ(read_width(r, c.width), c.want) << c.name;
    // With bytes to spare after it, the value reads the same and stops at
    // the same place (a cut-off value then runs into the padding).
    if (c.want || c.want.error() != CodecError::EndOfInput) {
      B padded = c.bytes;
      // Ten bytes is the longest varint, so the reader has room for a full-length read whatever
      // the case holds.
      padded.insert(padded.end(), 10, 0x00);
      Reader p(padded);
      EXPECT_EQ(read_width(p, c.width), c.want) << c.name << ", padded";
      // Positions are compared for successful reads only; where a failed read stops is left open.
      if (c.want) {
        EXPECT_EQ(p.position(), r.position()) << c.name << ", padded";
      }
    }
  }
}

// Signed values are zigzag-mapped before the varint: 0, -1, 1 become 0, 1, 2. So -64 becomes 127
// and fits one byte, while 64 becomes 128 and needs two. A text's length counts bytes, not
// characters, which is why "héllo" starts with 6. A u8 skips the varint form: 200 stays the single
// byte C8.
TEST(Codec, WriterUsesShortestVarintsAndZigzag) {
  struct Case {
    const char* name;
    void (*write)(B&);
    B want;
  };
  const std::vector<Case> cases = {
      {"300", [](B& o) { write_varint(o, 300); }, {0xAC, 0x02}},
      {"127", [](B& o) { write_varint(o, 127); }, {0x7F}},
      {"128", [](B& o) { write_varint(o, 128); }, {0x80, 0x01}},
      {"0", [](B& o) { write_varint(o, 0); }, {0x00}},
      {"u64 max", [](B& o) { write_varint(o, std::numeric_limits<std::uint64_t>::max()); },
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
      {"i32 -1", [](B& o) { write_i32(o, -1); }, {0x01}},
      {"i32 1", [](B& o) { write_i32(o, 1); }, {0x02}},
      {"i32 min", [](B& o) { write_i32(o, std::numeric_limits<std::int32_t>::min()); },
       {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
      {"i64 -64", [](B& o) { write_i64(o, -64); }, {0x7F}},
      {"i64 64", [](B& o) { write_i64(o, 64); }, {0x80, 0x01}},
      {"text", [](B& o) { write_text(o, "héllo"); }, {0x06, 'h', 0xC3, 0xA9, 'l', 'l', 'o'}},
      {"bools", [](B& o) { write_bool(o, true); write_bool(o, false); }, {0x01, 0x00}},
      {"u8 is raw", [](B& o) { write_u8(o, 200); }, {0xC8}},
      {"byte list", [](B& o) { const B b{9, 8}; write_byte_list(o, b); }, {0x02, 9, 8}},
      {"tile", [](B& o) { write_tile_pos(o, game::Tile{300, 5, 65535}); }, {0xAC, 0x02, 0x05, 0xFF, 0xFF, 0x03}},
  };
  for (const auto& c : cases) {
    B out;
    c.write(out);
    EXPECT_EQ(out, c.want) << c.name;
  }
}

TEST(Codec, SignedValuesRoundTripAtTheirExtremes) {
  // The fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937_64 rng(7);
  std::vector<std::int64_t> values = {0, -1, 1, std::numeric_limits<std::int64_t>::min(),
                                      std::numeric_limits<std::int64_t>::max()};
  for (int i = 0; i < 200; ++i) {
    // Shifting by 0 to 63 bits spreads the values over all encoded lengths; unshifted ones would
    // nearly all be close to the longest.
    const std::uint64_t u = rng() >> (rng() % 64);
    // Negates every second value while still unsigned, where wrapping is well defined: 5 becomes
    // 2^64 - 5, which converts to -5.
    values.push_back(static_cast<std::int64_t>(i % 2 ? 0 - u : u));
  }
  for (const auto v : values) {
    B out;
    write_i64(out, v);
    Reader r(out);
    EXPECT_EQ(r.read_i64(), v);
    EXPECT_EQ(r.remaining(), 0u);
    // Keeps the low 32 bits, so the 64-bit minimum becomes 0 and the maximum becomes -1.
    const auto v32 = static_cast<std::int32_t>(v);
    // Without this, the 32-bit read would start on the bytes of the 64-bit value.
    out.clear();
    write_i32(out, v32);
    Reader r32(out);
    EXPECT_EQ(r32.read_i32(), v32);
  }
}

// The bound given to read_variant and read_index_below is itself out of range. A1 01 is 33 + 128 =
// 161 and is refused for a size of 161, while A0 01 is 160, the last valid index.
TEST(Codec, SmallReadsRefuseBadMarkersAndRanges) {
  struct Case {
    const char* name;
    B bytes;
    Decoded<std::uint64_t> (*read)(Reader&);
    Decoded<std::uint64_t> want;
  };
  const std::vector<Case> cases = {
      {"bool 1", {1}, [](Reader& r) { return widen(r.read_bool()); }, 1},
      {"bool 2", {2}, [](Reader& r) { return widen(r.read_bool()); }, std::unexpected(CodecError::BadBool)},
      {"option 2", {2}, [](Reader& r) { return widen(r.read_option_marker()); },
       std::unexpected(CodecError::BadOption)},
      {"variant at count", {5}, [](Reader& r) { return widen(r.read_variant(5)); },
       std::unexpected(CodecError::DecodingRefused)},
      {"variant below count", {4}, [](Reader& r) { return widen(r.read_variant(5)); }, 4},
      {"index at size", {0xA1, 0x01}, [](Reader& r) { return widen(r.read_index_below(161)); },
       std::unexpected(CodecError::DecodingRefused)},
      {"index below size", {0xA0, 0x01}, [](Reader& r) { return widen(r.read_index_below(161)); }, 160},
      {"u8 empty", {}, [](Reader& r) { return widen(r.read_u8()); }, std::unexpected(CodecError::EndOfInput)},
      {"bool empty", {}, [](Reader& r) { return widen(r.read_bool()); }, std::unexpected(CodecError::EndOfInput)},
      {"i32 empty", {}, [](Reader& r) { return widen(r.read_i32()); }, std::unexpected(CodecError::EndOfInput)},
  };
  for (const auto& c : cases) {
    Reader r(c.bytes);
    EXPECT_EQ(c.read(r), c.want) << c.name;
  }
}

// The length is checked before the content: a text cut short ends as EndOfInput even if the bytes
// present are invalid. The huge length is the 64-bit maximum, which must not wrap round when
// compared with the bytes left. In the cut sequence the length is met, but E2 opens a three-byte
// character, so the error is BadUtf8.
TEST(Codec, TextsNeedTheirBytesThenValidUtf8) {
  struct Case {
    const char* name;
    B bytes;
    Decoded<std::string> want;
  };
  const std::vector<Case> cases = {
      {"ascii", {3, 'a', 'b', 'c'}, "abc"},
      {"empty", {0}, ""},
      {"short by one", {3, 'a', 'b'}, std::unexpected(CodecError::EndOfInput)},
      {"short and invalid", {3, 0xFF, 0xFF}, std::unexpected(CodecError::EndOfInput)},
      {"huge length", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 'a'},
       std::unexpected(CodecError::EndOfInput)},
      {"stray continuation", {1, 0x80}, std::unexpected(CodecError::BadUtf8)},
      {"overlong slash", {2, 0xC0, 0xAF}, std::unexpected(CodecError::BadUtf8)},
      {"surrogate", {3, 0xED, 0xA0, 0x80}, std::unexpected(CodecError::BadUtf8)},
      {"above U+10FFFF", {4, 0xF4, 0x90, 0x80, 0x80}, std::unexpected(CodecError::BadUtf8)},
      {"cut sequence", {2, 0xE2, 0x82}, std::unexpected(CodecError::BadUtf8)},
      {"four-byte", {4, 0xF0, 0x9F, 0x98, 0x80}, "\xF0\x9F\x98\x80"},
      {"euro sign", {3, 0xE2, 0x82, 0xAC}, "\xE2\x82\xAC"},
  };
  for (const auto& c : cases) {
    Reader r(c.bytes);
    EXPECT_EQ(r.read_text(), c.want) << c.name;
  }
}

TEST(Codec, ListsReserveOnlyWhatTheBytesLeftCouldHold) {
  // 10,000,000 elements announced in a 20-byte message.
  B bytes;
  // The count takes four bytes as a varint, leaving 16 of the 20 for elements.
  write_count(bytes, 10'000'000);
  while (bytes.size() < 20) bytes.push_back(0x05);
  Reader probe(bytes);
  ASSERT_TRUE(probe.read_count());
  // With 16 bytes left, ten million elements cannot fit and nothing is reserved. Ten could fit, so
  // the next two calls give the smaller of the count and the second argument: 4, then 10.
  EXPECT_EQ(probe.list_reservation(10'000'000, 65'536), 0u);
  EXPECT_EQ(probe.list_reservation(10, 4), 4u);
  EXPECT_EQ(probe.list_reservation(10, 100), 10u);

  Reader r(bytes);
  // Counts calls of the element reader, to show that the loop stops at the first failure instead
  // of running to the announced count.
  std::size_t elements_read = 0;
  auto list = r.read_list<std::uint32_t>(65'536, [&](Reader& in) {
    ++elements_read;
    return in.read_u32();
  });
  EXPECT_EQ(list, std::unexpected(CodecError::EndOfInput));
  EXPECT_EQ(elements_read, 17u);  // 16 bytes of elements, then one more try
}

TEST(Codec, ListsAndOptionalsEndOnTheirFirstFailingElement) {
  // A list of three bools (1, 0, 1), then a present marker 1 with the value 7. The optional reads
  // correctly only if the list consumed exactly four bytes.
  const B good = {3, 1, 0, 1, 1, 7};
  Reader r(good);
  auto bools = r.read_list<bool>(8, [](Reader& in) { return in.read_bool(); });
  ASSERT_TRUE(bools);
  EXPECT_EQ(*bools, (std::vector<bool>{true, false, true}));
  auto some = r.read_optional<std::uint8_t>([](Reader& in) { return in.read_u8(); });
  ASSERT_TRUE(some);
  EXPECT_EQ(*some, std::optional<std::uint8_t>{7});

  // The second element, 2, is no valid bool; its error replaces the whole list, including the
  // element already read.
  const B bad = {3, 1, 2, 1};
  Reader rb(bad);
  EXPECT_EQ(rb.read_list<bool>(8, [](Reader& in) { return in.read_bool(); }),
            std::unexpected(CodecError::BadBool));

  const B absent = {0};
  Reader ra(absent);
  auto none = ra.read_optional<std::uint8_t>([](Reader& in) { return in.read_u8(); });
  // The outer result tells whether decoding worked, the inner one whether a value was present;
  // marker 0 is a success without a value.
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->has_value());

  // One whole tile in six bytes, then two coordinates of another whose third is missing.
  const B tile = {0xAC, 0x02, 0x05, 0xFF, 0xFF, 0x03, 0x01, 0x02};
  Reader rt(tile);
  EXPECT_EQ(rt.read_tile_pos(), (game::Tile{300, 5, 65535}));
  EXPECT_EQ(rt.read_tile_pos(), std::unexpected(CodecError::EndOfInput));

  // Announces four bytes but holds three.
  const B byte_list = {4, 1, 2, 3};
  Reader rl(byte_list);
  EXPECT_EQ(rl.read_byte_list(), std::unexpected(CodecError::EndOfInput));
}

TEST(Codec, ErrorTextsAreFixedPerKind) {
  const std::vector<std::pair<CodecError, std::string_view>> given = {
      {CodecError::OutputFull, "The serialize buffer is full"},
      {CodecError::LengthUnknown, "The length of a sequence must be known"},
      {CodecError::EndOfInput, "Hit the end of buffer, expected more data"},
      {CodecError::BadBool, "Found a bool that wasn't 0 or 1"},
      {CodecError::BadCharacter, "Found an invalid unicode char"},
      {CodecError::BadUtf8, "Tried to parse invalid utf-8"},
      {CodecError::BadlyEncoded, "The original data was not well encoded"},
      {CodecError::BadCheckSum, "Bad CRC while deserializing"},
  };
  for (const auto& [kind, want] : given) EXPECT_EQ(text(kind), want);
  // Only the opening sentence of this text is fixed here.
  EXPECT_TRUE(text(CodecError::BadVarint).starts_with("Found a varint that didn't terminate."));
  // Every kind has its own non-empty sentence.
  for (std::size_t a = 0; a < CODEC_ERROR_KINDS; ++a) {
    EXPECT_FALSE(text(static_cast<CodecError>(a)).empty());
    // Starting at a + 1 compares each pair once and never a kind with itself. The casts need the
    // kinds to be numbered from 0 without gaps up to CODEC_ERROR_KINDS - 1.
    for (std::size_t b = a + 1; b < CODEC_ERROR_KINDS; ++b)
      EXPECT_NE(text(static_cast<CodecError>(a)), text(static_cast<CodecError>(b)));
  }
}

}  // namespace
}  // namespace dm::protocol
