#pragma once
// What the network threads are given, taken from the command line: how to
// reach the server, and everything an update check needs.
#include <array>
#include <cstdint>
#include <optional>

#include "client/shell/options.hpp"
#include "server/settings.hpp"

namespace dm::client {

using ReleaseKey = std::array<std::uint8_t, 32>;

// The server address, the certificate's name and the certificate file.
net::ServerSettings copy_server_settings(const Options& options);

// No check for a screenshot run or the galleries that show no login screen
// ("--gallery", "--gallery-town", "--gallery-bodies", "--gallery-fauna"),
// nor when the running program's file cannot be found. Releases must be
// signed with `release_key`.
std::optional<net::UpdateCheck> prepare_update_check(const Options& options,
                                                     const ReleaseKey& release_key = net::compiled_in_release_key());

}  // namespace dm::client
