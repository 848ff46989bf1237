#pragma once
// The certificate compiled into the program: the one trust root used when
// no certificate file is given.
#include <cstdint>
#include <span>

namespace dm::net {

[[nodiscard]] std::span<const std::uint8_t> compiled_in_certificate();

}  // namespace dm::net
