#pragma once
// The error of every server connection, with the texts the player sees.
#include <fmt/format.h>

#include <cstdint>

#include <string>
#include <string_view>
#include <system_error>
#include <variant>

#include "protocol/wire/frame.hpp"

namespace dm::net {

struct LinkError {
  // Creating or binding the UDP socket failed.
  struct Io {
    std::error_code code;
  };
  // The certificate bytes can't serve as the trust root.
  struct Tls {
    std::string detail;
  };
  // The QUIC layer refused to start the attempt.
  struct Connect {
    std::string detail;
  };
  // The handshake failed, or the connection ended while a stream was opened.
  struct ConnectionLost {
    std::string detail;
  };
  // The QUIC layer refused bytes to send.
  struct Send {
    std::string detail;
  };
  // The QUIC layer refused received bytes.
  struct Receive {
    std::string detail;
  };
  // A stream's frames broke the frame layer's rules.
  struct Frame {
    protocol::FrameError error;
  };
  // An ask that failed short of the transport: one fixed text each.
  struct Text {
    enum class Kind : std::uint8_t {
      TimedOut,     // the ask's time ran out
      AnswerEnded,  // the answer's stream ended before its frame
      StatusCut,    // the status answer is too long or cut off
      NoStatus,     // the status stream ended with no frame
    };
    Kind kind;
  };
  std::variant<Io, Tls, Connect, ConnectionLost, Send, Receive, Frame, Text> value;
};

// The error's text: "TLS: {}", "can't connect: {}", "connection lost: {}",
// "can't send: {}", "can't receive: {}", the frame error's own text, the
// system's text alone, or the fixed text of a Text kind.
[[nodiscard]] std::string text(const LinkError& error);

}  // namespace dm::net

// Prints the error's text.
template <>
struct fmt::formatter<dm::net::LinkError> : fmt::formatter<std::string_view> {
  auto format(const dm::net::LinkError& e, fmt::format_context& ctx) const -> fmt::format_context::iterator {
    return fmt::formatter<std::string_view>::format(dm::net::text(e), ctx);
  }
};
