/*
 * Checks how payloads are framed for the wire, cut back out of a byte stream, and joined when a
 * message comes in pieces. A frame is a length of one to three bytes, seven bits in each with the
 * lowest group first, followed by up to 65536 payload bytes. Received bytes are appended to a
 * buffer and frames are then cut from it until it asks for more or fails. A cut marks bytes as
 * consumed, and a later append may move what is left to the front. Pieces are joined above the
 * frames, under a separate limit of 4194304 bytes.
 */
#include "protocol/wire/frame.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace dm::protocol {
namespace {

TEST(FrameError, EachKindHasItsLine) {
  const std::pair<FrameError, std::string_view> cases[] = {
      {{FrameError::Kind::Oversized, 65'537}, "frame of 65537 bytes is too large"},
      {{FrameError::Kind::Oversized, 18'446'744'073'709'551'615u}, "frame of 18446744073709551615 bytes is too large"},
      {{FrameError::Kind::LengthTooLong}, "malformed message: a frame length takes more than 3 bytes"},
      {{FrameError::Kind::PieceAmongPieces}, "malformed message: a message among the pieces of another"},
      {malformed_message(CodecError::EndOfInput), "malformed message: Hit the end of buffer, expected more data"},
  };
  for (const auto& [error, want] : cases) EXPECT_EQ(text(error), want);
}

using B = std::vector<std::uint8_t>;

FrameError oversized(std::uint64_t n) { return FrameError{FrameError::Kind::Oversized, n}; }
const FrameError LENGTH_TOO_LONG{FrameError::Kind::LengthTooLong};

TEST(Frame, WriteFramePutsTheShortestLengthFirst) {
  struct Case {
    std::size_t payload;
    B header;
  };
  // The high bit of a length byte says that another follows. 127 still fits one byte, 128 needs
  // two, and 65536 is 4 times 16384, so its third byte is 4 after two empty groups.
  const std::vector<Case> cases = {
      {0, {0x00}}, {127, {0x7F}}, {128, {0x80, 0x01}}, {16'384, {0x80, 0x80, 0x01}}, {65'536, {0x80, 0x80, 0x04}},
  };
  for (const auto& c : cases) {
    B payload(c.payload);
    // Neighbouring bytes differ, so a payload written one place off would not compare equal.
    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>(i * 7 + 1);
    auto frame = write_frame(payload);
    ASSERT_TRUE(frame) << c.payload;
    ASSERT_EQ(frame->size(), c.payload + c.header.size());
    EXPECT_TRUE(std::equal(c.header.begin(), c.header.end(), frame->begin())) << c.payload;
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), frame->begin() + c.header.size())) << c.payload;
  }
  const B too_long(65'537);
  const auto refused = write_frame(too_long);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), oversized(65'537));
  EXPECT_EQ(text(refused.error()), "frame of 65537 bytes is too large");
}

// What next_frame gave, flattened for comparison: a payload, "more" or an error.
struct Cut {
  // An empty payload is a present, zero-length vector, so it stays distinct from NEED_MORE, where
  // both fields are absent.
  std::optional<B> payload;
  std::optional<FrameError> error;
  bool operator==(const Cut&) const = default;
};
Cut payload_cut(B b) { return Cut{std::move(b), std::nullopt}; }
const Cut NEED_MORE{std::nullopt, std::nullopt};
Cut error_cut(FrameError e) { return Cut{std::nullopt, std::move(e)}; }

// Appends each chunk, then cuts until the buffer asks for more or fails.
std::vector<Cut> cut_all(const std::vector<B>& chunks, bool wipe = false) {
  FrameBuffer buffer(wipe);
  std::vector<Cut> cuts;
  for (const auto& chunk : chunks) {
    append_to_frame_buffer(buffer, chunk);
    for (;;) {
      auto next = next_frame(buffer);
      // The result has two layers: a missing outer value is an error, while a present one holding
      // nothing asks for more bytes.
      if (!next) {
        cuts.push_back(error_cut(next.error()));
        // An error ends the run, so chunks after it are never appended.
        return cuts;
      }
      if (!*next) {
        cuts.push_back(NEED_MORE);
        break;
      }
      // The payload is copied out at once, so later appends that move the buffer's bytes cannot
      // change what is compared.
      cuts.push_back(payload_cut(B((*next)->begin(), (*next)->end())));
    }
  }
  return cuts;
}

TEST(Frame, NextFrameCutsWaitsAndRefuses) {
  B nine(9, 0xAA);
  B ten_head = {10};
  ten_head.insert(ten_head.end(), nine.begin(), nine.end());
  struct Case {
    const char* name;
    std::vector<B> chunks;
    std::vector<Cut> want;
  };
  // Each chunk that does not fail ends in one NEED_MORE. The length 0x81 0x80 0x04 is 1 + 4 *
  // 16384 = 65537 and is refused before any payload arrives. 0x80 0x00 is a longer way to write
  // zero, which the reader accepts though the writer does not produce it. In the split header,
  // 0x00 completes a zero length, 0x01 opens the next frame and 0x05 fills it.
  const std::vector<Case> cases = {
      {"overlong length", {{0x80, 0x80, 0x80}},
       {error_cut(LENGTH_TOO_LONG)}},
      {"length over the limit", {{0x81, 0x80, 0x04}}, {error_cut(oversized(65'537))}},
      {"ten announced, nine then one", {ten_head, {0xBB}},
       {NEED_MORE, payload_cut([] { B p(9, 0xAA); p.push_back(0xBB); return p; }()), NEED_MORE}},
      {"two frames in one append", {{2, 'h', 'i', 1, '!'}}, {payload_cut({'h', 'i'}), payload_cut({'!'}), NEED_MORE}},
      {"overlong zero", {{0x80, 0x00}}, {payload_cut({}), NEED_MORE}},
      {"header split across appends", {{0x80}, {0x00, 0x01}, {0x05}},
       {NEED_MORE, payload_cut({}), NEED_MORE, payload_cut({0x05}), NEED_MORE}},
      {"nothing yet", {{}}, {NEED_MORE}},
      {"error after a good frame", {{1, 7, 0x80, 0x80, 0x80}},
       {payload_cut({7}), error_cut(LENGTH_TOO_LONG)}},
  };
  for (const auto& c : cases) EXPECT_EQ(cut_all(c.chunks), c.want) << c.name;

  EXPECT_EQ(text(LENGTH_TOO_LONG),
            "malformed message: a frame length takes more than 3 bytes");
  EXPECT_EQ(text(malformed_message(CodecError::EndOfInput)),
            "malformed message: Hit the end of buffer, expected more data");
}

TEST(Frame, LargestFrameIsCutWhole) {
  B payload(65'536);
  // Mixing in the high byte keeps the pattern from repeating every 256 bytes, so a block copied
  // from the wrong offset shows.
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>(i ^ (i >> 8));
  auto frame = write_frame(payload);
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->size(), 65'539u);
  EXPECT_EQ(cut_all({*frame}), (std::vector<Cut>{payload_cut(payload), NEED_MORE}));
}

TEST(Frame, RandomChunkingGivesBackEveryPayloadInOrder) {
  // The fixed seed gives the same sizes and chunks on each run, so a failure can be repeated.
  std::mt19937 rng(11);
  for (const bool wipe : {false, true}) {
    std::vector<B> payloads;
    B stream;
    for (int i = 0; i < 60; ++i) {
      // About one payload in five may be large. The second remainder keeps it within 0 to 65536,
      // the largest size write_frame accepts; the others have 0 to 299 bytes.
      const std::size_t size = rng() % 5 == 0 ? rng() % 70'000 % 65'537 : rng() % 300;
      B p(size);
      for (auto& b : p) b = static_cast<std::uint8_t>(rng());
      auto frame = write_frame(p);
      ASSERT_TRUE(frame);
      stream.insert(stream.end(), frame->begin(), frame->end());
      payloads.push_back(std::move(p));
    }
    FrameBuffer buffer(wipe);
    std::vector<B> got;
    for (std::size_t at = 0; at < stream.size();) {
      // A chunk has at least one byte, so the loop always advances, and it may end inside a header
      // or a payload or span several frames.
      const std::size_t n = std::min<std::size_t>(stream.size() - at, 1 + rng() % 9000);
      append_to_frame_buffer(buffer, std::span(stream).subspan(at, n));
      at += n;
      for (;;) {
        auto next = next_frame(buffer);
        ASSERT_TRUE(next);
        if (!*next) break;
        got.emplace_back((*next)->begin(), (*next)->end());
      }
      // Bytes before consumed are already cut, those up to filled are waiting, and the rest of the
      // storage is spare room.
      ASSERT_LE(buffer.consumed, buffer.filled);
      ASSERT_LE(buffer.filled, buffer.bytes.size());
    }
    EXPECT_EQ(got, payloads) << "wipe " << wipe;
  }
}

TEST(Frame, WipeLeavesNoStaleBytesInTheStorage) {
  FrameBuffer buffer(true);
  // One whole frame of three bytes, then the start of a two-byte frame that still lacks its last
  // byte.
  append_to_frame_buffer(buffer, B{3, 's', 'e', 'c', 2, 'r'});
  auto first = next_frame(buffer);
  ASSERT_TRUE(first && *first);
  // The consumed frame and the bytes the move leaves behind are zeroed.
  append_to_frame_buffer(buffer, B{'t'});
  // The append moved the two waiting bytes to the front and added one, so filled counts 3 and not
  // 7.
  ASSERT_EQ(buffer.filled, 3u);
  EXPECT_EQ(B(buffer.bytes.begin(), buffer.bytes.begin() + 3), (B{2, 'r', 't'}));
  EXPECT_TRUE(std::all_of(buffer.bytes.begin() + 3, buffer.bytes.end(), [](auto b) { return b == 0; }));

  // Growth zeroes the old storage before freeing it; the new one has nothing past the filled bytes.
  B big(5000, 0x5A);
  append_to_frame_buffer(buffer, big);
  EXPECT_EQ(buffer.filled, 5003u);
  EXPECT_TRUE(std::all_of(buffer.bytes.begin() + 5003, buffer.bytes.end(), [](auto b) { return b == 0; }));

  drop_frame_buffer(buffer);
  EXPECT_EQ(buffer.filled, 0u);
  // Zero capacity shows that the storage itself was released, which clearing the vector would not
  // do.
  EXPECT_EQ(buffer.bytes.capacity(), 0u);
}

TEST(Frame, TakeHandsOverOnlyTheUnconsumedBytes) {
  for (const bool wipe : {false, true}) {
    FrameBuffer buffer(wipe);
    // The bytes after the first frame are handed over raw: they are not read as a frame, and the
    // consumed header and payload are left out.
    append_to_frame_buffer(buffer, B{1, 'x', 'p', 'k', 'g'});
    auto first = next_frame(buffer);
    ASSERT_TRUE(first && *first);
    auto taken = take_frame_bytes(buffer);
    EXPECT_EQ(taken.bytes, (B{'p', 'k', 'g'}));
    EXPECT_EQ(taken.wipe, wipe);
    EXPECT_TRUE(buffer.bytes.empty());
    EXPECT_EQ(buffer.filled, 0u);
    // The emptied buffer can still be asked for a frame, and it answers that it needs more instead
    // of failing.
    auto after = next_frame(buffer);
    ASSERT_TRUE(after);
    EXPECT_FALSE(*after);
  }
}

TEST(Frame, PiecesJoinUpToTheLimit) {
  PendingPieces pending;
  EXPECT_TRUE(check_no_pending_pieces(pending));
  // The flag says that more pieces follow. While it is true a successful join yields an empty
  // optional, and the piece that passes false yields the whole message and clears the pending
  // state.
  auto r1 = join_message_piece(pending, B{1, 2}, true);
  ASSERT_TRUE(r1);
  EXPECT_FALSE(*r1);
  EXPECT_EQ(check_no_pending_pieces(pending), std::unexpected(FrameError{FrameError::Kind::PieceAmongPieces}));
  EXPECT_EQ(text(check_no_pending_pieces(pending).error()),
            "malformed message: a message among the pieces of another");
  auto r2 = join_message_piece(pending, B{3}, false);
  ASSERT_TRUE(r2);
  EXPECT_EQ(*r2, std::optional<B>(B{1, 2, 3}));
  EXPECT_FALSE(pending);

  // A single last piece is a whole message on its own.
  auto solo = join_message_piece(pending, B{}, false);
  ASSERT_TRUE(solo);
  EXPECT_EQ(*solo, std::optional<B>(B{}));

  // Exactly the limit joins; one byte more is refused with the joined length.
  const B piece(65'536);
  // 63 pieces of 65536 bytes and the last one below make 64 * 65536 = 4194304.
  for (int i = 0; i < 63; ++i) ASSERT_TRUE(join_message_piece(pending, piece, true));
  auto at_limit = join_message_piece(pending, piece, false);
  ASSERT_TRUE(at_limit);
  ASSERT_TRUE(*at_limit);
  EXPECT_EQ((*at_limit)->size(), 4'194'304u);
  for (int i = 0; i < 64; ++i) ASSERT_TRUE(join_message_piece(pending, piece, true));
  // The limit is checked as each piece arrives: this one is refused although it is marked as not
  // the last.
  auto over = join_message_piece(pending, B{0}, true);
  ASSERT_FALSE(over);
  EXPECT_EQ(over.error(), oversized(4'194'305));
}

}  // namespace
}  // namespace dm::protocol
