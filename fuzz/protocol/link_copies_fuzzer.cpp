// Arbitrary sequences of server messages through the session's reader, the
// same step the session runs. Input: a first byte, then messages, each a
// two-byte little-endian length and its bytes, sent one frame each. The first
// byte's low bit starts the session with a welcome, so the deltas after it
// meet copies that exist; its other bits pick how the stream is cut, and
// however it is cut the reader must give the same outcomes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "protocol/link/reader.hpp"
#include "protocol/wire/codec.hpp"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

// A welcome at (100, 100) with an empty pack of four slots and nothing in view.
std::vector<std::uint8_t> welcome() {
  using dm::protocol::write_text;
  using dm::protocol::write_varint;
  std::vector<std::uint8_t> b;
  write_varint(b, 0);   // event message
  write_varint(b, 0);   // welcome
  write_varint(b, 1);   // player index
  write_varint(b, 1);   // generation
  write_varint(b, 7);   // tick
  write_text(b, "Ann");
  for (int i = 0; i < 2; ++i) write_varint(b, 100);
  write_varint(b, 0);                               // level
  for (int i = 0; i < 13; ++i) b.push_back(0);      // flag, xp, path, focus, numbers, seen lists
  for (std::uint64_t v : {0, 0, 0, 1024, 1024}) write_varint(b, v);  // map level
  b.push_back(0);                                   // level flag
  write_varint(b, 4);
  for (int i = 0; i < 4; ++i) b.push_back(0);       // empty slots
  for (int i = 0; i < 4; ++i) b.push_back(0);       // nothing worn, no monsters, quests, quest list
  return b;
}

void append_frame(std::vector<std::uint8_t>& stream, std::span<const std::uint8_t> payload) {
  auto framed = dm::protocol::write_frame(payload);
  check(framed.has_value());
  stream.insert(stream.end(), framed->begin(), framed->end());
}

// What came out: each update's kind, then the end text if there was one.
std::vector<std::string> read(std::span<const std::uint8_t> stream, std::size_t chunk) {
  dm::protocol::LinkReader reader;
  std::vector<std::string> out;
  for (std::size_t at = 0; at < stream.size();) {
    const std::size_t n = chunk < stream.size() - at ? chunk : stream.size() - at;
    dm::protocol::feed_link_reader(reader, stream.subspan(at, n));
    at += n;
    while (auto step = dm::protocol::next_link_update(reader)) {
      if (!*step) {
        out.push_back(text(step->error()));
        check(reader.failed.has_value());
        return out;
      }
      out.push_back(std::to_string((*step)->index()));
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::uint8_t> start = welcome();
  if (size == 0) return 0;
  std::vector<std::uint8_t> stream;
  if ((data[0] & 1) != 0) append_frame(stream, start);
  const std::size_t chunk = 1 + (data[0] >> 1);
  std::span<const std::uint8_t> rest(data + 1, size - 1);
  while (rest.size() >= 2) {
    const std::size_t length = rest[0] | (std::size_t{rest[1]} << 8);
    rest = rest.subspan(2);
    const std::size_t take = length < rest.size() ? length : rest.size();
    append_frame(stream, rest.first(take));
    rest = rest.subspan(take);
  }
  check(read(stream, stream.size() + 1) == read(stream, chunk));
  return 0;
}
