#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "audio/AudioClip.h"
#include "audio/Wave.h"

namespace ks {

/// A pitched note: oscillator, pitch sweep, envelope and vibrato.
struct Tone {
  double start = 0.0;   ///< seconds from the buffer start
  double length = 0.1;  ///< seconds, release included
  double freq = 440.0;
  double freqEnd = 0.0;  ///< exponential sweep target; 0 keeps `freq`
  Wave wave = Wave::Sine;
  float amp = 0.5f;
  double attack = 0.005;  ///< linear fade-in, seconds
  double release = 0.02;  ///< linear fade-out at the end, seconds
  double decay = 0.0;     ///< exponential decay time constant, seconds; 0 holds the level
  double vibratoHz = 0.0;
  double vibratoSemitones = 0.0;
};

/// A burst of filtered noise with the same envelope controls as a tone.
struct NoiseBurst {
  double start = 0.0;
  double length = 0.1;
  float amp = 0.5f;
  double attack = 0.001;
  double release = 0.02;
  double decay = 0.0;
  float lowpass = 1.0f;      ///< one-pole smoothing at the start, 0..1 (1 = white noise)
  float lowpassEnd = -1.0f;  ///< smoothing at the end (sweeps linearly); below 0 keeps `lowpass`
  bool highpass = false;     ///< keep only what the low-pass removes (a hiss or tick)
  uint32_t seed = 1;
};

/// A float work buffer the clips are drawn into before they become 16-bit PCM.
/// A looping buffer wraps sound that runs past its end back to the start, so loops are seamless.
class SynthBuffer {
 public:
  SynthBuffer(int sampleRate, double seconds, bool looping = false);

  void addTone(const Tone& tone);
  void addNoise(const NoiseBurst& noise);
  /// Adds one raw sample at `index` (wrapped when looping, dropped past the end otherwise).
  void addSample(int64_t index, float value);

  int sampleRate() const { return rate_; }
  const std::vector<float>& data() const { return data_; }
  /// Largest absolute sample value.
  float peak() const;

  /// Scales the sound to a peak of `peakLevel` and converts it to a clip.
  AudioClip toClip(std::string name, float peakLevel, float gain, bool music) const;

 private:
  /// Linear attack/release times an exponential decay, at time `t` into a sound of `length`.
  static float envelope(double t, double length, double attack, double release, double decay);

  int rate_;
  bool looping_;
  std::vector<float> data_;
};

}  // namespace ks
