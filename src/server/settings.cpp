/*
 * Hands out what the build fixes: the default server's address and name, and the release key as
 * bytes.
 */
#include "server/settings.hpp"

#include <fmt/format.h>

#include <string_view>

namespace dm::net {

namespace {

constexpr std::uint8_t hex_digit(char c) {
  // Setting bit 0x20 makes capitals small, so 'B' and 'b' both give 11.
  return static_cast<std::uint8_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
}

constexpr std::array<std::uint8_t, 32> parse_key(std::string_view hex) {
  std::array<std::uint8_t, 32> out{};
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<std::uint8_t>(hex_digit(hex[2 * i]) << 4 | hex_digit(hex[2 * i + 1]));
  return out;
}

// parse_key reads just 64 characters, so a longer text would lose its tail unnoticed without this
// check.
static_assert(std::string_view(DUNMARSH_RELEASE_KEY).size() == 64, "the release key is 64 hex digits");

}  // namespace

std::string default_server_host() { return DUNMARSH_DEFAULT_HOST; }

ServerSettings default_server_settings() {
  return ServerSettings{fmt::format("{}:{}", DUNMARSH_DEFAULT_HOST, DEFAULT_SERVER_PORT), DUNMARSH_DEFAULT_HOST,
                        std::nullopt};
}

std::array<std::uint8_t, 32> compiled_in_release_key() {
  static constexpr auto key = parse_key(DUNMARSH_RELEASE_KEY);
  return key;
}

}  // namespace dm::net
