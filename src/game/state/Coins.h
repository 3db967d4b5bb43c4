#pragma once
// Coin arithmetic. The balance is a 32-bit signed integer in the saved progress; an award that
// would pass the largest (or smallest) value stops there instead of wrapping round.
#include <climits>

namespace ks {

/// `balance` + `add`, saturated to the int range in both directions.
constexpr int addCoins(int balance, int add) {
  long long sum = static_cast<long long>(balance) + add;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

}  // namespace ks
