#pragma once
// Builds server message bytes for tests: hex runs, varints, texts and items
// by key, so each fixture reads in wire order.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "game/content/registry.hpp"
#include "protocol/messages/server_message.hpp"
#include "protocol/wire/codec.hpp"

namespace dm::protocol::testing {

class Wire {
 public:
  // Bytes written as hex pairs; spaces are skipped.
  Wire& hex(std::string_view pairs) {
    int high = -1;
    for (char c : pairs) {
      int v = -1;
      if (c >= '0' && c <= '9') v = c - '0';
      if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
      if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
      if (v < 0) continue;
      if (high < 0) {
        high = v;
      } else {
        bytes_.push_back(static_cast<std::uint8_t>(high * 16 + v));
        high = -1;
      }
    }
    return *this;
  }
  Wire& u(std::uint64_t value) {
    write_varint(bytes_, value);
    return *this;
  }
  Wire& i(std::int64_t value) {
    write_i64(bytes_, value);
    return *this;
  }
  Wire& text(std::string_view t) {
    write_text(bytes_, t);
    return *this;
  }
  // An item by key, as its registry position.
  Wire& item(std::string_view key) {
    const auto* def = game::item_by_key(key);
    write_varint(bytes_, def ? *game::item_index_of(*def) : 0xFFFF);
    return *this;
  }
  // The first position past the item registry.
  Wire& item_past_registry() { return u(game::item_registry().defs.size()); }
  Wire& tile(std::uint16_t x, std::uint16_t y, std::uint16_t level) { return u(x).u(y).u(level); }
  Wire& then(const std::vector<std::uint8_t>& more) {
    bytes_.insert(bytes_.end(), more.begin(), more.end());
    return *this;
  }
  operator std::vector<std::uint8_t>() const { return bytes_; }  // NOLINT: reads as a value
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Message variant 0 followed by the event's index.
inline Wire event(std::uint32_t kind) { return Wire().u(0).u(kind); }

// A view snapshot with nothing in sight, the player at `x, y, level`.
inline Wire view_snapshot(std::uint64_t tick, std::uint16_t x, std::uint16_t y, std::uint16_t level) {
  return Wire()
      .u(tick)
      .text("Ann")
      .tile(x, y, level)
      .hex("00")        // flag
      .hex("00 00 00")  // xp, path, focus
      .hex("00 00 00 00")  // four numbers
      .hex("00 00 00 00 00");  // players, marks, monsters, walkers, labels
}

// A welcome: player 1/1 at `x, y` on level 0 (a level of 16 x 16 tiles), a
// pack of `slots` empty slots, nothing worn, then the monster and quest
// definitions as given (each a list with its count) and no quest list.
inline Wire welcome(std::uint16_t x, std::uint16_t y, std::uint64_t slots, const Wire& monsters = Wire().hex("00"),
                    const Wire& quests = Wire().hex("00")) {
  Wire w = event(0);
  w.u(1).u(1).then(view_snapshot(100, x, y, 0)).hex("00 00 00 10 10").hex("00").u(slots);
  for (std::uint64_t s = 0; s < slots; ++s) w.hex("00");
  return w.hex("00").then(monsters).then(quests).hex("00");
}

// A server message's bytes and what reading them must give.
struct DecodeCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  std::optional<CodecError> error;  // none: the message decodes
};

// Each case reads as a server message or fails with its error; with
// `events`, every message that reads must be an event.
inline void expect_decodes_as(const std::vector<DecodeCase>& cases, bool events = false) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto message = read_server_message(c.bytes);
    if (c.error) {
      ASSERT_FALSE(message.has_value());
      EXPECT_EQ(message.error(), *c.error);
    } else {
      ASSERT_TRUE(message.has_value()) << text(message.error());
      if (events) {
        EXPECT_TRUE(std::holds_alternative<EventMessage>(*message));
      }
    }
  }
}

}  // namespace dm::protocol::testing
