/*
 * Checks what the client does with a login refusal: the sentence that text makes of it, and the
 * value that read_login_refusal decodes from the wire. The wire form is an index byte for the
 * variant, then that variant's fields in order. Fixed byte strings pin the format and its errors
 * first. A local encoder then writes generated refusals, which are read back and written again, so
 * the encoder and the reader must agree on index and field order.
 */
#include "protocol/messages/login_refusal.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace dm::protocol {
namespace {

using R = LoginRefusal;
using B = std::vector<std::uint8_t>;

TEST(LoginRefusal, TextsNameTheLimitsAndWaits) {
  // The host is taken from the constant, so the expected sentences follow it if it changes.
  const std::string site(WEB_SITE_HOST);
  // Waits of 0 and 1 both read as "a second", and 2 to 119 are given in seconds. From 120 on they
  // are minutes rounded up, so that nobody is told to come back too early: 121 gives 3, and 65535
  // / 60 = 1092.25 gives 1093. Dates are padded to four and two digits, as in 0007-12-31. The ban
  // time falls on a leap day, in a century year that has one.
  const std::vector<std::pair<R, std::string>> cases = {
      {R{R::OldProtocol{54}}, "the server speaks protocol version 54"},
      {R{R::OtherContent{}}, "the server runs other game content"},
      {R{R::WrongPassword{}}, "wrong username or password"},
      {R{R::AlreadyLoggedIn{}}, "this account is already logged in"},
      {R{R::BadUsername{}}, "usernames are 1 to 12 letters, digits or underscores"},
      {R{R::BadPassword{}}, "passwords are 1 to 64 characters"},
      {R{R::CannotLogInNow{}}, "the server can't log you in right now"},
      {R{R::ServerBusy{}}, "the server is busy, try again in a moment"},
      {R{R::DeletionPending{2026, 3, 5}}, "this account will be deleted on 2026-03-05: log in on " + site + " to cancel"},
      {R{R::DeletionPending{7, 12, 31}}, "this account will be deleted on 0007-12-31: log in on " + site + " to cancel"},
      {R{R::PasswordTooShort{}}, "a new account needs a password of 6 characters or more"},
      {R{R::TooManyTries{0}}, "too many wrong passwords: try again in a second"},
      {R{R::TooManyTries{1}}, "too many wrong passwords: try again in a second"},
      {R{R::TooManyTries{2}}, "too many wrong passwords: try again in 2 seconds"},
      {R{R::TooManyTries{119}}, "too many wrong passwords: try again in 119 seconds"},
      {R{R::TooManyTries{120}}, "too many wrong passwords: try again in 2 minutes"},
      {R{R::TooManyTries{121}}, "too many wrong passwords: try again in 3 minutes"},
      {R{R::TooManyTries{65535}}, "too many wrong passwords: try again in 1093 minutes"},
      {R{R::SessionExpired{}}, "your session has expired: open the page again"},
      {R{R::Banned{std::nullopt, "cheating"}}, "you are banned for life: cheating"},
      {R{R::Banned{951'782'400, "spam"}}, "you are banned until 29 February 2000, 00:00 UTC: spam"},
  };
  for (const auto& [refusal, want] : cases) {
    EXPECT_EQ(text(refusal), want);
  }
}

TEST(LoginRefusal, ReadsEachVariantsFieldsInOrder) {
  struct Case {
    const char* name;
    B bytes;
    // Holds a value or an error, so good and broken input go through the same comparison below.
    Decoded<R> want;
  };
  // EA 0F is 106 + 15 * 128 = 2026. A ban has a marker, the end time if the marker is 1, then the
  // length and bytes of the reason. FF FF 04 is 81919, too large for a u16, and the byte FF cannot
  // occur in UTF-8. Index 12 is the last, so 13 is refused.
  const std::vector<Case> cases = {
      {"old protocol", {0, 0x35}, R{R::OldProtocol{53}}},
      {"server busy", {7}, R{R::ServerBusy{}}},
      {"deletion", {8, 0xEA, 0x0F, 3, 5}, R{R::DeletionPending{2026, 3, 5}}},
      {"too many tries", {10, 0xFF, 0xFF, 0x03}, R{R::TooManyTries{65535}}},
      {"banned for life", {12, 0, 2, 'n', 'o'}, R{R::Banned{std::nullopt, "no"}}},
      {"banned until", {12, 1, 0x80, 0x01, 1, 'x'}, R{R::Banned{128, "x"}}},
      {"index past the last", {13}, std::unexpected(CodecError::DecodingRefused)},
      {"bad option marker", {12, 2, 0}, std::unexpected(CodecError::BadOption)},
      {"wait too wide for u16", {10, 0xFF, 0xFF, 0x04}, std::unexpected(CodecError::BadVarint)},
      {"cut date", {8, 0xEA, 0x0F, 3}, std::unexpected(CodecError::EndOfInput)},
      {"bad reason", {12, 0, 1, 0xFF}, std::unexpected(CodecError::BadUtf8)},
      {"empty", {}, std::unexpected(CodecError::EndOfInput)},
  };
  for (const auto& c : cases) {
    Reader in(c.bytes);
    EXPECT_EQ(read_login_refusal(in), c.want) << c.name;
  }
}

// The server's side of the wire form, for the round trip only.
B encode_refusal(const R& refusal) {
  B out;
  // The index is the alternative's position in the variant, so reordering the alternatives would
  // change the wire form.
  write_u8(out, static_cast<std::uint8_t>(refusal.value.index()));
  std::visit(
      [&](const auto& r) {
        using T = std::decay_t<decltype(r)>;
        // Variants not named in this chain have no fields and end after their index byte. One that
        // gains a field needs a branch here, or the field is silently left out.
        if constexpr (std::is_same_v<T, R::OldProtocol>) {
          write_varint(out, r.server_version);
        } else if constexpr (std::is_same_v<T, R::DeletionPending>) {
          write_varint(out, r.year);
          write_u8(out, r.month);
          write_u8(out, r.day);
        } else if constexpr (std::is_same_v<T, R::TooManyTries>) {
          write_varint(out, r.wait_seconds);
        } else if constexpr (std::is_same_v<T, R::Banned>) {
          // The marker byte says whether a time follows, which keeps a ban until time 0 apart from
          // a ban for life.
          write_bool(out, r.until.has_value());
          if (r.until) write_varint(out, *r.until);
          write_text(out, r.reason);
        }
      },
      refusal.value);
  return out;
}

TEST(LoginRefusal, GeneratedRefusalsRoundTrip) {
  // The fixed seed gives the same sequence on each run, so the i in a failure message leads back
  // to the same refusal.
  std::mt19937_64 rng(53);
  for (int i = 0; i < 2000; ++i) {
    R refusal;
    // The number only picks which variant to build; the index on the wire comes from the variant
    // itself. The default covers 11.
    switch (rng() % 13) {
      // Shifting by 0 to 63 bits spreads the sizes, so short varints turn up as well as full-width
      // ones.
      case 0: refusal = R{R::OldProtocol{static_cast<std::uint32_t>(rng() >> (rng() % 64))}}; break;
      // Month and day are arbitrary bytes, so the reader has to hand back impossible dates
      // unchanged.
      case 8: refusal = R{R::DeletionPending{static_cast<std::uint16_t>(rng()), static_cast<std::uint8_t>(rng()),
                                             static_cast<std::uint8_t>(rng())}}; break;
      case 10: refusal = R{R::TooManyTries{static_cast<std::uint16_t>(rng())}}; break;
      case 12: {
        // The reason has 0 to 4 letters, so the empty text is covered too.
        R::Banned banned{std::nullopt, std::string(rng() % 5, 'r')};
        if (rng() % 2) banned.until = rng() >> (rng() % 64);
        refusal = R{banned};
        break;
      }
      case 1: refusal = R{R::OtherContent{}}; break;
      case 2: refusal = R{R::WrongPassword{}}; break;
      case 3: refusal = R{R::AlreadyLoggedIn{}}; break;
      case 4: refusal = R{R::BadUsername{}}; break;
      case 5: refusal = R{R::BadPassword{}}; break;
      case 6: refusal = R{R::CannotLogInNow{}}; break;
      case 7: refusal = R{R::ServerBusy{}}; break;
      case 9: refusal = R{R::PasswordTooShort{}}; break;
      default: refusal = R{R::SessionExpired{}}; break;
    }
    const B bytes = encode_refusal(refusal);
    Reader in(bytes);
    const auto back = read_login_refusal(in);
    // Stops the test on the first failure, because the lines below dereference the result.
    ASSERT_TRUE(back) << i;
    EXPECT_EQ(*back, refusal) << i;
    EXPECT_EQ(in.remaining(), 0u) << i;
    EXPECT_EQ(encode_refusal(*back), bytes) << i;
  }
}

}  // namespace
}  // namespace dm::protocol
