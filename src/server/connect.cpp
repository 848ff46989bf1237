#include "server/connect.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "server/server_cert.hpp"

namespace dm::net {

namespace {

using udp = asio::ip::udp;

SetupError cert_read_error(const std::filesystem::path& path, const std::string& why) {
  return SetupError{SetupError::Kind::CertificateUnread, path.string(), why};
}

SetupError address_error(const std::string& text, std::string_view why) {
  return SetupError{SetupError::Kind::AddressUnknown, text, std::string(why)};
}

// A decimal port 0..65535 with at most one leading '+'. Leading zeros are
// digits like any other: the value decides, not the length.
std::optional<std::uint16_t> parse_port(std::string_view text, bool allow_plus) {
  if (allow_plus && !text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
    // Stopped here, so that a long run of digits cannot overflow.
    if (value > 65535) return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

std::optional<udp::endpoint> parse_literal(const std::string& text) {
  std::error_code ec;
  if (!text.empty() && text.front() == '[') {
    const auto close = text.find(']');
    if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':') return std::nullopt;
    const auto address = asio::ip::make_address_v6(text.substr(1, close - 1), ec);
    const auto port = parse_port(std::string_view(text).substr(close + 2), false);
    if (ec || !port) return std::nullopt;
    return udp::endpoint(address, *port);
  }
  const auto colon = text.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  const std::string host = text.substr(0, colon);
  // Only the dotted four-number form counts as a literal.
  if (host.empty() || host.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
  const auto address = asio::ip::make_address_v4(host, ec);
  const auto port = parse_port(std::string_view(text).substr(colon + 1), false);
  if (ec || !port) return std::nullopt;
  return udp::endpoint(address, *port);
}

}  // namespace

std::string text(const SetupError& error) {
  if (error.kind == SetupError::Kind::AddressUnknown)
    return fmt::format("unknown server address {}: {}", error.subject, error.why);
  return fmt::format("can't read the server's certificate {}: {}", error.subject, error.why);
}

std::expected<std::vector<std::uint8_t>, SetupError> load_server_certificate(
    const std::optional<std::filesystem::path>& path) {
  if (!path) {
    const auto bytes = compiled_in_certificate();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  }
  std::FILE* file = std::fopen(path->string().c_str(), "rb");
  if (file == nullptr) return std::unexpected(cert_read_error(*path, std::generic_category().message(errno)));
  // Read with a bound: a certificate is small, and a huge or endless file must not be read whole.
  std::vector<std::uint8_t> bytes;
  std::array<std::uint8_t, 16384> chunk{};
  std::string failure;
  for (;;) {
    const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), file);
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
    if (bytes.size() > MAX_CERTIFICATE_FILE) {
      failure = fmt::format("the file is larger than {} bytes", MAX_CERTIFICATE_FILE);
      break;
    }
    if (n < chunk.size()) {
      if (std::ferror(file) != 0) failure = std::generic_category().message(errno != 0 ? errno : EIO);
      break;
    }
  }
  std::fclose(file);
  if (!failure.empty()) return std::unexpected(cert_read_error(*path, failure));
  return bytes;
}

std::expected<udp::endpoint, SetupError> resolve_server_address(const std::string& text) {
  if (auto literal = parse_literal(text)) return *literal;
  const auto colon = text.rfind(':');
  const auto port = colon == std::string::npos ? std::nullopt : parse_port(std::string_view(text).substr(colon + 1), true);
  if (!port) return std::unexpected(address_error(text, "expected name:port"));
  const std::string host = text.substr(0, colon);
  if (host.find('\0') != std::string::npos)
    return std::unexpected(address_error(text, "the host name holds a NUL character"));
  asio::io_context lookup;
  udp::resolver resolver(lookup);
  std::error_code ec;
  const auto answers = resolver.resolve(udp::v4(), host, "", ec);
  if (ec) return std::unexpected(address_error(text, ec.message()));
  for (const auto& answer : answers) {
    const auto address = answer.endpoint().address();
    if (address.is_v4()) return udp::endpoint(address, *port);
  }
  return std::unexpected(address_error(text, "no IPv4 address"));
}

std::string socket_address_text(const udp::endpoint& endpoint) {
  if (endpoint.address().is_v6()) return fmt::format("[{}]:{}", endpoint.address().to_string(), endpoint.port());
  return fmt::format("{}:{}", endpoint.address().to_string(), endpoint.port());
}

std::expected<ClientConfig, LinkError> make_client_config(std::vector<std::uint8_t> certificate) {
  auto credentials = quic::Credentials::client(certificate);
  if (!credentials) return std::unexpected(std::move(credentials.error()));
  ClientConfig config;
  config.credentials = std::move(*credentials);
  return config;
}

asio::awaitable<std::expected<std::shared_ptr<quic::Connection>, quic::Waited>> connect_server(
    std::vector<std::uint8_t> certificate, const udp::endpoint& address, const std::string& server_name,
    quic::Deadline deadline) {
  auto executor = co_await asio::this_coro::executor;
  auto config = make_client_config(std::move(certificate));
  if (!config) co_return std::unexpected(quic::Waited{config.error()});
  auto connection = quic::start_client(executor, config->credentials, address, server_name, config->transport);
  if (!connection) co_return std::unexpected(quic::Waited{connection.error()});
  auto established = co_await quic::wait_established(**connection, deadline);
  if (!established) co_return std::unexpected(established.error());
  co_return *connection;
}

}  // namespace dm::net
