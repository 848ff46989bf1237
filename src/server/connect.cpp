/*
 * Turns a server setting into an established QUIC connection. The certificate comes from a file or
 * from the program itself, and the address from a literal or a name lookup; both steps report a
 * SetupError that names the path or address as given. connect_server then builds the TLS
 * credentials, starts the client and waits for the handshake within the caller's deadline. File
 * reading has one body for Windows and one for POSIX systems, both bounded by take_chunk. The
 * functions here share no state, so they depend on one another just through arguments and results.
 */
#include "server/connect.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <span>
#include <system_error>

#if !defined(_WIN32)
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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
  // One sign is taken off at most: "+80" gives 80, while "++80" fails at the second sign and a
  // lone "+" fails as empty.
  if (allow_plus && !text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // The value was at most 65535 before this step, so it reaches 655359 at most and fits; "00080"
    // gives 80.
    value = value * 10 + static_cast<unsigned>(c - '0');
    // Stopped here, so that a long run of digits cannot overflow.
    if (value > 65535) return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

// An empty result means "not a literal" rather than an error: resolve_server_address then tries
// the same text as name:port.
std::optional<udp::endpoint> parse_literal(const std::string& text) {
  std::error_code ec;
  if (!text.empty() && text.front() == '[') {
    const auto close = text.find(']');
    // For "[::1]:443" the bracket closes at index 4, a colon must follow at 5, the address is the
    // three characters from 1 and the port starts at 6.
    if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':') return std::nullopt;
    const auto address = asio::ip::make_address_v6(text.substr(1, close - 1), ec);
    const auto port = parse_port(std::string_view(text).substr(close + 2), false);
    if (ec || !port) return std::nullopt;
    return udp::endpoint(address, *port);
  }
  // The last colon splits host and port. An IPv6 address without brackets still has colons in its
  // host part, so the character check below turns it away.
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

std::string system_text(int error) { return std::generic_category().message(error); }

// Adds a chunk to what was read; a certificate is small, and a huge or
// endless file must not be read whole.
bool take_chunk(std::vector<std::uint8_t>& bytes, std::span<const std::uint8_t> chunk) {
  // The size is checked after the append, so a file of exactly MAX_CERTIFICATE_FILE bytes passes,
  // and a larger one is given up at most one chunk beyond the limit.
  bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  return bytes.size() <= MAX_CERTIFICATE_FILE;
}

std::string too_large() { return fmt::format("the file is larger than {} bytes", MAX_CERTIFICATE_FILE); }

#if defined(_WIN32)

std::expected<std::vector<std::uint8_t>, std::string> read_certificate_file(const std::filesystem::path& path,
                                                                          quic::Deadline) {
  std::FILE* file = _wfopen(path.c_str(), L"rb");
  if (file == nullptr) return std::unexpected(system_text(errno));
  std::vector<std::uint8_t> bytes;
  std::array<std::uint8_t, 16384> chunk{};
  std::string failure;
  for (;;) {
    const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), file);
    if (!take_chunk(bytes, std::span(chunk).first(n))) {
      failure = too_large();
      break;
    }
    // A short read means the end or an error, and ferror tells which. The text is taken before
    // fclose, which may change errno.
    if (n < chunk.size()) {
      if (std::ferror(file) != 0) failure = system_text(errno != 0 ? errno : EIO);
      break;
    }
  }
  std::fclose(file);
  if (!failure.empty()) return std::unexpected(failure);
  return bytes;
}

#else

// Waits until the file has bytes or its writer has gone, at most until the
// deadline. True when it went (or never came): the end of the file.
std::expected<bool, std::string> wait_readable(int fd, quic::Deadline deadline) {
  for (;;) {
    // Rounded up, so that a last fraction of a millisecond still polls for 1 ms instead of
    // counting as run out.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - quic::Clock::now()).count();
    if (left <= 0) return std::unexpected(system_text(ETIMEDOUT));
    pollfd watched{fd, POLLIN, 0};
    // One poll lasts a minute at most, which keeps the count within an int; the loop polls again
    // while time is left. A poll cut short by a signal also just goes round again.
    const int ready = ::poll(&watched, 1, static_cast<int>(std::min<decltype(left)>(left, 60'000)));
    if (ready < 0 && errno != EINTR) return std::unexpected(system_text(errno));
    // POLLIN wins over POLLHUP: bytes a departed writer left behind are read before the end is
    // reported.
    if (ready > 0) return (watched.revents & POLLIN) == 0 && (watched.revents & POLLHUP) != 0;
  }
}

// Opened without blocking, so a FIFO nobody writes or a device with nothing
// to give holds the reader at most until the deadline; a regular file reads
// as usual.
std::expected<std::vector<std::uint8_t>, std::string> read_certificate_file(const std::filesystem::path& path,
                                                                          quic::Deadline deadline) {
  // O_NOCTTY keeps a terminal given as the path from becoming the process's controlling one, and
  // O_CLOEXEC keeps the descriptor out of programs started meanwhile.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(system_text(errno));
  // Closes the descriptor on each of the many returns below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat kind {};
  if (::fstat(fd, &kind) != 0) return std::unexpected(system_text(errno));
  std::vector<std::uint8_t> bytes;
  std::array<std::uint8_t, 16384> chunk{};
  for (;;) {
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n > 0) {
      if (!take_chunk(bytes, std::span(chunk).first(static_cast<std::size_t>(n)))) return std::unexpected(too_large());
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return std::unexpected(system_text(errno));
    // A FIFO reads as ended while no writer has opened it yet: one is waited
    // for, as for the bytes of a writer that is slow.
    if (n == 0 && !(S_ISFIFO(kind.st_mode) && bytes.empty())) return bytes;
    // Two cases get here: a read that would block, and a FIFO that gave no byte yet. After a
    // hangup the bytes so far are the whole file, even if there are none.
    auto ended = wait_readable(fd, deadline);
    if (!ended) return std::unexpected(ended.error());
    if (*ended) return bytes;
  }
}

#endif

}  // namespace

std::string text(const SetupError& error) {
  if (error.kind == SetupError::Kind::AddressUnknown)
    return fmt::format("unknown server address {}: {}", error.subject, error.why);
  return fmt::format("can't read the server's certificate {}: {}", error.subject, error.why);
}

std::expected<std::vector<std::uint8_t>, SetupError> load_server_certificate(
    const std::optional<std::filesystem::path>& path, quic::Deadline deadline) {
  if (!path) {
    const auto bytes = compiled_in_certificate();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  }
  auto bytes = read_certificate_file(*path, deadline);
  if (!bytes) return std::unexpected(cert_read_error(*path, bytes.error()));
  return std::move(*bytes);
}

// The name lookup is synchronous and takes no deadline, so the calling thread is held until the
// system's resolver answers.
std::expected<udp::endpoint, SetupError> resolve_server_address(const std::string& text) {
  if (auto literal = parse_literal(text)) return *literal;
  const auto colon = text.rfind(':');
  const auto port = colon == std::string::npos ? std::nullopt : parse_port(std::string_view(text).substr(colon + 1), true);
  if (!port) return std::unexpected(address_error(text, "expected name:port"));
  const std::string host = text.substr(0, colon);
  // The resolver takes the host as a C string, which ends at the first NUL: a different, shorter
  // name would be looked up.
  if (host.find('\0') != std::string::npos)
    return std::unexpected(address_error(text, "the host name holds a NUL character"));
  asio::io_context lookup;
  udp::resolver resolver(lookup);
  std::error_code ec;
  // No service name is passed; the port parsed above is put into the endpoint instead, and the
  // first IPv4 answer is used.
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
  // Setup failures are wrapped as a Waited that holds a LinkError, which keeps them apart from the
  // empty one that stands for a passed deadline.
  if (!config) co_return std::unexpected(quic::Waited{config.error()});
  auto connection = quic::start_client(executor, config->credentials, address, server_name, config->transport);
  if (!connection) co_return std::unexpected(quic::Waited{connection.error()});
  auto established = co_await quic::wait_established(**connection, deadline);
  if (!established) co_return std::unexpected(established.error());
  co_return *connection;
}

}  // namespace dm::net
