#pragma once
// Hex fixtures for the server's records. "{key}" stands for the registry
// index of the item with that key, "[key]" for a recipe's, each as its varint;
// "<items>", "<recipes>" and "<tools>" for the size of that registry.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "game/content/registry.hpp"
#include "protocol/wire/codec.hpp"

namespace dm::protocol::testing {

inline const game::ItemDef* item(std::string_view key) {
  const game::ItemDef* def = game::item_by_key(key);
  EXPECT_NE(def, nullptr) << key;
  return def;
}

inline const game::RecipeDef* recipe(std::string_view key) {
  const game::RecipeDef* def = game::recipe_by_key(key);
  EXPECT_NE(def, nullptr) << key;
  return def;
}

inline Bytes fixture(std::string_view text) {
  Bytes out;
  std::size_t i = 0;
  const auto hex_digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ') {
      ++i;
    } else if (c == '<') {
      // "<items>", "<recipes>", "<tools>": a registry's size, the first index past it.
      const std::size_t end = text.find('>', i);
      const std::string_view name = text.substr(i + 1, end - i - 1);
      std::size_t size = 0;
      if (name == "items") size = game::item_registry().defs.size();
      if (name == "recipes") size = game::recipe_registry().defs.size();
      if (name == "tools") size = game::tool_kind_registry().defs.size();
      EXPECT_NE(size, 0u) << name;
      write_varint(out, size);
      i = end + 1;
    } else if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      const std::size_t end = text.find(close, i);
      const std::string_view key = text.substr(i + 1, end - i - 1);
      if (c == '{') {
        write_varint(out, game::item_index_of(*item(key)).value_or(0));
      } else {
        write_varint(out, game::recipe_index_of(*recipe(key)).value_or(0));
      }
      i = end + 1;
    } else {
      const int hi = hex_digit(c);
      const int lo = i + 1 < text.size() ? hex_digit(text[i + 1]) : -1;
      EXPECT_TRUE(hi >= 0 && lo >= 0) << "bad fixture near " << text.substr(i);
      out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
      i += 2;
    }
  }
  return out;
}

inline std::string hex_of(const Bytes& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i) out += ' ';
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// What a fixture decodes to: a value, or the error of its first broken rule.
struct Outcome {
  bool ok = true;
  CodecError error = CodecError::NeverSupported;
};
inline constexpr Outcome DECODES{};
inline constexpr Outcome fails(CodecError e) { return Outcome{false, e}; }

// Short names for the errors the case tables give most.
inline constexpr CodecError END = CodecError::EndOfInput;
inline constexpr CodecError REFUSED = CodecError::DecodingRefused;
inline constexpr CodecError BAD_OPTION = CodecError::BadOption;
inline constexpr CodecError BAD_BOOL = CodecError::BadBool;

struct Case {
  const char* name;
  std::string hex;
  Outcome outcome;
};

// Decodes each case with `read` and checks its outcome; a value must use up
// its bytes and write back (`write`) to the same bytes.
template <class Read, class Write>
void check_cases(std::span<const Case> cases, Read read, Write write) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes bytes = fixture(c.hex);
    Reader in(bytes);
    auto value = read(in);
    if (!c.outcome.ok) {
      ASSERT_FALSE(value.has_value());
      EXPECT_EQ(value.error(), c.outcome.error) << text(value.error());
      continue;
    }
    ASSERT_TRUE(value.has_value()) << text(value.error());
    EXPECT_EQ(in.remaining(), 0u);
    Bytes again;
    ASSERT_TRUE(write(again, *value).has_value());
    EXPECT_EQ(hex_of(again), hex_of(bytes));
  }
}

}  // namespace dm::protocol::testing
