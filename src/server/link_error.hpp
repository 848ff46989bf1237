#pragma once
// The error of every server connection, with the texts the player sees.
#include <fmt/format.h>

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
  struct Send {
    std::string detail;
  };
  struct Receive {
    std::string detail;
  };
  struct Frame {
    protocol::FrameError error;
  };
  struct Text {
    std::string text;
  };
  std::variant<Io, Tls, Connect, ConnectionLost, Send, Receive, Frame, Text> value;
};

// The error's text: "TLS: {}", "can't connect: {}", "connection lost: {}",
// "can't send: {}", "can't receive: {}", the frame error's own text, or the
// system's or fixed text alone.
[[nodiscard]] std::string text(const LinkError& error);

}  // namespace dm::net

// Prints the error's text.
template <>
struct fmt::formatter<dm::net::LinkError> : fmt::formatter<std::string_view> {
  auto format(const dm::net::LinkError& e, fmt::format_context& ctx) const -> fmt::format_context::iterator {
    return fmt::formatter<std::string_view>::format(dm::net::text(e), ctx);
  }
};
