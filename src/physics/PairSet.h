#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace ks {

/// Sorted set of body-slot pairs, diffed from one step to the next.
class PairSet {
 public:
  static std::uint64_t key(std::uint32_t first, std::uint32_t second) {
    return (static_cast<std::uint64_t>(first) << 32) | second;
  }
  static std::uint32_t first(std::uint64_t k) { return static_cast<std::uint32_t>(k >> 32); }
  static std::uint32_t second(std::uint64_t k) { return static_cast<std::uint32_t>(k); }

  void clear() { keys_.clear(); }
  void add(std::uint64_t k) { keys_.push_back(k); }
  /// Sorts and drops duplicates; call after the last add of a step.
  void finish() {
    std::sort(keys_.begin(), keys_.end());
    keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
  }
  bool contains(std::uint64_t k) const { return std::binary_search(keys_.begin(), keys_.end(), k); }
  /// Forgets every pair that involves `slot`.
  void dropSlot(std::uint32_t slot) {
    std::erase_if(keys_, [slot](std::uint64_t k) { return first(k) == slot || second(k) == slot; });
  }
  /// Forgets every pair that involves a slot for which `gone(slot)` is true.
  template <class Pred>
  void dropSlots(Pred gone) {
    std::erase_if(keys_, [&](std::uint64_t k) { return gone(first(k)) || gone(second(k)); });
  }
  const std::vector<std::uint64_t>& keys() const { return keys_; }
  void swap(PairSet& o) { keys_.swap(o.keys_); }

 private:
  std::vector<std::uint64_t> keys_;
};

}  // namespace ks
