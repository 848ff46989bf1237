#pragma once
// What a server connection is given: built by the application shell from
// the command line; and how long a quiet link lives.
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace dm::net {

// The game server's port when the address names none of its own.
inline constexpr std::uint16_t DEFAULT_SERVER_PORT = 10003;

// How long a link may hear nothing from its peer before it ends.
inline constexpr std::chrono::milliseconds LINK_IDLE_TIMEOUT{10'000};

struct ServerSettings {
  std::string address;      // "host:port", "a.b.c.d:port" or "[v6]:port"
  std::string server_name;  // the name the server's certificate must carry
  std::optional<std::filesystem::path> certificate;
};

// The build's default server: its host with the default port, under that host's name.
[[nodiscard]] ServerSettings default_server_settings();
// The host the build was configured with.
[[nodiscard]] std::string default_server_host();

// The Ed25519 key that signs releases, compiled into the program.
[[nodiscard]] std::array<std::uint8_t, 32> compiled_in_release_key();

// What the update thread is given and owns.
struct UpdateCheck {
  ServerSettings server;
  std::array<std::uint8_t, 32> release_key{};
  std::string platform;                // e.g. "linux-x86_64"
  std::filesystem::path program_path;  // the running program file
  std::uint64_t version = 0;           // YYYYMMDDhhmmss of the build
};

}  // namespace dm::net
