/*
 * Stays registered with the runtime for its whole lifetime, handing the mixer its volumes each
 * frame but touching the palette only when the colour-blind option changes or a scene is entered.
 */
#include "app/OptionsEffects.h"

#include "audio/AudioSystem.h"
#include "game/state/Options.h"

namespace ks {

OptionsEffects::OptionsEffects(Runtime& rt, AudioSystem* audio) : rt_(rt), audio_(audio) {
  rt.addSystem(this);
}

OptionsEffects::~OptionsEffects() { rt_.removeSystem(this); }

void OptionsEffects::frameBegins(Runtime& rt) {
  const Options& o = Options::of(rt);
  if (audio_)
    audio_->setMix(static_cast<float>(o.number("masterVolume")),
                   static_cast<float>(o.number("musicVolume")),
                   static_cast<float>(o.number("effectsVolume")));
  if (o.colourBlind() != colourBlind_) {
    colourBlind_ = o.colourBlind();
    palette_.apply(rt, colourBlind_);
  }
}

void OptionsEffects::sceneEntered(Runtime& rt) {
  // Noted here too, so the next frameBegins() sees no change and does not apply the palette again.
  colourBlind_ = Options::of(rt).colourBlind();
  if (colourBlind_) palette_.apply(rt, true);
}

}  // namespace ks
