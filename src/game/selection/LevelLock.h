#pragma once
// Each time its object is enabled, raises the stored "levels" to the chosen mission level + 1.
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class LevelLock : public Script {
 public:
  void onEnabled() override;
  static void describe(ClassBuilder<LevelLock>&) {}
};

}  // namespace ks
