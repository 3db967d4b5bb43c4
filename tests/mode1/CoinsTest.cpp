/*
 * Checks that addCoins stops at the ends of the int range instead of overflowing, at run time and
 * in a constant expression.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/state/Coins.h"

namespace ks {

TEST(AddCoins, AddsAndStopsAtTheEndsOfTheRange) {
  // INT_MAX - 10 takes 10 exactly, while 11 is cut off.
  struct Case {
    int balance, add, sum;
  } cases[] = {{0, 0, 0},
               {120, 30, 150},
               {50, -50, 0},
               {INT_MAX - 10, 10, INT_MAX},
               {INT_MAX - 10, 11, INT_MAX},
               {INT_MAX, INT_MAX, INT_MAX},
               {INT_MIN + 5, -6, INT_MIN},
               {INT_MIN, INT_MIN, INT_MIN},
               {INT_MAX, INT_MIN, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(addCoins(c.balance, c.add), c.sum) << c.balance << " + " << c.add;
  static_assert(addCoins(INT_MAX, 1) == INT_MAX);
}

}  // namespace ks
