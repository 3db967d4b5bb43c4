#pragma once
#include <vector>

#include "audio/AudioClip.h"

namespace ks {

/// Synthesises the game's effect clips at `sampleRate`: "click", "coin", "checkpoint",
/// "engine" (an idle loop; the live engine note comes from EngineTone), "explosion",
/// "fireworks", "typing", "fail", "success", and the parking sensors' "beep" and continuous
/// "sensor-tone" (a loop).
std::vector<AudioClip> synthesiseEffects(int sampleRate);

}  // namespace ks
