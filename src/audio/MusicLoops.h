#pragma once
#include <vector>

#include "audio/AudioClip.h"

namespace ks {

/// Synthesises the background music loops at `sampleRate`: "music_menu" (bright, C major),
/// "music_drive" (driving, A minor) and "music_calm" (slow, F major). Each loop is a whole
/// number of bars whose note tails wrap to the start, so it repeats without a seam.
std::vector<AudioClip> synthesiseMusic(int sampleRate);

}  // namespace ks
