/*
 * Gives link errors their player-facing text: most kinds put a fixed lead before the failing
 * layer's detail, while the last four ignore the detail.
 */
#include "server/link_error.hpp"

#include <fmt/format.h>

namespace dm::net {

LinkError frame_link_error(const protocol::FrameError& error) {
  return LinkError{LinkError::Kind::Frame, protocol::text(error)};
}

std::string text(const LinkError& error) {
  using Kind = LinkError::Kind;
  switch (error.kind) {
    case Kind::Io:
    case Kind::Frame: return error.detail;
    case Kind::Tls: return fmt::format("TLS: {}", error.detail);
    case Kind::Connect: return fmt::format("can't connect: {}", error.detail);
    case Kind::ConnectionLost: return fmt::format("connection lost: {}", error.detail);
    case Kind::Send: return fmt::format("can't send: {}", error.detail);
    case Kind::Receive: return fmt::format("can't receive: {}", error.detail);
    case Kind::TimedOut: return "timed out";
    case Kind::AnswerEnded: return "the answer ended early";
    case Kind::StatusCut: return "the status answer is too long or cut";
    case Kind::NoStatus: return "the server sent no status";
  }
  // Reached just for a value outside the enumerators; with no default case above, a compiler can
  // warn when a new Kind is left out.
  return error.detail;
}

}  // namespace dm::net
