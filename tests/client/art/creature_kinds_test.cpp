/*
 * Looks up creature kinds by key and checks that only an exact, complete key matches: case,
 * trailing characters and prefixes all count.
 */
#include "client/art/creature_kinds.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace dm::client {
namespace {

TEST(CreatureKinds, AWholeKeyGivesItsKindAndAnythingElseNone) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view key;
    CreatureKind kind;
  };
  // The sv suffix keeps the NUL, making that key four characters long; without it the case would
  // test plain "cow".
  const Case cases[] = {
      {"chicken", 0},
      {"ironshell_tortoise", 4},
      {"hollow_warden", 9},
      {"thistlewisp", 14},
      {"loghermit", 18},
      {"Chicken", NO_CREATURE_KIND},
      {"chicken ", NO_CREATURE_KIND},
      {"chick", NO_CREATURE_KIND},
      {"cow\0"sv, NO_CREATURE_KIND},
      {"", NO_CREATURE_KIND},
  };
  for (const Case& c : cases) EXPECT_EQ(creature_kind_by_name(c.key), c.kind) << c.key;
}

}  // namespace
}  // namespace dm::client
