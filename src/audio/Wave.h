#pragma once
#include <cmath>
#include <cstdint>
#include <numbers>

namespace ks {

/// Basic oscillator shapes used by the clip synthesiser.
enum class Wave { Sine, Triangle, Saw, Square, Pulse25, Pulse12 };

/// One sample of `wave` at `phase` (cycles; only the fractional part counts), in [-1, 1].
inline float waveSample(Wave wave, double phase) {
  const double p = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine:
      return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
    case Wave::Triangle:
      return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    case Wave::Saw:
      return static_cast<float>(2.0 * p - 1.0);
    case Wave::Square:
      return p < 0.5 ? 1.0f : -1.0f;
    case Wave::Pulse25:
      return p < 0.25 ? 1.0f : -1.0f;
    case Wave::Pulse12:
      return p < 0.125 ? 1.0f : -1.0f;
  }
  return 0.0f;
}

/// Small deterministic noise source (xorshift), so every run makes the same clips.
class NoiseSource {
 public:
  explicit NoiseSource(uint32_t seed = 0x9E3779B9u) : state_(seed ? seed : 1u) {}
  /// Next white-noise sample in [-1, 1).
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

/// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
inline double noteFrequency(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

}  // namespace ks
