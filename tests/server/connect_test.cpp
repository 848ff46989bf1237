/*
 * Checks the client's way to a server from its parts up to a real handshake: the wording of
 * errors, the parsing of addresses, the loading of certificates and the connection itself. Address
 * text and certificate bytes go through resolve_server_address and load_server_certificate, and
 * connect_server then takes both with a server name and a deadline. Failures come back as values,
 * which the tests turn into text and compare, so the wording is part of what is kept. The
 * connection tests each run a coroutine on an io_context of their own and look at the result once
 * that has run out of work.
 */
#include "server/connect.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/test_server.hpp"

namespace dm::net {
namespace {

TEST(SetupError, EachKindHasItsLine) {
  const std::pair<SetupError, std::string_view> cases[] = {
      {{SetupError::Kind::CertificateUnread, "/etc/x.der", "No such file or directory"},
       "can't read the server's certificate /etc/x.der: No such file or directory"},
      {{SetupError::Kind::AddressUnknown, "example:port", "expected name:port"},
       "unknown server address example:port: expected name:port"},
  };
  for (const auto& [error, want] : cases) EXPECT_EQ(text(error), want);
}

TEST(LinkError, EachKindHasItsLine) {
  using Kind = LinkError::Kind;
  // The expected texts are owned strings, not views, because the system's own message is a
  // temporary that would be gone before the loop. An Io error is that message alone, with no
  // prefix, while the kinds without a detail have a fixed line.
  const std::pair<LinkError, std::string> cases[] = {
      {{Kind::Io, std::make_error_code(std::errc::address_in_use).message()},
       std::make_error_code(std::errc::address_in_use).message()},
      {{Kind::Tls, "bad certificate"}, "TLS: bad certificate"},
      {{Kind::Connect, "invalid server name: x"}, "can't connect: invalid server name: x"},
      {{Kind::ConnectionLost, "idle timeout"}, "connection lost: idle timeout"},
      {{Kind::Send, "stream closed"}, "can't send: stream closed"},
      {{Kind::Receive, "stream reset"}, "can't receive: stream reset"},
      {frame_link_error(protocol::FrameError{protocol::FrameError::Kind::Oversized, 70'000}),
       "frame of 70000 bytes is too large"},
      {{Kind::TimedOut}, "timed out"},
      {{Kind::AnswerEnded}, "the answer ended early"},
      {{Kind::StatusCut}, "the status answer is too long or cut"},
      {{Kind::NoStatus}, "the server sent no status"},
  };
  for (const auto& [error, want] : cases) {
    EXPECT_EQ(text(error), want);
    // The formatter has to agree with text(), so that an error reads the same wherever it is
    // printed.
    EXPECT_EQ(fmt::format("{}", error), want);
  }
}

TEST(ResolveServerAddress, LiteralsNeedNoLookupAndPortsFollowTheRules) {
  struct Case {
    std::string text;
    std::string expected;  // the endpoint's text, or the whole error text
  };
  // After the last colon comes at most one plus, then at least one digit, with a value up to
  // 65535. So +10003 passes, while a lone +, ++1, -1 and 1x fail. Port 0 is accepted here and
  // refused only on connecting. The value counts, not the length: thirty digits that amount to 1
  // pass, and 0000065536 fails. The localhost rows need that name to resolve to 127.0.0.1.
  const Case cases[] = {
      {"127.0.0.1:10003", "127.0.0.1:10003"},
      {"[::1]:10003", "[::1]:10003"},
      {"localhost:+10003", "127.0.0.1:10003"},
      {"localhost:0", "127.0.0.1:0"},
      {"localhost", "unknown server address localhost: expected name:port"},
      {"localhost:", "unknown server address localhost:: expected name:port"},
      {"localhost:+", "unknown server address localhost:+: expected name:port"},
      {"localhost:65535", "127.0.0.1:65535"},
      {"localhost:65536", "unknown server address localhost:65536: expected name:port"},
      {"127.0.0.1:99999", "unknown server address 127.0.0.1:99999: expected name:port"},
      {"[::1]:1000000", "unknown server address [::1]:1000000: expected name:port"},
      {"localhost:-1", "unknown server address localhost:-1: expected name:port"},
      {"localhost:++1", "unknown server address localhost:++1: expected name:port"},
      {"localhost:1x", "unknown server address localhost:1x: expected name:port"},
      {"[::1]", "unknown server address [::1]: expected name:port"},
      // Leading zeros are digits; the value decides.
      {"localhost:000080", "127.0.0.1:80"},
      {"127.0.0.1:010003", "127.0.0.1:10003"},
      {"localhost:+0010003", "127.0.0.1:10003"},
      {"127.0.0.1:0000065535", "127.0.0.1:65535"},
      {"[::1]:0010003", "[::1]:10003"},
      {"localhost:000000000000000000000000000001", "127.0.0.1:1"},
      {"localhost:0000065536", "unknown server address localhost:0000065536: expected name:port"},
      {"[::1]:00000000000000000000065536", "unknown server address [::1]:00000000000000000000065536: expected name:port"},
  };
  for (const auto& c : cases) {
    const auto got = resolve_server_address(c.text);
    // One comparison serves both outcomes, so a row that should fail but resolves shows the
    // address it got.
    EXPECT_EQ(got ? socket_address_text(*got) : text(got.error()), c.expected) << c.text;
  }
}

TEST(ResolveServerAddress, SplitsAtTheLastColonAndRefusesANulInTheHost) {
  // Split at the last colon, the host is "no.such.host.invalid:1" and the port 2, which is well
  // formed, so the failure has to come from the lookup. Split at the first, the port would be
  // "1:2" and the error the one about the format, which the last check rules out. The lookup's own
  // wording varies by system, so only the start is compared.
  const auto several = resolve_server_address("no.such.host.invalid:1:2");
  ASSERT_FALSE(several);
  EXPECT_TRUE(text(several.error()).starts_with("unknown server address no.such.host.invalid:1:2: "))
      << text(several.error());
  EXPECT_NE(text(several.error()), "unknown server address no.such.host.invalid:1:2: expected name:port");

  // The length is given because a plain literal would end at the NUL and leave "local". It counts
  // 5 + 1 + 4 for the host, 1 for the colon and 1 for the port: 12.
  const std::string with_nul("local\0host:5", 12);
  const auto nul = resolve_server_address(with_nul);
  ASSERT_FALSE(nul);
  EXPECT_TRUE(text(nul.error()).starts_with("unknown server address ")) << text(nul.error());
}

TEST(LoadServerCertificate, ReadsFilesWithABoundAndCopiesTheCompiledInOne) {
  test::TempDir dir;
  const auto missing = dir.path() / "missing.der";
  const auto absent = load_server_certificate(missing);
  ASSERT_FALSE(absent);
  EXPECT_EQ(text(absent.error()), "can't read the server's certificate " + missing.string() + ": No such file or directory");

  // An empty file loads without error; it is refused only when a client configuration is made from
  // it. Loading does not judge whether the bytes are a certificate.
  const auto empty = load_server_certificate(dir.write("empty.der", {}));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  const auto config = make_client_config(*empty);
  ASSERT_FALSE(config);
  EXPECT_EQ(text(config.error()), "TLS: the certificate can't be used as a trust anchor");
  // Moving the vector keeps its reserved room, so it has storage but a size of zero. Emptiness
  // must be judged by the size, not by whether there is a buffer.
  std::vector<std::uint8_t> roomy;
  roomy.reserve(64);
  const auto roomy_config = make_client_config(std::move(roomy));
  ASSERT_FALSE(roomy_config);
  EXPECT_EQ(text(roomy_config.error()), "TLS: the certificate can't be used as a trust anchor") << "room is no bytes";

  // One byte over the limit is refused, and the file of exactly the limit below is read whole,
  // which pins the bound from both sides.
  const auto huge_path = dir.write("huge.der", test::Bytes(MAX_CERTIFICATE_FILE + 1, 0x30));
  const auto huge = load_server_certificate(huge_path);
  ASSERT_FALSE(huge);
  EXPECT_TRUE(text(huge.error()).starts_with("can't read the server's certificate " + huge_path.string() + ": "));

  const auto exact = load_server_certificate(dir.write("exact.der", test::Bytes(MAX_CERTIFICATE_FILE, 0x30)));
  ASSERT_TRUE(exact);
  EXPECT_EQ(exact->size(), MAX_CERTIFICATE_FILE);

  // No path means the compiled-in certificate, which must also pass make_client_config, unlike the
  // empty ones above.
  const auto built_in = load_server_certificate(std::nullopt);
  ASSERT_TRUE(built_in);
  EXPECT_TRUE(make_client_config(*built_in)) << "the compiled-in certificate serves as a trust root";
}

// Connects to a test server and gives the error text, or "" on success.
std::string connect_text(const test::TestServer& server, test::Bytes trusted, const std::string& name) {
  asio::io_context io;
  // Neither a success nor an error text, so a coroutine that never got to its end can't pass for
  // either.
  std::string out = "not run";
  asio::co_spawn(
      io,
      [&]() -> asio::awaitable<void> {
        const auto address = resolve_server_address(server.address());
        auto made = co_await connect_server(std::move(trusted), *address, name,
                                            quic::Clock::now() + std::chrono::seconds(5));
        if (made) {
          out = "";
          // Waits for the close to finish while the io_context is still running.
          co_await quic::close_and_wait(**made, 0, "");
        } else {
          // The error is itself optional: an empty one means that the deadline passed, and it gets
          // its own text here.
          out = made.error() ? text(*made.error()) : "timed out";
        }
      },
      asio::detached);
  // Returns only when no work is left. The coroutine holds references to this function's locals,
  // so they have to stay alive until then.
  io.run();
  return out;
}

TEST(ConnectServer, TrustsOnlyThePinnedCertificateUnderTheServerName) {
  // Two certificates for the same name, so that the refusal of `other` below can only be about
  // trust and not about the name.
  const auto cert = test::make_test_certificate("localhost");
  const auto other = test::make_test_certificate("localhost");
  test::TestServer server({}, cert);

  EXPECT_EQ(connect_text(server, cert.der, "localhost"), "");
  EXPECT_EQ(connect_text(server, cert.der, "LocalHost"), "") << "names match without regard to case";

  // Right certificate, wrong name: the handshake itself fails, so the error is a lost connection.
  // Only the start and the telling phrase are compared, not the TLS library's whole message.
  const auto wrong_name = connect_text(server, cert.der, "otherhost");
  EXPECT_TRUE(wrong_name.starts_with("connection lost: the cryptographic handshake failed")) << wrong_name;
  EXPECT_NE(wrong_name.find("name in the certificate does not match"), std::string::npos) << wrong_name;

  const auto wrong_cert = connect_text(server, other.der, "localhost");
  EXPECT_TRUE(wrong_cert.starts_with("connection lost: the cryptographic handshake failed")) << wrong_cert;
  EXPECT_NE(wrong_cert.find("NOT trusted"), std::string::npos) << wrong_cert;

  // Names that can't be a server name are refused before any handshake, hence "can't connect" and
  // not "connection lost".
  EXPECT_EQ(connect_text(server, cert.der, ""), "can't connect: invalid server name: ");
  EXPECT_EQ(connect_text(server, cert.der, "bad name"), "can't connect: invalid server name: bad name");
}

// Port 0 gets through resolve_server_address, so connect_server has to refuse it.
TEST(ConnectServer, RefusesAnUnusableRemoteAddressAtOnce) {
  asio::io_context io;
  std::string out;
  asio::co_spawn(
      io,
      [&]() -> asio::awaitable<void> {
        auto made = co_await connect_server(test::make_test_certificate("localhost").der,
                                            *resolve_server_address("127.0.0.1:0"), "localhost",
                                            quic::Clock::now() + std::chrono::seconds(5));
        // Takes for granted that a failure carries an error: the refusal must come at once, not
        // through the five-second deadline, which would leave the error empty.
        out = made ? "" : text(*made.error());
      },
      asio::detached);
  io.run();
  EXPECT_EQ(out, "can't connect: invalid remote address: 127.0.0.1:0");
}

}  // namespace
}  // namespace dm::net
