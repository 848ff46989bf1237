/*
 * Turns a login refusal into the sentence a player reads, and decodes one from the bytes of a
 * message. Both directions work on the variant in LoginRefusal::value: the decoder goes from a
 * numeric tag to an alternative and its fields, the text from an alternative to its wording
 * through one visitor. The order of the variant is therefore part of the wire format, and the
 * compile-time checks between the two halves hold the decoder's tags to it.
 */
#include "protocol/messages/login_refusal.hpp"

#include <fmt/format.h>

#include <iterator>

#include "base/variant_index.hpp"
#include "protocol/wire/when.hpp"

#ifndef DUNMARSH_WEB_HOST
// The fallback when the build does not set the host. A build that sets it has to pass the quotes
// too, since the value initialises a string view.
#define DUNMARSH_WEB_HOST "localhost"
#endif

namespace dm::protocol {

// A const at namespace scope is internal by default; the extern declaration in the header is what
// lets other sources link to this one.
const std::string_view WEB_SITE_HOST = DUNMARSH_WEB_HOST;

namespace {

using R = LoginRefusal;

// Minutes are rounded up so that the wait named is not shorter than the real one: 120 gives (120 +
// 59) / 60 = 2 minutes, 121 gives 3. Up to 119 the text stays in seconds, so the minutes form
// needs no singular, and 0 reads as "a second" like 1.
std::string wait_text(std::uint16_t seconds) {
  if (seconds <= 1) return "a second";
  if (seconds < 120) return fmt::format("{} seconds", seconds);
  return fmt::format("{} minutes", (std::uint32_t{seconds} + 59) / 60);
}

// Gathers the call operators of the lambdas it inherits from, so that std::visit picks one by the
// alternative's type. An alternative without a lambda fails to compile.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Appends to `out` without clearing it. The sink and the plain += both add at the end of the same
// string, so the branches can use either.
void describe_login_refusal(const LoginRefusal& refusal, std::string& out) {
  auto sink = std::back_inserter(out);
  std::visit(
      Overloaded{
          [&](const R::OldProtocol& r) { fmt::format_to(sink, "the server speaks protocol version {}", r.server_version); },
          [&](const R::OtherContent&) { out += "the server runs other game content"; },
          [&](const R::WrongPassword&) { out += "wrong username or password"; },
          [&](const R::AlreadyLoggedIn&) { out += "this account is already logged in"; },
          [&](const R::BadUsername&) {
            fmt::format_to(sink, "usernames are 1 to {} letters, digits or underscores", MAX_USERNAME_LENGTH);
          },
          [&](const R::BadPassword&) { fmt::format_to(sink, "passwords are 1 to {} characters", MAX_PASSWORD_LENGTH); },
          [&](const R::CannotLogInNow&) { out += "the server can't log you in right now"; },
          [&](const R::ServerBusy&) { out += "the server is busy, try again in a moment"; },
          [&](const R::DeletionPending& r) {
            // The padding keeps the date in a fixed form: year 2031, month 4, day 9 reads
            // 2031-04-09.
            fmt::format_to(sink, "this account will be deleted on {:04}-{:02}-{:02}: log in on {} to cancel", r.year,
                           r.month, r.day, WEB_SITE_HOST);
          },
          [&](const R::PasswordTooShort&) {
            fmt::format_to(sink, "a new account needs a password of {} characters or more", MIN_NEW_PASSWORD_LENGTH);
          },
          [&](const R::TooManyTries& r) {
            fmt::format_to(sink, "too many wrong passwords: try again in {}", wait_text(r.wait_seconds));
          },
          [&](const R::SessionExpired&) { out += "your session has expired: open the page again"; },
          [&](const R::Banned& r) {
            // No end time means a ban for life; an end time of 0 still counts as set and is
            // printed as a date.
            if (r.until) {
              fmt::format_to(sink, "you are banned until {}: {}", format_utc_time(*r.until), r.reason);
            } else {
              fmt::format_to(sink, "you are banned for life: {}", r.reason);
            }
          },
      },
      refusal.value);
}

}  // namespace

std::string text(const LoginRefusal& refusal) {
  std::string out;
  describe_login_refusal(refusal, out);
  return out;
}

// Each wire tag read below is the place of the alternative it builds.
static_assert(base::alternative_index<decltype(LoginRefusal::value), LoginRefusal::OldProtocol> == 0);
static_assert(base::alternative_index<decltype(LoginRefusal::value), LoginRefusal::OtherContent> == 1);
static_assert(base::alternative_index<decltype(LoginRefusal::value), LoginRefusal::WrongPassword> == 2);
static_assert(base::alternative_index<decltype(LoginRefusal::value), LoginRefusal::AlreadyLoggedIn> == 3);
static_assert(base::alternative_index<decltype(LoginRefusal::value), LoginRefusal::BadUsername> == 4);
static_assert(base::alternative_index<decltype(LoginRefusal::value), LoginRefusal::BadPassword> == 5);
static_assert(base::alternative_index<decltype(LoginRefusal::value), LoginRefusal::CannotLogInNow> == 6);
static_assert(base::alternative_index<decltype(LoginRefusal::value), LoginRefusal::ServerBusy> == 7);
static_assert(base::alternative_index<decltype(LoginRefusal::value), LoginRefusal::DeletionPending> == 8);
static_assert(base::alternative_index<decltype(LoginRefusal::value), LoginRefusal::PasswordTooShort> == 9);
static_assert(base::alternative_index<decltype(LoginRefusal::value), LoginRefusal::TooManyTries> == 10);
static_assert(base::alternative_index<decltype(LoginRefusal::value), LoginRefusal::SessionExpired> == 11);
static_assert(base::alternative_index<decltype(LoginRefusal::value), LoginRefusal::Banned> == 12);

Decoded<LoginRefusal> read_login_refusal(Reader& in) {
  // The bound is the number of alternatives, so the tags run from 0 to 12.
  DM_TRY(const std::uint32_t index,
         in.read_variant(static_cast<std::uint32_t>(std::variant_size_v<decltype(LoginRefusal::value)>)));
  switch (index) {
    case 0: {
      R::OldProtocol r;
      DM_TRY(r.server_version, in.read_u32());
      return R{r};
    }
    case 1: return R{R::OtherContent{}};
    case 2: return R{R::WrongPassword{}};
    case 3: return R{R::AlreadyLoggedIn{}};
    case 4: return R{R::BadUsername{}};
    case 5: return R{R::BadPassword{}};
    case 6: return R{R::CannotLogInNow{}};
    case 7: return R{R::ServerBusy{}};
    case 8: {
      R::DeletionPending r;
      DM_TRY(r.year, in.read_u16());
      DM_TRY(r.month, in.read_u8());
      DM_TRY(r.day, in.read_u8());
      return R{r};
    }
    case 9: return R{R::PasswordTooShort{}};
    case 10: {
      R::TooManyTries r;
      DM_TRY(r.wait_seconds, in.read_u16());
      return R{r};
    }
    case 11: return R{R::SessionExpired{}};
    // Only tag 12 gets here, as 0 to 11 have their own cases. An alternative added to the variant
    // needs a case of its own, or its tag would be read as a ban.
    default: {
      R::Banned r;
      DM_TRY(r.until, in.read_optional<std::uint64_t>([](Reader& rd) { return rd.read_u64(); }));
      DM_TRY(r.reason, in.read_text());
      return R{std::move(r)};
    }
  }
}

}  // namespace dm::protocol
