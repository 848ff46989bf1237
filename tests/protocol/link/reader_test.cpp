/*
 * Checks that the link reader turns a byte stream into the same outcomes however the bytes are
 * cut. Small builders make messages, pieces and frames, cases() pairs streams with expected
 * outcomes, and read_all feeds a stream in chunks and drains the reader after each one. Updates
 * and the session's end are compared as short texts. Once the reader has ended, it must keep
 * giving that same end.
 */
#include "protocol/link/reader.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/message_bytes.hpp"

namespace dm::protocol {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::Wire;

// The result is dereferenced unchecked, so the payload must be one that write_frame accepts.
Bytes frame(const Bytes& payload) { return *write_frame(payload); }

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes repeat(const Bytes& bytes, std::size_t times) {
  Bytes out;
  for (std::size_t i = 0; i < times; ++i) out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

Bytes place_in_line(std::uint32_t place) { return testing::event(5).u(place); }

// A place in the waiting line padded to `size` bytes; bytes after a message are not read.
Bytes padded_place(std::uint32_t place, std::size_t size) {
  Bytes out = place_in_line(place);
  // Resizing would also cut, so `size` must not be below the message's own length.
  out.resize(size, 0xEE);
  return out;
}

// A piece is the message number 04, a flag that is 1 while more pieces follow, and the bytes as a
// list with its length. This header is why pieces meant to fill a frame are cut a few bytes short
// of the largest payload.
Bytes piece(bool more, const Bytes& bytes) {
  Bytes out{0x04, static_cast<std::uint8_t>(more ? 1 : 0)};
  write_byte_list(out, bytes);
  return out;
}

// `message` cut into pieces of at most `size` bytes, each in its own frame.
Bytes in_pieces(const Bytes& message, std::size_t size) {
  Bytes out;
  for (std::size_t at = 0; at < message.size(); at += size) {
    const std::size_t end = std::min(message.size(), at + size);
    // The flag is set while bytes remain after this piece, so only the last one closes the
    // message. An empty message gives no frames.
    out = cat({out, frame(piece(end < message.size(), Bytes(message.begin() + static_cast<std::ptrdiff_t>(at),
                                                            message.begin() + static_cast<std::ptrdiff_t>(end))))});
  }
  return out;
}

// A pack delta emptying slot `slot`.
Bytes empty_pack_slot(std::uint64_t slot) { return Wire().u(2).u(1).u(slot).hex("00"); }

// What one outcome shows: the update's kind (and the value that tells it
// apart), or "end: " and the session's end text.
std::string shown(const LinkStep& step) {
  if (!step) return "end: " + text(step.error());
  if (const auto* place = std::get_if<PlaceInLine>(&*step)) return "place " + std::to_string(place->place);
  if (std::holds_alternative<Box<Welcome>>(*step)) return "welcome";
  if (const auto* pack = std::get_if<PackSlots>(&*step)) {
    std::string out = "pack";
    for (const auto& slot : pack->slots) out += slot ? " full" : " empty";
    return out;
  }
  return "event " + std::to_string(step->index());
}

// Feeds `stream` in chunks ending at `cuts` (then the rest) and gathers every
// outcome; after the end, the rest of the stream changes nothing.
std::vector<std::string> read_all(const Bytes& stream, const std::vector<std::size_t>& cuts) {
  // Cuts are absolute offsets into the stream and must not decrease, since each chunk runs from
  // the last offset to the next.
  LinkReader reader;
  std::vector<std::string> out;
  std::size_t at = 0;
  auto take = [&](std::size_t until) {
    feed_link_reader(reader, std::span(stream).subspan(at, until - at));
    // Moves on before draining, so that after an end the leftover bytes start right behind this
    // chunk.
    at = until;
    // An empty result means the reader needs more bytes. One chunk may hold several frames, so the
    // loop runs until then or until an error step, which is recorded before stopping.
    while (auto step = next_link_update(reader)) {
      out.push_back(shown(*step));
      if (!*step) return false;
    }
    return true;
  };
  bool going = true;
  for (std::size_t cut : cuts) {
    if (!(going = take(cut))) break;
  }
  if (going) going = take(stream.size());
  if (!going) {
    const std::string end = out.back();
    // Valid frames may still follow here; they must neither revive the reader nor change its end
    // text.
    feed_link_reader(reader, std::span(stream).subspan(at));
    auto again = next_link_update(reader);
    EXPECT_TRUE(again && !*again && shown(*again) == end) << "the reader went on after its end";
  }
  return out;
}

struct StreamCase {
  const char* name;
  Bytes stream;
  std::vector<std::string> outcomes;
};

std::vector<StreamCase> cases() {
  const Bytes three = place_in_line(300);
  const Bytes welcome = testing::welcome(10, 10, 2);
  // A length holds 7 bits per byte, so 200 needs two bytes, and 81 80 04 is 1 + 4 * 16384 = 65537.
  // Of the 70 pieces of 60,000 bytes, 69 make 4,140,000 and still fit in 4 MiB (4,194,304); the
  // last brings 4,200,000. Frames placed after a broken one show that nothing is delivered past
  // the end.
  return {
      {"nothing", {}, {}},
      {"one frame", frame(place_in_line(7)), {"place 7"}},
      {"two frames in one write", cat({frame(place_in_line(7)), frame(place_in_line(8))}), {"place 7", "place 8"}},
      {"a two-byte length", frame(padded_place(8, 200)), {"place 8"}},
      {"the largest frame", frame(padded_place(5, MAX_FRAME_PAYLOAD)), {"place 5"}},
      {"a frame still arriving", cat({frame(place_in_line(7)), Bytes{0x05, 0x00, 0x05}}), {"place 7"}},
      {"a message in two pieces, frames after it",
       cat({in_pieces(three, 2), frame(place_in_line(9)), frame(place_in_line(10))}),
       {"place 300", "place 9", "place 10"}},
      {"a message in one piece per byte", in_pieces(three, 1), {"place 300"}},
      {"an empty last piece", cat({frame(piece(true, three)), frame(piece(false, {}))}), {"place 300"}},
      {"a welcome in pieces, then a delta of its pack",
       cat({in_pieces(welcome, 7), frame(empty_pack_slot(1))}),
       {"welcome", "pack empty empty"}},
      {"a message among the pieces of another",
       cat({frame(piece(true, Bytes(three.begin(), three.begin() + 1))), frame(place_in_line(2)),
            frame(place_in_line(3))}),
       {"end: malformed message: a message among the pieces of another"}},
      {"a piece inside joined pieces", frame(piece(false, piece(false, three))),
       {"end: malformed message: a piece within pieces"}},
      {"pieces that join into no message", cat({frame(piece(true, {0x7F})), frame(piece(false, {}))}),
       {"end: malformed message: The value could not be deserialized"}},
      {"pieces joined past 4 MiB", repeat(frame(piece(true, Bytes(60'000, 1))), 70),
       {"end: frame of 4200000 bytes is too large"}},
      {"pieces joined to exactly 4 MiB", in_pieces(padded_place(4, MAX_JOINED_MESSAGE), MAX_FRAME_PAYLOAD - 8),
       {"place 4"}},
      {"a length past the largest frame", cat({frame(place_in_line(1)), Bytes{0x81, 0x80, 0x04}}),
       {"place 1", "end: frame of 65537 bytes is too large"}},
      {"a length of four bytes", Bytes{0x80, 0x80, 0x80, 0x01},
       {"end: malformed message: a frame length takes more than 3 bytes"}},
      {"an empty frame", frame({}), {"end: malformed message: Hit the end of buffer, expected more data"}},
      {"an unknown message", cat({frame({0x7F}), frame(place_in_line(1))}),
       {"end: malformed message: The value could not be deserialized"}},
      {"a delta before its snapshot", frame(empty_pack_slot(0)),
       {"end: malformed message: a delta of the pack before the pack itself"}},
      {"a delta past the copy", cat({frame(welcome), frame(empty_pack_slot(2)), frame(place_in_line(1))}),
       {"welcome", "end: malformed message: a slot past the end of the pack"}},
  };
}

TEST(LinkReader, EveryCaseGivesItsOutcomesHoweverTheBytesAreCut) {
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read_all(c.stream, {}), c.outcomes) << "all at once";
    // Trying every cut re-reads the stream once per byte, so the work grows with the square of its
    // length; longer streams get a single chunked run.
    if (c.stream.size() <= 400) {
      std::vector<std::size_t> bytewise;
      for (std::size_t i = 1; i < c.stream.size(); ++i) bytewise.push_back(i);
      EXPECT_EQ(read_all(c.stream, bytewise), c.outcomes) << "one byte at a time";
      for (std::size_t cut = 1; cut < c.stream.size(); ++cut) {
        EXPECT_EQ(read_all(c.stream, {cut}), c.outcomes) << "cut at " << cut;
      }
    } else {
      std::vector<std::size_t> odd;
      // 4093 does not divide the large frames evenly, so chunk ends fall at different places in
      // successive frames.
      for (std::size_t i = 4093; i < c.stream.size(); i += 4093) odd.push_back(i);
      EXPECT_EQ(read_all(c.stream, odd), c.outcomes) << "in chunks of 4093 bytes";
    }
  }
}

}  // namespace
}  // namespace dm::protocol
