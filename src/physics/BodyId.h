#pragma once
#include <cstdint>

namespace ks {

/// Handle of a body in a PhysicsWorld. A removed body's handle stays invalid even when its slot
/// is reused, because the generation differs.
struct BodyId {
  static constexpr std::uint32_t kNone = 0xffffffffu;
  std::uint32_t index = kNone;
  std::uint32_t generation = 0;

  bool isNone() const { return index == kNone; }
  bool operator==(const BodyId&) const = default;
};

}  // namespace ks
