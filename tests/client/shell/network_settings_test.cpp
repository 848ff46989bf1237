/*
 * Parses command lines into options and checks what the client derives from them: the settings for
 * reaching the server, and whether an update check is prepared and what it carries.
 */
#include "client/shell/network_settings.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace dm::client {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

TEST(CopyServerSettings, TakesTheAddressNameAndCertificate) {
  struct Case {
    Args args;
    std::string address, name;
    std::optional<fs::path> cert;
  };
  const Case cases[] = {
      {{}, "localhost:10003", "localhost", std::nullopt},
      {{"--server", "127.0.0.1:4433", "--server-name", "play.example", "--cert", "c.der"}, "127.0.0.1:4433",
       "play.example", fs::path("c.der")},
  };
  for (const Case& c : cases) {
    const net::ServerSettings s = copy_server_settings(parse_options(c.args).options);
    EXPECT_EQ(s.address, c.address);
    EXPECT_EQ(s.server_name, c.name);
    EXPECT_EQ(s.certificate, c.cert);
  }
}

TEST(PrepareUpdateCheck, SkippedForScreenshotsAndTheGalleriesWithoutALoginScreen) {
  struct Case {
    Args args;
    bool check;
  };
  // One excluding flag outweighs a permitted gallery: --gallery-wardrobe alone keeps the check,
  // but with --gallery-bodies beside it there is none.
  const Case cases[] = {
      {{}, true},
      {{"--gallery-country"}, true},
      {{"--gallery-wardrobe"}, true},
      {{"--name", "ann", "--password", "pw"}, true},
      {{"--screenshot", "x.png"}, false},
      {{"--gallery"}, false},
      {{"--gallery-town"}, false},
      {{"--gallery-bodies"}, false},
      {{"--gallery-fauna"}, false},
      {{"--gallery-wardrobe", "--gallery-bodies"}, false},
      {{"--gallery-country", "--screenshot", "x.png"}, false},
  };
  for (const Case& c : cases) {
    // The label is the first argument alone, so both rows that begin with --gallery-wardrobe, or
    // with --gallery-country, look the same in a failure.
    SCOPED_TRACE(c.args.empty() ? "no arguments" : c.args[0]);
    EXPECT_EQ(prepare_update_check(parse_options(c.args).options).has_value(), c.check);
  }
}

TEST(PrepareUpdateCheck, CarriesTheServerKeyPlatformProgramAndVersion) {
  // Handed in explicitly, so the comparison below shows that the argument reaches the check
  // unchanged.
  const ReleaseKey key{7, 1, 2};
  const auto check =
      prepare_update_check(parse_options(Args{"--server", "127.0.0.1:9", "--cert", "c.der"}).options, key);
  ASSERT_TRUE(check.has_value());
  EXPECT_EQ(check->server.address, "127.0.0.1:9");
  EXPECT_EQ(check->server.certificate, fs::path("c.der"));
  EXPECT_EQ(check->release_key, key);
  EXPECT_EQ(check->platform, "linux-x86_64");
  // A literal, so this expectation must change together with the version the check reports.
  EXPECT_EQ(check->version, 20261201202706u);
  // Resolving the link gives the running executable, which here is the test binary itself.
  EXPECT_EQ(check->program_path, fs::canonical("/proc/self/exe"));
  EXPECT_EQ(prepare_update_check(parse_options(Args{}).options)->release_key, net::compiled_in_release_key())
      << "the compiled-in key unless another is handed in";
}

}  // namespace
}  // namespace dm::client
