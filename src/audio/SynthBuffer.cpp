/*
 * Mixes tones and noise into a float buffer and converts the sum to 16-bit samples. addTone and
 * addNoise compute a sound sample by sample and pass it through addSample, which alone decides
 * whether to wrap or drop an index. Levels may exceed 1 while mixing, because toClip rescales the
 * whole buffer at the end.
 */
#include "audio/SynthBuffer.h"

#include <algorithm>
#include <cmath>

namespace ks {

SynthBuffer::SynthBuffer(int sampleRate, double seconds, bool looping)
    : rate_(sampleRate),
      looping_(looping),
      data_(static_cast<size_t>(std::max(0.0, std::round(seconds * sampleRate))), 0.0f) {}

float SynthBuffer::envelope(double t, double length, double attack, double release, double decay) {
  double level = 1.0;
  if (attack > 0.0 && t < attack) level = t / attack;
  const double untilEnd = length - t;
  // The lower of the two fades wins, so they do not multiply when they overlap. With a length of
  // 0.1 and a release of 0.02, t = 0.09 gives 0.5.
  if (release > 0.0 && untilEnd < release)
    level = std::min(level, std::max(0.0, untilEnd / release));
  if (decay > 0.0) level *= std::exp(-t / decay);
  return static_cast<float>(level);
}

void SynthBuffer::addSample(int64_t index, float value) {
  const auto size = static_cast<int64_t>(data_.size());
  if (size == 0) return;
  if (looping_) {
    index %= size;
    // `%` keeps the sign of the index: in a buffer of 100, -1 stays -1 and becomes 99 here.
    if (index < 0) index += size;
  } else if (index < 0 || index >= size) {
    return;
  }
  data_[static_cast<size_t>(index)] += value;
}

void SynthBuffer::addTone(const Tone& tone) {
  const int64_t first = std::llround(tone.start * rate_);
  const int64_t count = std::llround(tone.length * rate_);
  const double endFreq = tone.freqEnd > 0.0 ? tone.freqEnd : tone.freq;
  // The sweep and the decay are exponentials: step them by a constant ratio per sample.
  const double sweepStep = count > 1 ? std::pow(endFreq / tone.freq, 1.0 / (count - 1)) : 1.0;
  const double decayStep = tone.decay > 0.0 ? std::exp(-1.0 / (tone.decay * rate_)) : 1.0;
  double baseFreq = tone.freq;
  double decayLevel = 1.0;
  double phase = 0.0;
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate_;
    double freq = baseFreq;
    if (tone.vibratoHz > 0.0) {
      // Twelve semitones double the frequency, so the swing is equal in pitch above and below the
      // note.
      freq *= std::exp2(tone.vibratoSemitones / 12.0 *
                        std::sin(2.0 * std::numbers::pi * tone.vibratoHz * t));
    }
    // Decay is passed as 0 because `decayLevel` already carries it; passing it here too would
    // apply it twice.
    const float env =
        envelope(t, tone.length, tone.attack, tone.release, 0.0) * static_cast<float>(decayLevel);
    addSample(first + i, tone.amp * env * waveSample(tone.wave, phase));
    // Phase counts cycles and is accumulated, so a sweep or vibrato changes the pitch without a
    // jump in the wave.
    phase += freq / rate_;
    baseFreq *= sweepStep;
    decayLevel *= decayStep;
  }
}

void SynthBuffer::addNoise(const NoiseBurst& noise) {
  NoiseSource source(noise.seed);
  const int64_t first = std::llround(noise.start * rate_);
  const int64_t count = std::llround(noise.length * rate_);
  const float endCoeff = noise.lowpassEnd >= 0.0f ? noise.lowpassEnd : noise.lowpass;
  float smooth = 0.0f;
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate_;
    const float along = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
    const float coeff = std::clamp(noise.lowpass + (endCoeff - noise.lowpass) * along, 0.0f, 1.0f);
    const float white = source.next();
    // A coefficient of 1 follows the noise exactly, and smaller ones lag behind it and sound
    // duller. With highpass set, 1 would therefore leave silence.
    smooth += coeff * (white - smooth);
    const float value = noise.highpass ? white - smooth : smooth;
    const float env = envelope(t, noise.length, noise.attack, noise.release, noise.decay);
    addSample(first + i, noise.amp * env * value);
  }
}

float SynthBuffer::peak() const {
  float p = 0.0f;
  for (float v : data_) p = std::max(p, std::fabs(v));
  return p;
}

AudioClip SynthBuffer::toClip(std::string name, float peakLevel, float gain, bool music) const {
  AudioClip clip;
  clip.name = std::move(name);
  clip.sampleRate = rate_;
  clip.gain = gain;
  clip.music = music;
  const float p = peak();
  // A silent buffer stays silent and avoids a division by zero.
  const float scale = p > 0.0f ? peakLevel / p : 0.0f;
  clip.samples.reserve(data_.size());
  for (float v : data_) {
    const float s = std::clamp(v * scale, -1.0f, 1.0f);
    // Full scale maps to 32767 and -32767, so the result fits in int16_t.
    clip.samples.push_back(static_cast<int16_t>(std::lround(s * 32767.0f)));
  }
  return clip;
}

}  // namespace ks
