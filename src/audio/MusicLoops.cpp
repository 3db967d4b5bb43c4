/*
 * Renders three looping songs from short tables of chords, melody strings and drum patterns.
 * synthesiseMusic takes the songs in turn, and renderSong layers lead, bass, arpeggio and drums
 * into one buffer before turning it into a clip. The layers share a grid of sixteenth steps, 16 to
 * a bar, and the chord count sets the song's length. A stop flag, checked between songs and
 * between layers, lets another thread cut the work short.
 */
#include "audio/MusicLoops.h"

#include <string>
#include <string_view>

#include "audio/StepSequence.h"
#include "audio/SynthBuffer.h"

namespace ks {

namespace {

constexpr int kStepsPerBar = 16;  // sixteenth notes in 4/4

/// One bar's chord: root note (MIDI) and whether it is minor.
struct Chord {
  int root;
  bool minor;
};

/// Bass line: the root on every eighth, jumping up an octave on the off-beats.
StepSequence bassLine(const std::vector<Chord>& chords, bool busy) {
  // Each eighth pushes two steps, so a chord fills exactly the 16 steps of its bar. For a C chord
  // (root 60) the busy line plays 36, rest, 48, rest and so on; the calm one strikes 36 at steps 0
  // and 8 and holds it in between.
  std::vector<int> steps;
  for (const Chord& c : chords) {
    const int r = c.root - 24;
    for (int eighth = 0; eighth < 8; ++eighth) {
      if (busy) {
        steps.push_back(eighth % 2 == 0 ? r : r + 12);
        steps.push_back(StepSequence::kRest);
      } else {
        steps.push_back(eighth % 4 == 0 ? r : StepSequence::kHold);
        steps.push_back(StepSequence::kHold);
      }
    }
  }
  return StepSequence(std::move(steps));
}

/// Broken chord in sixteenths: root, third, fifth, octave and back down.
StepSequence arpeggio(const std::vector<Chord>& chords) {
  std::vector<int> steps;
  for (const Chord& c : chords) {
    const int third = c.root + (c.minor ? 3 : 4);
    const int tones[] = {c.root, third, c.root + 7, c.root + 12, c.root + 7, third};
    // The six-tone figure does not divide 16, so a bar stops on the octave (15 % 6 = 3) and the
    // next chord starts afresh on its root. C major gives 60, 64, 67, 72, 67, 64, then repeats.
    for (int i = 0; i < kStepsPerBar; ++i) steps.push_back(tones[i % 6]);
  }
  return StepSequence(std::move(steps));
}

/// Drum pattern for one bar, repeated: "k" kick, "s" snare, "h" hat, "." nothing (spaces ignored).
void renderDrums(SynthBuffer& out, std::string_view pattern, double stepSeconds, int totalSteps,
                 float level) {
  std::string bar;
  for (char c : pattern) {
    if (c != ' ') bar.push_back(c);
  }
  // An empty pattern would make the modulo below divide by zero.
  if (bar.empty()) return;
  for (int step = 0; step < totalSteps; ++step) {
    // The pattern repeats at its own length, so it needs 16 marks to stay in step with the bars.
    const char hit = bar[static_cast<size_t>(step) % bar.size()];
    const double t = step * stepSeconds;
    // Seeding by step gives each noise hit its own seed yet keeps the same song identical from one
    // run to the next.
    const auto seed = static_cast<uint32_t>(1000 + step);
    if (hit == 'k') {
      out.addTone({.start = t,
                   .length = 0.16,
                   .freq = 150,
                   .freqEnd = 42,
                   .amp = 0.55f * level,
                   .attack = 0.001,
                   .release = 0.04,
                   .decay = 0.06});
    } else if (hit == 's') {
      out.addNoise({.start = t,
                    .length = 0.14,
                    .amp = 0.35f * level,
                    .release = 0.04,
                    .decay = 0.045,
                    .lowpass = 0.55f,
                    .seed = seed});
      // The snare is two sounds with one start time: the noise above and this short falling tone,
      // which gives it a body.
      out.addTone({.start = t,
                   .length = 0.08,
                   .freq = 210,
                   .freqEnd = 160,
                   .wave = Wave::Triangle,
                   .amp = 0.2f * level,
                   .release = 0.02,
                   .decay = 0.03});
    } else if (hit == 'h') {
      out.addNoise({.start = t,
                    .length = 0.035,
                    .amp = 0.18f * level,
                    .release = 0.015,
                    .decay = 0.012,
                    .lowpass = 0.5f,
                    .highpass = true,
                    .seed = seed});
    }
  }
}

// The table for one song. chords and melody need the same number of bars, since the length is
// counted from chords alone; bpm must be above zero because the step length divides by it.
struct Song {
  const char* name;
  double bpm;
  std::vector<Chord> chords;        // one per bar
  std::vector<const char*> melody;  // one string of 16 steps per bar
  const char* drums;
  bool busyBass;
  Wave leadWave;
  float drumLevel;
};

// Renders the layers one after another into a single buffer. When stopped it returns an empty,
// unnamed clip, so the result is of use only if the flag stayed clear. A null stop means the song
// is rendered to its end.
AudioClip renderSong(const Song& song, int rate, const std::atomic<bool>* stop) {
  auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
  // A beat is four steps: at 112 bpm a step lasts 60 / 112 / 4, about 0.134 s, and eight bars (128
  // steps) come to about 17.1 s.
  const double stepSeconds = 60.0 / song.bpm / 4.0;
  const int totalSteps = static_cast<int>(song.chords.size()) * kStepsPerBar;
  SynthBuffer buffer(rate, totalSteps * stepSeconds, /*looping=*/true);

  StepSequence lead;
  for (const char* bar : song.melody) lead.append(StepSequence::parse(bar));
  lead.render(buffer,
              {.wave = song.leadWave,
               .amp = 0.2f,
               .decay = 0.5,
               .release = 0.04,
               .vibratoHz = 5.5,
               .vibratoSemitones = 0.1},
              stepSeconds, totalSteps);
  // Checked after a whole layer, so a stop request waits for the layer in progress at most.
  if (stopped()) return {};
  bassLine(song.chords, song.busyBass)
      .render(buffer, {.wave = Wave::Triangle, .amp = 0.3f, .release = 0.03}, stepSeconds,
              totalSteps);
  if (stopped()) return {};
  arpeggio(song.chords)
      .render(buffer, {.wave = Wave::Pulse12, .amp = 0.06f, .decay = 0.08, .release = 0.02},
              stepSeconds, totalSteps);
  if (stopped()) return {};
  renderDrums(buffer, song.drums, stepSeconds, totalSteps, song.drumLevel);
  return buffer.toClip(song.name, 0.8f, 0.5f, /*music=*/true);
}

// Chord roots sit in the fourth octave; the bass plays them two octaves down.
constexpr Chord C{60, false}, G{55, false}, F{53, false}, Am{57, true}, Dm{62, true}, Bb{58, false};

// The songs hold vectors and are built during static initialisation, so synthesiseMusic must not
// be called from another static object's constructor, which might run before them.
const Song kMenu{"music1",
                 112,
                 {C, G, Am, F, C, G, F, G},
                 {"E5 - G5 - C6 - - - B5 - G5 - E5 - - -", "D5 - G5 - B5 - - - A5 - G5 - D5 - - -",
                  "A5 - - - G5 - E5 - C5 - E5 - A5 - - -", "F5 - - - E5 - F5 - A5 - - - G5 - - -",
                  "E5 - G5 - C6 - - - D6 - C6 - G5 - - -", "B5 - - - A5 - G5 - D5 - G5 - B5 - - -",
                  "A5 - - - C6 - A5 - F5 - - - E5 - F5 -", "G5 - - - - - - - D5 - . . G5 - . ."},
                 "k . h . s . h . k . h . s . h h",
                 true,
                 Wave::Pulse25,
                 0.8f};

// The fastest of the three: a step is about 0.107 s, so its eight bars last about 13.7 s.
const Song kDrive{
    "music2",
    140,
    {Am, F, C, G, Am, F, C, G},
    {"A4 - C5 - E5 - A5 - G5 - E5 - C5 - E5 -", "F5 - - - E5 - C5 - A4 - C5 - F5 - - -",
     "G5 - - - E5 - G5 - C6 - - - G5 - E5 -", "D5 - - - G5 - B5 - D6 - - - B5 - - -",
     "A5 - - - G5 - A5 - C6 - B5 - A5 - E5 -", "F5 - A5 - C6 - A5 - F5 - - - C5 - - -",
     "E5 - G5 - C6 - - - B5 - G5 - E5 - - -", "D5 - - - B4 - - - G4 - - - . . . ."},
    "k . h . s . h . k . k h s . h .",
    true,
    Wave::Square,
    1.0f};

// Only four bars, about 10.4 s at 92 bpm. With busyBass off the bass strikes twice a bar, and the
// pattern has no snare.
const Song kCalm{"music3",
                 92,
                 {F, Dm, Bb, C},
                 {"A5 - - - - - C6 - - - A5 - G5 - F5 -", "F5 - - - - - A5 - - - F5 - E5 - D5 -",
                  "D5 - - - F5 - - - Bb5 - - - A5 - G5 -", "E5 - - - - - G5 - - - - - . . . ."},
                 "k . . . h . . . k . k . h . . .",
                 false,
                 Wave::Triangle,
                 0.6f};

}  // namespace

std::vector<AudioClip> synthesiseMusic(int sampleRate, const std::atomic<bool>* stop) {
  std::vector<AudioClip> loops;
  for (const Song* song : {&kMenu, &kDrive, &kCalm}) {
    // After a stop the list may be short and may end with the empty clip of the song that was cut
    // off, so callers that raise the flag should not use the result.
    if (stop && stop->load(std::memory_order_relaxed)) break;
    loops.push_back(renderSong(*song, sampleRate, stop));
  }
  return loops;
}

}  // namespace ks
