#pragma once
// On a pause panel: all game sound is held while the panel is shown and goes on when it hides.
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class SoundController : public Script {
 public:
  /// Pauses the listener: every playing sound stops where it is.
  void onEnabled() override;
  /// Lifts the pause, whatever it was before the panel showed.
  void onDisabled() override;

  static void describe(ClassBuilder<SoundController>& c);
};

}  // namespace ks
