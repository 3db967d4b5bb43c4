#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ks {

/// A sound made at start-up: mono 16-bit samples at one rate, ready to hand to a mixer.
struct AudioClip {
  std::string name;
  int sampleRate = 22050;
  std::vector<int16_t> samples;
  /// Mix level the clip is played at before source and listener volumes (music sits lower).
  float gain = 1.0f;
  /// Music loops are meant to be played looped and do not overlap themselves.
  bool music = false;

  double seconds() const {
    return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
  }
};

}  // namespace ks
