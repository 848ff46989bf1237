#pragma once
// Unpacking a downloaded release: one Zstandard frame, bounded in window and
// output, so a hostile package can't make the client use more memory than
// its announcement allows.
#include <cstdint>
#include <expected>
#include <span>
#include <vector>

#include "protocol/update/keys.hpp"

namespace dm::net {

// Unpacks one Zstandard frame (window at most 128 MiB) into at most
// unpacked_size + 1 bytes, so an overlong package shows as a wrong size.
// Fails with Damaged on any decoder fault.
[[nodiscard]] std::expected<std::vector<std::uint8_t>, protocol::ReleaseVerdict> unpack_release(
    std::span<const std::uint8_t> packed, std::uint64_t unpacked_size);

}  // namespace dm::net
