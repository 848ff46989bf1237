#include "base/flat_map.hpp"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

using dm::base::FlatHashMap;

// The map must agree with an ordered reference after every step of a long
// random walk of stores and removals. Few distinct keys keep probe runs long
// and make them wrap round the slot array, where shifting back on removal
// is easiest to get wrong.
TEST(FlatHashMap, AgreesWithAReferenceOverRandomStoresAndRemovals) {
  struct Case {
    std::uint32_t seed;
    std::uint32_t keys;
  };
  for (const Case c : {Case{1, 8}, Case{2, 40}, Case{3, 300}, Case{4, 5000}}) {
    SCOPED_TRACE(c.keys);
    std::mt19937 random(c.seed);
    FlatHashMap<std::uint32_t, std::uint64_t> map;
    std::map<std::uint32_t, std::uint64_t> reference;
    for (int step = 0; step < 20000; ++step) {
      const std::uint32_t key = random() % c.keys;
      const std::uint64_t value = random();
      switch (random() % 4) {
        case 0:
          EXPECT_EQ(map.emplace(key, value).second, reference.emplace(key, value).second);
          break;
        case 1:
          EXPECT_EQ(map.insert_or_assign(key, value).second, reference.insert_or_assign(key, value).second);
          break;
        default:
          EXPECT_EQ(map.erase(key), reference.erase(key));
      }
      ASSERT_EQ(map.size(), reference.size());
    }
    for (std::uint32_t key = 0; key < c.keys; ++key) {
      const auto it = reference.find(key);
      ASSERT_EQ(map.contains(key), it != reference.end()) << key;
      if (it != reference.end()) {
        EXPECT_EQ(map.at(key), it->second);
      }
    }
    const std::map<std::uint32_t, std::uint64_t> walked(map.begin(), map.end());
    EXPECT_EQ(walked, reference);
  }
}

TEST(FlatHashMap, EmptyAndClearedMapsFindNothing) {
  FlatHashMap<std::uint32_t, int> map;
  EXPECT_FALSE(map.contains(7));
  EXPECT_EQ(map.find(7), map.end());
  EXPECT_EQ(map.erase(7), 0u);
  EXPECT_THROW((void)map.at(7), std::out_of_range);
  EXPECT_EQ(map.begin(), map.end());
  for (std::uint32_t k = 0; k < 100; ++k) map.emplace(k, 1);
  map.find(5)->second = 9;
  EXPECT_EQ(map.at(5), 9);
  map.clear();
  EXPECT_TRUE(map.empty());
  EXPECT_FALSE(map.contains(5));
  EXPECT_EQ(map.begin(), map.end());
}

}  // namespace
