#pragma once
// The server's answer to a status ask, read without any network: the first
// frame of the answer stream, whose payload starts with the player count.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string_view>

#include "server/link_error.hpp"

namespace dm::net {

// What the client writes on its stream, with no length and no terminator.
inline constexpr std::string_view STATUS_PREAMBLE = "kvr-status/1";
// The longest answer stream the client keeps; a longer one is refused.
inline constexpr std::size_t MAX_STATUS_ANSWER = 64;

// The count from the server's whole answer stream. Bytes after the count
// and after the first frame are ignored.
[[nodiscard]] std::expected<std::uint32_t, LinkError> decode_status_answer(std::span<const std::uint8_t> answer);

}  // namespace dm::net
