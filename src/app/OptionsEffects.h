#pragma once
// Puts the options that reach past the window into effect, frame by frame: the sound's
// volumes and the colour-blind palette of each scene (as it is entered and as it changes).
#include "engine/Runtime.h"
#include "game/cosmetics/ZonePalette.h"

namespace ks {

class AudioSystem;

class OptionsEffects : public RuntimeSystem {
 public:
  /// `audio` may be null (no sound installed).
  OptionsEffects(Runtime& rt, AudioSystem* audio);
  ~OptionsEffects() override;
  OptionsEffects(const OptionsEffects&) = delete;
  OptionsEffects& operator=(const OptionsEffects&) = delete;

  void frameBegins(Runtime& rt) override;
  void sceneEntered(Runtime& rt) override;
  void sceneReleasing(Runtime&) override { palette_.forget(); }

 private:
  Runtime& rt_;
  AudioSystem* audio_;
  ZonePalette palette_;
  bool colourBlind_ = false;
};

}  // namespace ks
