#pragma once
// Why the server, or the login form's own check, will not let a player in.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "protocol/wire/codec.hpp"

namespace dm::protocol {

// The limits of the login rules.
inline constexpr std::size_t MAX_USERNAME_LENGTH = 12;
inline constexpr std::size_t MAX_PASSWORD_LENGTH = 64;
inline constexpr std::size_t MIN_NEW_PASSWORD_LENGTH = 6;

// The host of the game's web site, named where an account can be saved from deletion.
extern const std::string_view WEB_SITE_HOST;

struct LoginRefusal {
  struct OldProtocol {
    std::uint32_t server_version;
    bool operator==(const OldProtocol&) const = default;
  };
  struct OtherContent {
    bool operator==(const OtherContent&) const = default;
  };
  struct WrongPassword {
    bool operator==(const WrongPassword&) const = default;
  };
  struct AlreadyLoggedIn {
    bool operator==(const AlreadyLoggedIn&) const = default;
  };
  struct BadUsername {
    bool operator==(const BadUsername&) const = default;
  };
  struct BadPassword {
    bool operator==(const BadPassword&) const = default;
  };
  struct CannotLogInNow {
    bool operator==(const CannotLogInNow&) const = default;
  };
  struct ServerBusy {
    bool operator==(const ServerBusy&) const = default;
  };
  struct DeletionPending {
    std::uint16_t year;
    std::uint8_t month;
    std::uint8_t day;
    bool operator==(const DeletionPending&) const = default;
  };
  struct PasswordTooShort {
    bool operator==(const PasswordTooShort&) const = default;
  };
  struct TooManyTries {
    std::uint16_t wait_seconds;
    bool operator==(const TooManyTries&) const = default;
  };
  struct SessionExpired {
    bool operator==(const SessionExpired&) const = default;
  };
  struct Banned {
    std::optional<std::uint64_t> until;  // seconds since 1970-01-01 00:00 UTC
    std::string reason;
    bool operator==(const Banned&) const = default;
  };

  // Alternatives in wire order.
  std::variant<OldProtocol, OtherContent, WrongPassword, AlreadyLoggedIn, BadUsername, BadPassword, CannotLogInNow,
               ServerBusy, DeletionPending, PasswordTooShort, TooManyTries, SessionExpired, Banned>
      value;
  bool operator==(const LoginRefusal&) const = default;
};

// The refusal's text, as the login screen shows it.
[[nodiscard]] std::string text(const LoginRefusal& refusal);

// Reads a refusal: its variant index as a u32 varint, then its fields.
[[nodiscard]] Decoded<LoginRefusal> read_login_refusal(Reader& in);

}  // namespace dm::protocol
