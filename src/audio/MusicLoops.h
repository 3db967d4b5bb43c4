#pragma once
#include <vector>

#include "audio/AudioClip.h"

namespace ks {

/// Synthesises the background music loops at `sampleRate`: "music1" (bright, C major),
/// "music2" (driving, A minor) and "music3" (slow, F major). Each loop is a whole
/// number of bars whose note tails wrap to the start, so it repeats without a seam.
std::vector<AudioClip> synthesiseMusic(int sampleRate);

}  // namespace ks
