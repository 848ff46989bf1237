/*
 * Reads, compares and sorts inline player names. Sorting rests on the comparison, which reads both
 * names through the checked view.
 */
#include "client/session/social/name.hpp"

#include <algorithm>

#include "base/utf8.hpp"

namespace dm::client {

namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Short lists sort by insertion; longer ones by a stable merge sort.
constexpr std::size_t INSERTION_LIMIT = 20;

}  // namespace

std::string_view player_name_view(const PlayerName& name) {
  // The length is capped at the array's size, so a larger one can't read past the bytes.
  const std::string_view bytes(name.bytes.data(), std::min<std::size_t>(name.length, name.bytes.size()));
  return base::is_valid_utf8(bytes) ? bytes : std::string_view();
}

bool cmp_player_names(const PlayerName& a, const PlayerName& b) {
  const std::string_view x = player_name_view(a), y = player_name_view(b);
  const std::size_t common = std::min(x.size(), y.size());
  for (std::size_t i = 0; i < common; ++i) {
    const char p = ascii_lower(x[i]), q = ascii_lower(y[i]);
    // Compared as unsigned, so bytes above 127 sort after ASCII whether or not char is signed.
    // "bob" comes before "Bobby": the first three letters tie and the shorter wins.
    if (p != q) return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
  }
  return x.size() < y.size();
}

void sort_player_names(std::span<Friend> friends) {
  const auto before = [](const Friend& a, const Friend& b) { return cmp_player_names(a.name, b.name); };
  if (friends.size() > INSERTION_LIMIT) {
    std::stable_sort(friends.begin(), friends.end(), before);
    return;
  }
  for (std::size_t i = 1; i < friends.size(); ++i) {
    Friend moving = friends[i];
    std::size_t j = i;
    // Stops at an equal name, which keeps ties in list order.
    for (; j > 0 && before(moving, friends[j - 1]); --j) friends[j] = friends[j - 1];
    friends[j] = moving;
  }
}

}  // namespace dm::client
