#pragma once
// Internal to the physics layer: a number kept for each of many addresses.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ks {

/// A number for each of many addresses, in one flat array (open addressing, linear probing):
/// filled one address at a time as a scene is mirrored and emptied at once when it goes, with
/// no allocation per entry to free one by one. Entries are never taken out singly.
class AddressTable {
 public:
  /// The number kept for `key`, or nullptr.
  const std::size_t* find(const void* key) const {
    if (slots_.empty()) return nullptr;
    for (std::size_t i = start(key);; i = (i + 1) & mask()) {
      const Slot& s = slots_[i];
      if (!s.key) return nullptr;
      if (s.key == key) return &s.value;
    }
  }
  bool contains(const void* key) const { return find(key) != nullptr; }
  /// Keeps `value` for `key` (not null), over what it had.
  void set(const void* key, std::size_t value) {
    if ((used_ + 1) * 4 > slots_.size() * 3) grow();
    for (std::size_t i = start(key);; i = (i + 1) & mask()) {
      Slot& s = slots_[i];
      if (s.key == key) {
        s.value = value;
        return;
      }
      if (!s.key) {
        s = {key, value};
        ++used_;
        return;
      }
    }
  }
  /// Forgets every entry (the array keeps its room for the next scene).
  void clear() {
    if (used_ == 0) return;
    for (Slot& s : slots_) s = Slot{};
    used_ = 0;
  }
  std::size_t size() const { return used_; }

 private:
  struct Slot {
    const void* key = nullptr;
    std::size_t value = 0;
  };
  std::size_t mask() const { return slots_.size() - 1; }
  std::size_t start(const void* key) const {
    // Fibonacci hashing: the product's top bits spread addresses that differ only low down.
    std::uint64_t k = reinterpret_cast<std::uintptr_t>(key);
    return static_cast<std::size_t>((k * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  void grow() {
    std::vector<Slot> old(slots_.empty() ? 64 : slots_.size() * 2);
    old.swap(slots_);
    shift_ = 64;
    for (std::size_t n = slots_.size(); n > 1; n >>= 1) --shift_;
    used_ = 0;
    for (const Slot& s : old)
      if (s.key) set(s.key, s.value);
  }
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
  int shift_ = 64;  ///< 64 - log2 of the array's size
};

}  // namespace ks
