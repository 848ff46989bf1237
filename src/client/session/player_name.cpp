#include "client/session/player_name.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "protocol/wire/text_rules.hpp"

namespace dm::client {

std::optional<PlayerName> player_name(std::string_view name) {
  // A name longer than one held is no name, and is not read: a long text
  // from the server is asked about each frame.
  if (name.size() > PLAYER_NAME_BYTES) return std::nullopt;
  if (protocol::check_username(name)) return std::nullopt;
  PlayerName held;
  std::copy(name.begin(), name.end(), held.bytes.begin());
  held.length = static_cast<std::uint8_t>(name.size());
  return held;
}

std::string_view name_bytes(const PlayerName& name) {
  return {name.bytes.data(), std::min<std::size_t>(name.length, PLAYER_NAME_BYTES)};
}

std::string player_name_text(const PlayerName& name) {
  const std::string_view bytes = name_bytes(name);
  if (!base::is_valid_utf8(bytes)) return {};
  return std::string(bytes);
}

bool name_matches(const PlayerName& name, std::string_view text) {
  const std::string own = player_name_text(name);
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::ranges::equal(own, text, [&](char a, char b) { return lower(a) == lower(b); });
}

}  // namespace dm::client
