/*
 * Checks how typed keys act on the map's search: whether earlier results stay, whether a refresh
 * is asked for and whether the field keeps focus.
 */
#include "client/screen/map/map_typing.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/input/frame_input.hpp"
#include "client/screen/typing_fixture.hpp"

namespace dm::client {
namespace {

using testing_typing::keys;
using testing_typing::playing;

TEST(TypeIntoSearchField, MatchesKeptOnlyForASearchableText) {
  const auto run = [](std::vector<std::uint32_t> typed) {
    MapSketches map;
    map.search_focus = true;
    // Present but empty, so that dropping the results can be told from keeping them.
    map.search_results.emplace();
    map.search_choice = 3;
    type_into_search_field(map, typed);
    return map;
  };
  // One character is too short to search with, two are enough.
  const MapSketches one = run(keys({"a"}));
  EXPECT_FALSE(one.search_results.has_value());
  EXPECT_EQ(one.search_choice, 0u);
  EXPECT_TRUE(one.search_refresh);
  const MapSketches two = run(keys({"ab"}));
  EXPECT_TRUE(two.search_results.has_value());
  EXPECT_TRUE(two.search_refresh);
  // Neither key changes the text, so results and choice stay.
  const MapSketches same = run(keys({KEY_SWITCH, KEY_SUBMIT}));
  EXPECT_TRUE(same.search_results.has_value());
  EXPECT_EQ(same.search_choice, 3u);
  EXPECT_FALSE(same.search_refresh);
  EXPECT_FALSE(same.search_focus);
}

}  // namespace
}  // namespace dm::client
