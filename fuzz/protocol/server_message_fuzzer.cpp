// Any bytes as one server message: decoding fails cleanly or gives a value.
#include <cstddef>
#include <cstdint>
#include <span>

#include "protocol/messages/server_message.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto message = dm::protocol::read_server_message(std::span(data, size));
  if (!message) static_cast<void>(dm::protocol::text(message.error()));
  return 0;
}
