/*
 * Synthesises an engine note one sample at a time. setRev only stores a clamped target; nextSample
 * moves current_ towards it and derives pitch, brightness and level from that smoothed value. Both
 * render methods advance the same state, so a call continues where the last one stopped, and only
 * one thread may render at a time.
 */
#include "audio/EngineTone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ks {

namespace {
// NaN and infinities become 0: std::clamp would let NaN through, and it would then stay in
// current_ and the filter for good.
float clampRev(float rev) { return std::isfinite(rev) ? std::clamp(rev, 0.0f, 1.0f) : 0.0f; }
}  // namespace

EngineTone::EngineTone(int sampleRate, float rev)
    : rate_(sampleRate > 0 ? sampleRate : 22050), target_(clampRev(rev)), current_(clampRev(rev)) {}

void EngineTone::setRev(float rev) { target_.store(clampRev(rev), std::memory_order_relaxed); }

double EngineTone::frequencyFor(float rev) { return 38.0 + 172.0 * clampRev(rev); }

float EngineTone::levelFor(float rev) { return 0.45f + 0.55f * clampRev(rev); }

float EngineTone::nextSample() {
  // Glide towards the wanted rev with a time constant of about 60 ms.
  const float glide = 1.0f - std::exp(-1.0f / (0.06f * static_cast<float>(rate_)));
  current_ += glide * (target_.load(std::memory_order_relaxed) - current_);

  const double freq = frequencyFor(current_);
  const double p = phase_;
  const double twoPi = 2.0 * std::numbers::pi;
  // Fundamental and second harmonic, a half-rate lump, and a short firing pulse.
  float s = 0.50f * static_cast<float>(std::sin(twoPi * p)) +
            0.28f * static_cast<float>(std::sin(2.0 * twoPi * p + 0.7)) +
            0.22f * waveSample(Wave::Triangle, p * 0.5);
  const double within = p - std::floor(p);
  const float pulse = within < 0.12 ? 1.0f - static_cast<float>(within / 0.12) : 0.0f;
  noiseSmooth_ += 0.3f * (noise_.next() - noiseSmooth_);
  s += 0.30f * pulse * (0.6f + 0.4f * noiseSmooth_);
  s += 0.05f * noiseSmooth_;

  // A low-pass that opens up with the revs: dull at idle, brighter when pushed.
  const float cutoff = 500.0f + 2200.0f * current_;
  // At 22050 Hz this gives about 0.13 at idle and 0.54 at full rev.
  const float a =
      1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoff / static_cast<float>(rate_));
  filtered_ += a * (s - filtered_);

  phase_ += freq / rate_;
  // Wrapping at 2 rather than 1 lets p * 0.5 run through 0 to 1 for the half-rate triangle, while
  // both sines complete whole cycles.
  if (phase_ >= 2.0) phase_ -= 2.0;
  return std::clamp(0.65f * levelFor(current_) * filtered_, -1.0f, 1.0f);
}

void EngineTone::render(float* out, int frames) {
  for (int i = 0; i < frames; ++i) out[i] = nextSample();
}

void EngineTone::renderPcm16(int16_t* out, int frames, int channels, float volume) {
  const float v = std::clamp(volume, 0.0f, 1.0f) * 32767.0f;
  for (int i = 0; i < frames; ++i) {
    // Drawn once per frame and copied to the channels; drawing it per channel would advance the
    // phase too fast and raise the pitch.
    const auto s = static_cast<int16_t>(std::lround(nextSample() * v));
    for (int c = 0; c < channels; ++c) out[i * channels + c] = s;
  }
}

}  // namespace ks
