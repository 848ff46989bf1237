/*
 * Turns the parsed command line into what the network threads are given; the update check carries
 * a copy of the same server settings that other callers get.
 */
#include "client/shell/network_settings.hpp"

#include <string>

#include "client/process/own_file.hpp"
#include "client/update/update_check.hpp"
#include "protocol/update/keys.hpp"

namespace dm::client {

net::ServerSettings copy_server_settings(const Options& options) {
  net::ServerSettings settings{options.server, options.server_name, std::nullopt};
  // Without "--cert" the certificate stays nullopt, so no file is named.
  if (options.cert) settings.certificate = std::filesystem::path(*options.cert);
  return settings;
}

std::optional<net::UpdateCheck> prepare_update_check(const Options& options, const ReleaseKey& release_key) {
  // `gallery_country` and `gallery_wardrobe` are not among these, so such runs can still get a
  // check.
  if (options.screenshot || options.gallery || options.gallery_town || options.gallery_bodies ||
      options.gallery_fauna)
    return std::nullopt;
  const std::optional<std::filesystem::path> program = running_program_path();
  if (!program) return std::nullopt;
  return net::UpdateCheck{copy_server_settings(options), release_key, std::string(protocol::UPDATE_PLATFORM),
                          canonical_program_path(*program), BUILD_VERSION};
}

}  // namespace dm::client
