#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

#include "physics/AddressTable.h"

namespace ks {
namespace {

// The table against the standard map over many addresses set, set over, cleared and set
// again (a scene mirrored, released, and the next one mirrored into the same room).
TEST(AddressTable, KeepsWhatAMapKeepsThroughGrowthAndClearing) {
  std::vector<long> objects(20000);  // addresses as a scene's objects have them: close together
  std::mt19937 rng(7);
  AddressTable table;
  for (int round = 0; round < 3; ++round) {
    std::unordered_map<const void*, std::size_t> map;
    const size_t n = round == 1 ? objects.size() : 900;
    for (size_t i = 0; i < n; ++i) {
      const void* key = &objects[rng() % objects.size()];
      table.set(key, i);
      map[key] = i;
    }
    ASSERT_EQ(table.size(), map.size()) << round;
    for (auto& [key, value] : map) {
      ASSERT_TRUE(table.contains(key)) << round;
      EXPECT_EQ(*table.find(key), value) << round;
    }
    size_t absent = 0;
    for (const long& o : objects)
      if (!map.count(&o)) {
        EXPECT_FALSE(table.contains(&o)) << round;
        ++absent;
      }
    EXPECT_GT(absent, 0u);
    EXPECT_FALSE(table.contains(nullptr));
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    for (const long& o : objects) ASSERT_FALSE(table.contains(&o)) << round;
  }
}

}  // namespace
}  // namespace ks
