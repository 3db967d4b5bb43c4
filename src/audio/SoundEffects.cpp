/*
 * Draws each effect by mixing tones and noise bursts into its own SynthBuffer, then has toClip
 * scale the result to a set peak. The amp values within one effect therefore set the balance
 * between its layers, not its final loudness; the gain passed to toClip is stored in the clip
 * without touching the samples. The engine loop differs in taking its samples from EngineTone. The
 * buffers do not wrap, so the clips meant to loop must be cut so that their end meets their start.
 * synthesiseEffects builds the whole set at one sample rate.
 */
#include "audio/SoundEffects.h"

#include <cmath>

#include "audio/EngineTone.h"
#include "audio/SynthBuffer.h"

namespace ks {

namespace {

// Notes used below, as MIDI numbers.
constexpr int kC5 = 72, kE5 = 76, kG5 = 79, kB5 = 83, kC6 = 84, kE6 = 88, kG6 = 91;

// A tone falling from 1900 to 1200 Hz gives the body, and 12 ms of high-passed noise on top gives
// the sharp edge at the start.
AudioClip click(int rate) {
  SynthBuffer b(rate, 0.045);
  b.addTone({.length = 0.04,
             .freq = 1900,
             .freqEnd = 1200,
             .wave = Wave::Triangle,
             .amp = 0.8f,
             .attack = 0.0005,
             .release = 0.01,
             .decay = 0.008});
  b.addNoise({.length = 0.012,
              .amp = 0.35f,
              .release = 0.006,
              .lowpass = 0.6f,
              .highpass = true,
              .seed = 11});
  return b.toClip("click", 0.8f, 0.9f, false);
}

AudioClip coin(int rate) {
  SynthBuffer b(rate, 0.42);
  b.addTone({.length = 0.075,
             .freq = noteFrequency(kB5),
             .wave = Wave::Square,
             .amp = 0.35f,
             .release = 0.004});
  // Starts 5 ms before the first note ends at 0.075 s, so the first note's 4 ms fade is covered
  // and no gap is heard. It ends at 0.42 s, exactly the buffer's length.
  b.addTone({.start = 0.07,
             .length = 0.35,
             .freq = noteFrequency(kE6),
             .wave = Wave::Square,
             .amp = 0.35f,
             .release = 0.08,
             .decay = 0.16});
  return b.toClip("coin", 0.7f, 0.8f, false);
}

AudioClip checkpoint(int rate) {
  SynthBuffer b(rate, 0.55);
  const int notes[] = {kC6, kE6, kG6};
  for (int i = 0; i < 3; ++i) {
    // Notes start at 0, 0.07 and 0.14 s. The first two last 0.09 s, so each overlaps the next by
    // 20 ms, while the last one rings on with a long decay and release.
    b.addTone({.start = 0.07 * i,
               .length = i == 2 ? 0.45 : 0.09,
               .freq = noteFrequency(notes[i]),
               .wave = Wave::Pulse25,
               .amp = 0.3f,
               .release = i == 2 ? 0.2 : 0.01,
               .decay = i == 2 ? 0.25 : 0.0});
    // The same note an octave up as a quiet sine, which brightens the pulse wave.
    b.addTone({.start = 0.07 * i,
               .length = i == 2 ? 0.45 : 0.09,
               .freq = noteFrequency(notes[i]) * 2.0,
               .wave = Wave::Sine,
               .amp = 0.12f,
               .release = 0.05,
               .decay = 0.15});
  }
  return b.toClip("checkpoint", 0.75f, 0.8f, false);
}

AudioClip engineIdle(int rate) {
  // Whole firing cycles, so the loop joins without a tick.
  const double cycle = 2.0 / EngineTone::frequencyFor(0.0);
  // Picks the whole number of cycles nearest to one second. If the idle frequency were 26.4 Hz, a
  // cycle would last 2 / 26.4 = 0.0758 s and 1 / cycle would be 13.2, so 13 cycles or about 0.985
  // s are kept; at 48000 Hz that is 47273 frames.
  const int frames = static_cast<int>(std::lround(std::round(1.0 / cycle) * cycle * rate));
  EngineTone tone(rate, 0.0f);
  std::vector<float> warmUp(static_cast<size_t>(frames));
  tone.render(warmUp.data(), frames);  // settles the filters so the loop start matches its end
  SynthBuffer b(rate, static_cast<double>(frames) / rate);
  std::vector<float> out(static_cast<size_t>(frames));
  // Must come from the same `tone` object as the warm-up, because this pass carries on from the
  // state the first one left. A fresh object would start with unsettled filters.
  tone.render(out.data(), frames);
  for (int i = 0; i < frames; ++i) b.addSample(i, out[static_cast<size_t>(i)]);
  return b.toClip("engine", 0.7f, 0.7f, false);
}

// Three layers: a long noise whose falling low-pass coefficient makes it duller as it fades, a
// sine dropping from 90 to 28 Hz for the thump, and a quieter, muffled noise that enters 50 ms
// later.
AudioClip explosion(int rate) {
  SynthBuffer b(rate, 1.6);
  b.addNoise({.length = 1.6,
              .amp = 0.9f,
              .attack = 0.004,
              .release = 0.3,
              .decay = 0.35,
              .lowpass = 0.5f,
              .lowpassEnd = 0.04f,
              .seed = 23});
  b.addTone({.length = 0.9,
             .freq = 90,
             .freqEnd = 28,
             .wave = Wave::Sine,
             .amp = 0.8f,
             .attack = 0.002,
             .release = 0.3,
             .decay = 0.25});
  b.addNoise({.start = 0.05,
              .length = 0.6,
              .amp = 0.25f,
              .release = 0.2,
              .decay = 0.12,
              .lowpass = 0.25f,
              .seed = 29});
  return b.toClip("explosion", 0.9f, 1.0f, false);
}

AudioClip fireworks(int rate) {
  SynthBuffer b(rate, 2.2);
  // The rocket's whistle going up.
  b.addTone({.length = 0.55,
             .freq = 700,
             .freqEnd = 2100,
             .wave = Wave::Sine,
             .amp = 0.25f,
             .attack = 0.05,
             .release = 0.05,
             .vibratoHz = 22,
             .vibratoSemitones = 0.3});
  // A faint hiss with the same length and fades as the whistle, so both stop at 0.55 s, just as
  // the burst begins.
  b.addNoise({.length = 0.55,
              .amp = 0.08f,
              .attack = 0.05,
              .release = 0.05,
              .lowpass = 0.7f,
              .highpass = true,
              .seed = 31});
  // The burst.
  b.addNoise({.start = 0.55,
              .length = 0.7,
              .amp = 0.8f,
              .attack = 0.002,
              .release = 0.2,
              .decay = 0.14,
              .lowpass = 0.45f,
              .lowpassEnd = 0.08f,
              .seed = 37});
  // A low tone falling from 110 to 45 Hz under the burst. No wave is given, so it uses Tone's
  // default sine.
  b.addTone({.start = 0.55,
             .length = 0.4,
             .freq = 110,
             .freqEnd = 45,
             .amp = 0.5f,
             .attack = 0.002,
             .release = 0.1,
             .decay = 0.12});
  // Crackles scattered after the burst, fading out.
  NoiseSource scatter(41);
  for (int i = 0; i < 34; ++i) {
    // For scatter values from -1 to 1, the middle factor runs from 0 to 1 and the last one widens
    // the window with `i`. The first crackle then falls between 0.75 and 1.14 s, and the last
    // between 0.75 and about 2.02 s, inside the 2.2 s buffer.
    const double when = 0.75 + 1.3 * (0.5 + 0.5 * scatter.next()) * (0.3 + 0.7 * i / 34.0);
    // Loudness follows the crackle's time and not its index: 0.5 at 0.75 s, and about 0.18 at 1.55
    // s.
    const float loud = 0.5f * static_cast<float>(std::exp(-(when - 0.75) / 0.8));
    // The seeds run from 100 to 133, one per crackle, so that they do not all replay the same
    // noise.
    b.addNoise({.start = when,
                .length = 0.012,
                .amp = loud,
                .release = 0.006,
                .lowpass = 0.8f,
                .highpass = true,
                .seed = static_cast<uint32_t>(100 + i)});
  }
  return b.toClip("fireworks", 0.85f, 0.9f, false);
}

// High-passed noise with a 5 ms decay makes the tap, and a 12 ms sine at 3200 Hz adds a slight
// ring. Attacks of 0.3 ms keep the onset sharp.
AudioClip typing(int rate) {
  SynthBuffer b(rate, 0.03);
  b.addNoise({.length = 0.018,
              .amp = 0.7f,
              .attack = 0.0003,
              .release = 0.008,
              .decay = 0.005,
              .lowpass = 0.5f,
              .highpass = true,
              .seed = 53});
  b.addTone({.length = 0.012,
             .freq = 3200,
             .wave = Wave::Sine,
             .amp = 0.3f,
             .attack = 0.0003,
             .release = 0.006,
             .decay = 0.004});
  return b.toClip("typing", 0.6f, 0.6f, false);
}

AudioClip fail(int rate) {
  // Four falling notes, the last one drooping with a wobble.
  SynthBuffer b(rate, 1.7);
  const int notes[] = {67, 66, 65};
  for (int i = 0; i < 3; ++i) {
    // Notes start every 0.3 s and last 0.28 s, which leaves 20 ms of silence between them.
    b.addTone({.start = 0.3 * i,
               .length = 0.28,
               .freq = noteFrequency(notes[i]),
               .wave = Wave::Pulse25,
               .amp = 0.3f,
               .attack = 0.01,
               .release = 0.05});
    // Doubles the melody one octave (12 semitones) lower.
    b.addTone({.start = 0.3 * i,
               .length = 0.28,
               .freq = noteFrequency(notes[i] - 12),
               .wave = Wave::Triangle,
               .amp = 0.25f,
               .attack = 0.01,
               .release = 0.05});
  }
  // Slides down two semitones, from note 64 to 62, and ends at 1.7 s with the buffer.
  b.addTone({.start = 0.9,
             .length = 0.8,
             .freq = noteFrequency(64),
             .freqEnd = noteFrequency(62),
             .wave = Wave::Pulse25,
             .amp = 0.3f,
             .attack = 0.01,
             .release = 0.3,
             .vibratoHz = 6,
             .vibratoSemitones = 0.4});
  // The lower octave makes the same slide but has no vibrato, so only the upper voice wobbles.
  b.addTone({.start = 0.9,
             .length = 0.8,
             .freq = noteFrequency(52),
             .freqEnd = noteFrequency(50),
             .wave = Wave::Triangle,
             .amp = 0.25f,
             .attack = 0.01,
             .release = 0.3});
  return b.toClip("fail", 0.75f, 0.8f, false);
}

AudioClip success(int rate) {
  // A rising arpeggio landing on a held major chord.
  SynthBuffer b(rate, 1.5);
  const int notes[] = {kC5, kE5, kG5, kC6};
  for (int i = 0; i < 4; ++i) {
    // Each note overlaps the next by 20 ms, the length of its release. The fourth ends at 0.3 +
    // 0.12 = 0.42 s, the moment the chord enters.
    b.addTone({.start = 0.1 * i,
               .length = 0.12,
               .freq = noteFrequency(notes[i]),
               .wave = Wave::Square,
               .amp = 0.22f,
               .release = 0.02});
  }
  const int chord[] = {kC5, kE5, kG5, kC6};
  for (int n : chord) {
    b.addTone({.start = 0.42,
               .length = 1.05,
               .freq = noteFrequency(n),
               .wave = Wave::Pulse25,
               .amp = 0.16f,
               .attack = 0.01,
               .release = 0.4,
               .decay = 0.7,
               .vibratoHz = 5,
               .vibratoSemitones = 0.08});
  }
  // A bass note two octaves below the chord's lowest note (48 against 72).
  b.addTone({.start = 0.42,
             .length = 1.05,
             .freq = noteFrequency(48),
             .wave = Wave::Triangle,
             .amp = 0.3f,
             .attack = 0.01,
             .release = 0.4,
             .decay = 0.8});
  return b.toClip("success", 0.75f, 0.8f, false);
}

/// One parking-sensor beep: a short, soft-edged high tone.
AudioClip sensorBeep(int rate) {
  SynthBuffer b(rate, 0.09);
  b.addTone({.length = 0.08,
             .freq = 2100,
             .wave = Wave::Sine,
             .amp = 0.6f,
             .attack = 0.004,
             .release = 0.02});
  return b.toClip("beep", 0.6f, 0.7f, false);
}

/// The parking sensors' continuous tone, a whole number of cycles long so that it loops
/// without a click.
AudioClip sensorTone(int rate) {
  constexpr double kFreq = 2100, kLength = 0.5;
  SynthBuffer b(rate, kLength);
  // 2100 Hz for 0.5 s is 1050 full cycles. Attack and release must be set to 0 here, since Tone's
  // default fades would make the level dip at every repeat.
  b.addTone({.length = kLength,
             .freq = kFreq,
             .wave = Wave::Sine,
             .amp = 0.6f,
             .attack = 0,
             .release = 0});
  return b.toClip("sensor-tone", 0.55f, 0.65f, false);
}

}  // namespace

std::vector<AudioClip> synthesiseEffects(int sampleRate) {
  std::vector<AudioClip> clips;
  clips.push_back(click(sampleRate));
  clips.push_back(coin(sampleRate));
  clips.push_back(checkpoint(sampleRate));
  clips.push_back(engineIdle(sampleRate));
  clips.push_back(explosion(sampleRate));
  clips.push_back(fireworks(sampleRate));
  clips.push_back(typing(sampleRate));
  clips.push_back(fail(sampleRate));
  clips.push_back(success(sampleRate));
  clips.push_back(sensorBeep(sampleRate));
  clips.push_back(sensorTone(sampleRate));
  return clips;
}

}  // namespace ks
