/*
 * Turns a ContentError into one line of text for a reader. text puts the field first and
 * content_problem supplies the rest, so each problem is worded to follow a field name. Which of
 * value, low, high and key are read depends on the kind.
 */
#include "game/content_error.hpp"

#include <fmt/format.h>

namespace dm::game {

namespace {

std::string content_problem(const ContentError& e) {
  using Kind = ContentError::Kind;
  // There is no default, which lets a compiler warn when a new Kind has no wording.
  switch (e.kind) {
    case Kind::NotSnakeCase: return "must be in snake_case";
    case Kind::TooManyCharacters: return fmt::format("has {} characters at most", e.high);
    case Kind::NotPlainText: return "must be plain letters, digits and punctuation";
    case Kind::Blank: return "must not be empty";
    // A value of 0 for loot[0].max with limits 1 and 5 reads "loot[0].max is 0, must be from 1 to
    // 5".
    case Kind::OutOfRange: return fmt::format("is {}, must be from {} to {}", e.value, e.low, e.high);
    case Kind::TooManyLinks: return fmt::format("has {} links at most", e.high);
    case Kind::BehindAndBy: return "has behind or by, not both";
    case Kind::AheadWithoutBy: return "has ahead and right only with by";
    case Kind::HeadNotFirst: return "is the head: neither behind nor by";
    case Kind::SecondHead: return "needs behind, or by with ahead and right";
    case Kind::ByNotEarlier: return fmt::format("must name an earlier link, from 0 to {}", e.high);
    case Kind::PastReach: return fmt::format("stands past {} tiles from the head", e.high);
    case Kind::TooManyLootLines: return fmt::format("has {} lines at most", e.high);
    case Kind::UnknownItem: return fmt::format("no item is called {}", e.key);
    case Kind::NotChecked: return "was not checked";
  }
  // Reached only by a number that is no named Kind.
  return {};
}

// Holds while NotChecked stays last: 14 + 1 = 15.
static_assert(static_cast<std::size_t>(ContentError::Kind::NotChecked) + 1 == ContentError::KIND_COUNT);

}  // namespace

std::string text(const ContentError& error) { return fmt::format("{} {}", error.field, content_problem(error)); }

}  // namespace dm::game
