// The build's certificate maker, run as the build runs it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "server/connect.hpp"
#include "server/quic/credentials.hpp"
#include "support/child_run.hpp"
#include "support/shell_word.hpp"
#include "support/test_server.hpp"

namespace dm::net {
namespace {

// Runs the certificate maker as a child process and judges it by its exit code, its error text and
// the files it leaves. Each run joins its words into one shell command and captures output in two
// fixed files of the test's directory, so runs there share those paths. One test feeds a made
// certificate and key to the client and server setup, then embeds the certificate as source; the
// other makes outputs unwritable.
test::ChildRun run_maker(const test::TempDir& dir, const std::vector<std::string>& words) {
  std::string command = test::shell_word(DM_MAKE_SERVER_CERT);
  for (const auto& word : words) command += " " + test::shell_word(word);
  return test::run_child(command, dir.path() / "out.txt", dir.path() / "err.txt");
}

TEST(MakeServerCert, MakesACertificateThatServesAsTheTrustRoot) {
  test::TempDir dir;
  const auto cert = (dir.path() / "cert.der").string();
  const auto key = (dir.path() / "key.pem").string();
  const auto made = run_maker(dir, {"make", "localhost", cert, key});
  ASSERT_EQ(made.code, 0) << made.err;
  const auto bytes = load_server_certificate(std::filesystem::path(cert));
  ASSERT_TRUE(bytes);
  EXPECT_TRUE(make_client_config(*bytes));
  const auto pem = test::read_whole_file(key);
  EXPECT_TRUE(quic::Credentials::server(*bytes, std::span(reinterpret_cast<const std::uint8_t*>(pem.data()), pem.size())))
      << "the key and the certificate serve a server";
  const auto source = (dir.path() / "cert.cpp").string();
  const auto embedded = run_maker(dir, {"embed", cert, source});
  ASSERT_EQ(embedded.code, 0) << embedded.err;
  // Doubled braces are fmt's escapes: for 400 bytes the text sought is "return {CERT, 400};".
  EXPECT_NE(test::read_whole_file(source).find(fmt::format("return {{CERT, {}}};", bytes->size())),
            std::string::npos);
}

// A file that can't be written whole fails the build with the system's
// reason, also when the failure only shows as the buffered bytes go out.
TEST(MakeServerCert, AFileThatCantBeWrittenFailsWithTheSystemsReason) {
  test::TempDir dir;
  const auto good = [&](const char* name) { return (dir.path() / name).string(); };
  const auto missing = (dir.path() / "no folder" / "cert.der").string();
  const auto cert = good("made.der");
  // The embed case below needs a readable certificate, so that only its write can fail.
  ASSERT_EQ(run_maker(dir, {"make", "localhost", cert, good("made.pem")}).code, 0);
  struct Case {
    std::vector<std::string> words;
    std::string path;  // the file named in the error
    int error;
  };
  // Linux's /dev/full opens normally but refuses writes with ENOSPC, while the absent folder
  // already fails the open with ENOENT. The second case gives the certificate a writable path, so
  // the error must name the key's file.
  const std::vector<Case> cases = {
      {{"make", "localhost", "/dev/full", "/dev/full"}, "/dev/full", ENOSPC},
      {{"make", "localhost", good("a.der"), "/dev/full"}, "/dev/full", ENOSPC},
      {{"make", "localhost", missing, good("b.pem")}, missing, ENOENT},
      {{"embed", cert, "/dev/full"}, "/dev/full", ENOSPC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{}", fmt::join(c.words, " ")));
    const auto run = run_maker(dir, c.words);
    EXPECT_EQ(run.code, 1);
    // Compared whole, so any extra line on the error stream fails too.
    EXPECT_EQ(run.err, fmt::format("make_server_cert: can't write {}: {}\n", c.path, std::strerror(c.error)));
  }
}

}  // namespace
}  // namespace dm::net
