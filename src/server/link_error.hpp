#pragma once
// The error of every server connection, with the texts the player sees.
#include <fmt/format.h>

#include <cstdint>

#include <string>
#include <string_view>

#include "protocol/wire/frame.hpp"

namespace dm::net {

struct LinkError {
  enum class Kind : std::uint8_t {
    Io,              // creating or binding the UDP socket failed; the detail is the system's text
    Tls,             // the certificate bytes can't serve as the trust root
    Connect,         // the QUIC layer refused to start the attempt
    ConnectionLost,  // the handshake failed, or the connection ended while a stream was opened
    Send,            // the QUIC layer refused bytes to send
    Receive,         // the QUIC layer refused received bytes
    Frame,           // a stream's frames broke the frame layer's rules; the detail is the frame error's text
    TimedOut,        // the ask's time ran out
    AnswerEnded,     // the answer's stream ended before its frame
    StatusCut,       // the status answer is too long or cut off
    NoStatus,        // the status stream ended with no frame
  };
  Kind kind = Kind::Io;
  std::string detail;  // why, in the words of the layer that failed; empty for the last four
};

// The error of a frame that broke the frame layer's rules.
[[nodiscard]] LinkError frame_link_error(const protocol::FrameError& error);

// The error's text: "TLS: {}", "can't connect: {}", "connection lost: {}",
// "can't send: {}", "can't receive: {}", the system's or the frame error's
// text alone, or a fixed text.
[[nodiscard]] std::string text(const LinkError& error);

}  // namespace dm::net

// Prints the error's text.
template <>
struct fmt::formatter<dm::net::LinkError> : fmt::formatter<std::string_view> {
  auto format(const dm::net::LinkError& e, fmt::format_context& ctx) const -> fmt::format_context::iterator {
    return fmt::formatter<std::string_view>::format(dm::net::text(e), ctx);
  }
};
