#pragma once
// The steps every server connection starts with: the certificate to trust,
// the server's socket address, and the QUIC connection under the server name.
#include <asio.hpp>
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/link_error.hpp"
#include "server/quic/quic.hpp"

namespace dm::net {

// Certificate files longer than this are refused rather than read whole.
inline constexpr std::uintmax_t MAX_CERTIFICATE_FILE = 1024 * 1024;

// Why the certificate could not be read or the address not be resolved.
struct SetupError {
  enum class Kind : std::uint8_t {
    CertificateUnread,  // the certificate file could not be read whole; `subject` is its path
    AddressUnknown,     // the server address did not resolve; `subject` is the address as given
  };
  Kind kind = Kind::CertificateUnread;
  std::string subject;
  std::string why;  // the system's text, or what is wrong
};

// "can't read the server's certificate {}: {}" or "unknown server address {}: {}".
[[nodiscard]] std::string text(const SetupError& error);

// How long reading a certificate file may wait for its bytes (a FIFO's
// writer, say) when the reader gives no bound of its own.
inline constexpr std::chrono::milliseconds CERTIFICATE_READ_LIMIT{5'000};

// The file's bytes, or a copy of the compiled-in certificate without a path.
// A file that has no bytes to give waits at most until the deadline. Fails
// with "can't read the server's certificate {}: {}".
[[nodiscard]] std::expected<std::vector<std::uint8_t>, SetupError> load_server_certificate(
    const std::optional<std::filesystem::path>& path,
    quic::Deadline deadline = quic::Clock::now() + CERTIFICATE_READ_LIMIT);

// A literal "a.b.c.d:port" or "[v6]:port", else "host:port" looked up for
// IPv4 only. Fails with one of the "unknown server address {}: ..." texts.
[[nodiscard]] std::expected<asio::ip::udp::endpoint, SetupError> resolve_server_address(const std::string& text);

// "a.b.c.d:port" or "[v6]:port".
[[nodiscard]] std::string socket_address_text(const asio::ip::udp::endpoint& endpoint);

// The client configuration: the one trust root and the transport settings.
struct ClientConfig {
  std::shared_ptr<quic::Credentials> credentials;
  quic::Transport transport;
};

// Fails with Tls when the bytes can't serve as the trust root.
[[nodiscard]] std::expected<ClientConfig, LinkError> make_client_config(std::vector<std::uint8_t> certificate);

// Connects and waits for the handshake; the caller bounds the wait with its
// deadline (an empty error then). The connection owns its UDP socket.
[[nodiscard]] asio::awaitable<std::expected<std::shared_ptr<quic::Connection>, quic::Waited>> connect_server(
    std::vector<std::uint8_t> certificate, const asio::ip::udp::endpoint& address, const std::string& server_name,
    quic::Deadline deadline);

}  // namespace dm::net
