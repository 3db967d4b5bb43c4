#pragma once
#include <atomic>
#include <vector>

#include "audio/AudioClip.h"

namespace ks {

/// Synthesises the background music loops at `sampleRate`: "music1" (bright, C major),
/// "music2" (driving, A minor) and "music3" (slow, F major). Each loop is a whole
/// number of bars whose note tails wrap to the start, so it repeats without a seam.
/// Once `stop` turns true the loops are given up: what comes back then is incomplete.
std::vector<AudioClip> synthesiseMusic(int sampleRate, const std::atomic<bool>* stop = nullptr);

}  // namespace ks
