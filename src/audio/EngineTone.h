#pragma once
#include <atomic>
#include <cstdint>

#include "audio/Wave.h"

namespace ks {

/// The car's engine note, generated sample by sample so its pitch and loudness follow a
/// 0..1 rev value without steps. The rev may be set from the game thread while the audio
/// thread renders; changes glide over a few tens of milliseconds.
class EngineTone {
 public:
  explicit EngineTone(int sampleRate, float rev = 0.0f);

  void setRev(float rev);
  float rev() const { return target_.load(std::memory_order_relaxed); }

  /// Firing frequency in Hz at a rev (idle about 38 Hz, top about 210 Hz).
  static double frequencyFor(float rev);
  /// Output level at a rev, 0..1 (idle is quieter than full throttle).
  static float levelFor(float rev);

  /// Renders `frames` mono samples in [-1, 1].
  void render(float* out, int frames);
  /// Renders interleaved 16-bit frames, the same sample on every channel, scaled by `volume`.
  void renderPcm16(int16_t* out, int frames, int channels, float volume);

 private:
  float nextSample();

  int rate_;
  std::atomic<float> target_;
  float current_;
  double phase_ = 0.0;  ///< in [0, 2): two firing cycles, for the uneven half-rate lump
  float filtered_ = 0.0f;
  float noiseSmooth_ = 0.0f;
  NoiseSource noise_{0x5EEDu};
};

}  // namespace ks
