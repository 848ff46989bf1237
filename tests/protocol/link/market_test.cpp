/*
 * Checks how edit lists and book deltas rebuild market lists from old ones. apply_list_edits walks
 * the old list with a cursor, which inserts do not move, and copies whatever the edits did not
 * reach. apply_book_delta joins lines from the front, new lines and lines from the back. Both
 * return either the new list or a fixed error text.
 */
#include "protocol/link/market.hpp"

#include <gtest/gtest.h>

namespace dm::protocol {
namespace {

PriceDay day(std::uint64_t d, std::uint64_t traded = 1) { return PriceDay{d, traded, 2, 3, 4}; }

// Picks the edit's alternative by index, because a change is held as a bare HistoryChange without
// a wrapper such as Keep or Insert.
ListEdit change(HistoryChange c) { return ListEdit{std::in_place_index<3>, c}; }

TEST(ApplyListEdits, HistoryEditsFollowTheCursor) {
  struct Case {
    const char* name;
    std::int64_t base;
    std::vector<PriceDay> old;
    std::vector<ListEdit> edits;
    std::expected<std::vector<PriceDay>, std::string_view> result;
  };
  const std::vector<PriceDay> three = {day(1), day(2), day(3)};
  // In the first case day 1 is kept, 100 + 5 = 105 goes in, day 2 is dropped and day 3 is carried
  // over. The result is not sorted by day.
  const std::vector<Case> cases = {
      {"keep one, insert day 5, drop one, base 100",
       100,
       three,
       {Keep{1}, Insert<HistoryDay>{{HistoryDay{5, 9, 8, 7, 6}}}, Drop{1}},
       std::vector<PriceDay>{day(1), PriceDay{105, 9, 8, 7, 6}, day(3)}},
      {"no edits give the old list", 0, three, {}, three},
      {"keep all three", 0, three, {Keep{3}}, three},
      {"a change after keeping all", 0, three, {Keep{3}, change({})}, std::unexpected(CHANGE_PAST_END)},
      {"keep four of three", 0, three, {Keep{4}}, std::unexpected(EDIT_PAST_END)},
      {"drop four of three", 0, three, {Drop{2}, Drop{2}}, std::unexpected(EDIT_PAST_END)},
      {"drop and keep nothing of nothing", 0, {}, {Drop{0}, Keep{0}}, std::vector<PriceDay>{}},
      {"a change of nothing", 0, {}, {change({})}, std::unexpected(CHANGE_PAST_END)},
      {"a negative day counts back from the base", 10, {}, {Insert<HistoryDay>{{HistoryDay{-3, 0, 0, 0, 0}}}},
       std::vector<PriceDay>{PriceDay{7, 0, 0, 0, 0}}},
      {"a change adds to the totals and keeps an absent lowest",
       0,
       {PriceDay{4, 7, 10, 20, 100}},
       {change({5, 50, std::nullopt, 30})},
       std::vector<PriceDay>{PriceDay{4, 12, 10, 30, 150}}},
      {"a change's sums wrap",
       0,
       {PriceDay{4, ~std::uint64_t{0}, 1, 1, 1}},
       {change({2, 0, 0, std::nullopt})},
       std::vector<PriceDay>{PriceDay{4, 1, 0, 1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(apply_list_edits(c.base, c.old, c.edits), c.result);
  }
}

TEST(ApplyBookDelta, FrontAndBackKeepOldLines) {
  const std::vector<BookLine> five = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}};
  const BookLine fresh{9, 9};
  struct Case {
    const char* name;
    BookSideDelta delta;
    std::expected<std::vector<BookLine>, std::string_view> result;
  };
  // Front plus back may reach the old size but not pass it: 2 + 3 fits five lines, 3 + 3 does not.
  // 2^64 - 1 plus 1 would wrap to 0, so a plain sum cannot decide.
  const std::vector<Case> cases = {
      {"two at the front, three at the back, one new", {2, 3, {fresh}},
       std::vector<BookLine>{{1, 1}, {2, 1}, fresh, {3, 1}, {4, 1}, {5, 1}}},
      {"three and three of five", {3, 3, {}}, std::unexpected(BOOK_PAST_END)},
      {"a sum that would wrap", {~std::uint64_t{0}, 1, {}}, std::unexpected(BOOK_PAST_END)},
      {"nothing kept", {0, 0, {fresh}}, std::vector<BookLine>{fresh}},
      {"everything kept at the back", {0, 5, {}}, five},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(apply_book_delta(c.delta, five), c.result);
  }
}

}  // namespace
}  // namespace dm::protocol
