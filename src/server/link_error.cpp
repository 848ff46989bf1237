#include "server/link_error.hpp"

#include <fmt/format.h>

namespace dm::net {

std::string text(const LinkError& error) {
  struct Describe {
    std::string operator()(const LinkError::Io& e) const { return e.code.message(); }
    std::string operator()(const LinkError::Tls& e) const { return fmt::format("TLS: {}", e.detail); }
    std::string operator()(const LinkError::Connect& e) const { return fmt::format("can't connect: {}", e.detail); }
    std::string operator()(const LinkError::ConnectionLost& e) const {
      return fmt::format("connection lost: {}", e.detail);
    }
    std::string operator()(const LinkError::Send& e) const { return fmt::format("can't send: {}", e.detail); }
    std::string operator()(const LinkError::Receive& e) const { return fmt::format("can't receive: {}", e.detail); }
    std::string operator()(const LinkError::Frame& e) const { return protocol::text(e.error); }
    std::string operator()(const LinkError::Text& e) const {
      switch (e.kind) {
        case LinkError::Text::Kind::TimedOut: return "timed out";
        case LinkError::Text::Kind::AnswerEnded: return "the answer ended early";
        case LinkError::Text::Kind::StatusCut: return "the status answer is too long or cut";
        case LinkError::Text::Kind::NoStatus: return "the server sent no status";
      }
      return {};
    }
  };
  return std::visit(Describe{}, error.value);
}

}  // namespace dm::net
