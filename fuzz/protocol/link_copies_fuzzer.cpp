// Arbitrary sequences of server messages against one fresh set of copies.
// Input: messages, each a two-byte little-endian length and its bytes. A
// first byte with its low bit set starts the session with a welcome, so the
// deltas after it meet copies that exist.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "protocol/link/link.hpp"
#include "protocol/messages/server_message.hpp"
#include "protocol/wire/codec.hpp"

namespace {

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

void feed(dm::protocol::LinkCopies& copies, std::span<const std::uint8_t> bytes) {
  auto message = dm::protocol::read_server_message(bytes);
  if (!message) return;
  auto event = dm::protocol::apply_to_link(copies, std::move(*message));
  if (event) dm::protocol::remember_event(copies, *event);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::uint8_t> start = welcome();
  dm::protocol::LinkCopies copies;
  std::span<const std::uint8_t> rest(data, size);
  if (!rest.empty() && (rest[0] & 1) != 0) feed(copies, start);
  if (!rest.empty()) rest = rest.subspan(1);
  while (rest.size() >= 2) {
    const std::size_t length = rest[0] | (std::size_t{rest[1]} << 8);
    rest = rest.subspan(2);
    const std::size_t take = length < rest.size() ? length : rest.size();
    feed(copies, rest.first(take));
    rest = rest.subspan(take);
  }
  return 0;
}
