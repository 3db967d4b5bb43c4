#pragma once
// One-key retry: the options' retry action (R, the controller's X at first) restarts the level
// being played at once, wherever the player is in it, through the same command as the level's own
// replay button.
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class RetryKey : public Script {
 public:
  void onFrame() override;
  /// Restarts the level now (what the key does).
  void Retry();

  static void describe(ClassBuilder<RetryKey>& c);

 private:
  bool asked_ = false;  // one restart per level: a second press before the switch does nothing
};

}  // namespace ks
