#include "game/state/block_table.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>

#include "game/state/map.hpp"
#include "game/state/tile_set.hpp"

namespace dm::game {
namespace {

// The ground's table, whose copies share rows, and the side chunks', whose
// copies copy them.
template <class Table>
class MovedBlockTable : public testing::Test {};
using BlockTables = testing::Types<CellList, SideChunkBoxes>;
TYPED_TEST_SUITE(MovedBlockTable, BlockTables);

// A moved-from table reads as an empty one, as a moved-from vector did,
// however it was moved.
TYPED_TEST(MovedBlockTable, ReadsAsEmpty) {
  using Table = TypeParam;
  using Box = typename Table::value_type;
  struct Case {
    const char* how;
    void (*move)(Table& from, std::optional<Table>& to);
  };
  const Case cases[] = {
      {"into a new table", [](Table& from, std::optional<Table>& to) { to.emplace(std::move(from)); }},
      {"over a filled table",
       [](Table& from, std::optional<Table>& to) {
         to.emplace(1, 1);
         to->slot(0, 0) = std::make_unique<typename Box::element_type>();
         *to = std::move(from);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Table from(3, 2);
    from.slot(2, 1) = std::make_unique<typename Box::element_type>();
    const auto* kept = from.at(2, 1).get();
    std::optional<Table> to;
    c.move(from, to);
    EXPECT_EQ(to->at(2, 1).get(), kept);
    EXPECT_FALSE(to->at(0, 0));
    EXPECT_TRUE(from.empty());
    EXPECT_EQ(from.size(), 0u);
    EXPECT_EQ(from.rows(), 0u);
    EXPECT_EQ(from.columns(), 0u);
    // Each read of a box it held, or of one in a row it never made.
    EXPECT_FALSE(from.at(2, 1));
    EXPECT_FALSE(from.at(0, 0));
    EXPECT_FALSE(from[5]);
    EXPECT_FALSE(from[0]);
    EXPECT_EQ(std::distance(from.begin(), from.end()), 0);
  }
}

}  // namespace
}  // namespace dm::game
