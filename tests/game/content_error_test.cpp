/*
 * Fixes the exact wording that text() produces for content errors, with one or two samples per
 * kind listed. Each case pairs an error value with its full line, so any change of wording,
 * punctuation or number format shows up here.
 */
#include "game/content_error.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace dm::game {
namespace {

TEST(ContentError, EachKindHasItsLine) {
  using Kind = ContentError::Kind;
  // Positional cases give kind, field, value, low and high in that order. Designated ones skip to
  // high or key and leave the rest at their defaults, which is why the ByNotEarlier line starts at
  // 0. The largest 64-bit unsigned value must print in full, without turning negative.
  const std::pair<ContentError, std::string_view> cases[] = {
      {{Kind::NotSnakeCase, "key"}, "key must be in snake_case"},
      {{.kind = Kind::TooManyCharacters, .field = "name", .high = 24}, "name has 24 characters at most"},
      {{Kind::NotPlainText, "name"}, "name must be plain letters, digits and punctuation"},
      {{Kind::Blank, "name"}, "name must not be empty"},
      {{Kind::OutOfRange, "loot[0].max", 4, 5, 1'000'000}, "loot[0].max is 4, must be from 5 to 1000000"},
      {{Kind::OutOfRange, "respawn_ticks", 18'446'744'073'709'551'615u, 0, 1},
       "respawn_ticks is 18446744073709551615, must be from 0 to 1"},
      {{.kind = Kind::TooManyLinks, .field = "body", .high = 16}, "body has 16 links at most"},
      {{Kind::BehindAndBy, "body[0]"}, "body[0] has behind or by, not both"},
      {{Kind::AheadWithoutBy, "body[3]"}, "body[3] has ahead and right only with by"},
      {{Kind::HeadNotFirst, "body[0]"}, "body[0] is the head: neither behind nor by"},
      {{Kind::SecondHead, "body[1]"}, "body[1] needs behind, or by with ahead and right"},
      {{.kind = Kind::ByNotEarlier, .field = "body[3].by", .high = 2}, "body[3].by must name an earlier link, from 0 to 2"},
      {{.kind = Kind::PastReach, .field = "body[15]", .high = 8}, "body[15] stands past 8 tiles from the head"},
      {{.kind = Kind::TooManyLootLines, .field = "loot", .high = 16}, "loot has 16 lines at most"},
      {{.kind = Kind::UnknownItem, .field = "loot[1].item", .key = "nope"}, "loot[1].item no item is called nope"},
      {{Kind::NotChecked, "steps.item"}, "steps.item was not checked"},
  };
  // The loop goes on after a mismatch, so one run shows every wrong line.
  for (const auto& [error, want] : cases) EXPECT_EQ(text(error), want);
}

}  // namespace
}  // namespace dm::game
