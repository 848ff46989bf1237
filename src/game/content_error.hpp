#pragma once
// Why a piece of server-defined content (a monster, a quest record) failed its
// checks: the field that failed, what is wrong with it, and the numbers or key
// its line names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dm::game {

struct ContentError {
  enum class Kind : std::uint8_t {
    NotSnakeCase,       // a key that is not 1..64 bytes of 0-9, a-z and _
    TooManyCharacters,  // a text longer than `high` characters
    NotPlainText,       // a text with a character outside printable ASCII
    Blank,              // a text of nothing but white space
    OutOfRange,         // `value` outside `low`..`high`
    TooManyLinks,       // a body of more than `high` links
    BehindAndBy,        // a link with both behind and by
    AheadWithoutBy,     // a link with ahead or right but no by
    HeadNotFirst,       // the first link follows another
    SecondHead,         // a later link follows none
    ByNotEarlier,       // a by that names no earlier link; `high` is the last earlier one
    PastReach,          // a link that stands more than `high` tiles from the head
    TooManyLootLines,   // loot of more than `high` lines
    UnknownItem,        // a loot line whose `key` names no item
    NotChecked,         // a record field the session does not accept
  };
  static constexpr std::size_t KIND_COUNT = 15;
  Kind kind = Kind::NotChecked;
  std::string field;  // "name", "body[3].by", "loot[0].max", ...
  std::uint64_t value = 0, low = 0, high = 0;
  std::string key;  // for UnknownItem
  friend bool operator==(const ContentError&, const ContentError&) = default;
};

// "{field} {problem}", e.g. "body[1].by must name an earlier link, from 0 to 0".
[[nodiscard]] std::string text(const ContentError& error);

// The error for a record field the session does not accept.
[[nodiscard]] inline ContentError not_checked_error(std::string_view key) {
  return ContentError{ContentError::Kind::NotChecked, std::string(key)};
}

}  // namespace dm::game
