#pragma once
// The update question and the server's answer, read and written without any
// network: the request stream the client sends and the answer frame's payload.
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "protocol/update/keys.hpp"
#include "server/link_error.hpp"

namespace dm::net {

// What the client writes before the request frame, with no length.
inline constexpr std::string_view UPDATE_PREAMBLE = "kvr-update/1";

struct UpdateRequest {
  std::string platform;
  std::uint64_t version = 0;
};

// Answers 0 and 1 both mean nothing to install.
struct NothingToInstall {
  std::uint8_t index = 0;
};
using UpdateAnswer = std::variant<NothingToInstall, protocol::ReleaseAnnouncement>;

// The whole request stream: the preamble, then one frame of the request.
[[nodiscard]] std::vector<std::uint8_t> encode_update_request(const UpdateRequest& request);
// The answer from one frame's payload; bytes after the answer are ignored.
[[nodiscard]] std::expected<UpdateAnswer, LinkError> decode_update_answer(std::span<const std::uint8_t> payload);

}  // namespace dm::net
