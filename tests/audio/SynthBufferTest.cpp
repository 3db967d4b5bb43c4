/*
 * Checks the synthesis behind the clips at a low rate of 8000 Hz. SynthBuffer mixes tones into
 * float samples and turns them into a 16-bit clip; StepSequence parses a line of note text and
 * renders it as tones into such a buffer. Most checks measure the energy in a time window to tell
 * whether a note sounds there, so exact waveforms do not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio/StepSequence.h"
#include "audio/SynthBuffer.h"

namespace ks {
namespace {

constexpr int kSynthRate = 8000;

// Sum of squares, not a mean, over the samples from one time up to but not including the other.
// The result grows with window length and sample rate, so the thresholds in the tests fit
// kSynthRate. A window past the end of the buffer is cut short.
float energy(const SynthBuffer& b, double from, double to) {
  float e = 0.0f;
  const auto& d = b.data();
  for (size_t i = static_cast<size_t>(from * kSynthRate);
       i < static_cast<size_t>(to * kSynthRate) && i < d.size(); ++i) {
    e += d[i] * d[i];
  }
  return e;
}

TEST(SynthBufferTest, LoopingBufferWrapsTailsToTheStart) {
  SynthBuffer looped(kSynthRate, 1.0, true);
  SynthBuffer plain(kSynthRate, 1.0, false);
  // The tone runs from 0.9 to 1.2 s in a 1 s buffer. Its last 0.2 s must reappear at 0.0 to 0.2
  // when looping and be dropped otherwise.
  const Tone tail{
      .start = 0.9, .length = 0.3, .freq = 200, .amp = 0.5f, .attack = 0.0, .release = 0.0};
  looped.addTone(tail);
  plain.addTone(tail);
  EXPECT_GT(energy(looped, 0.0, 0.2), 1.0f);
  EXPECT_EQ(energy(plain, 0.0, 0.2), 0.0f);
  EXPECT_NEAR(energy(looped, 0.9, 1.0), energy(plain, 0.9, 1.0), 1e-3f);
}

TEST(SynthBufferTest, ToClipLevelsToTheAskedPeakWithoutClipping) {
  SynthBuffer b(kSynthRate, 0.5);
  b.addTone({.length = 0.5, .freq = 100, .wave = Wave::Square, .amp = 3.0f});  // far over 1
  const AudioClip clip = b.toClip("loud", 0.5f, 1.0f, false);
  int p = 0;
  for (int16_t s : clip.samples) p = std::max(p, std::abs(static_cast<int>(s)));
  // Half of full scale is 16383.5; the slack of 2 covers rounding to whole samples.
  EXPECT_NEAR(p, 0.5 * 32767, 2);
  ASSERT_EQ(clip.samples.size(), static_cast<size_t>(kSynthRate / 2));
}

// With a peak of 0 there is nothing to level by, so the gain must not turn silence into noise.
TEST(SynthBufferTest, SilentBufferStaysSilent) {
  const AudioClip clip = SynthBuffer(kSynthRate, 0.1).toClip("quiet", 0.9f, 1.0f, false);
  EXPECT_TRUE(
      std::all_of(clip.samples.begin(), clip.samples.end(), [](int16_t s) { return s == 0; }));
}

TEST(SynthBufferTest, EnvelopeFadesInAndOut) {
  SynthBuffer b(kSynthRate, 1.0);
  b.addTone({.length = 1.0,
             .freq = 50,
             .wave = Wave::Square,
             .amp = 1.0f,
             .attack = 0.2,
             .release = 0.2});
  const auto& d = b.data();
  // Sample 1 is 1/1600 of the way through the 0.2 s attack, so it is nearly silent. The middle
  // sample lies between attack and release and has the full amplitude.
  EXPECT_LT(std::fabs(d[1]), 0.01f);
  EXPECT_NEAR(std::fabs(d[kSynthRate / 2]), 1.0f, 1e-4f);
  EXPECT_LT(std::fabs(d[kSynthRate - 1]), 0.01f);
}

struct NoteCase {
  const char* name;
  int midi;
};

// An octave is 12 numbers and C4 is 60, so F#5 is 60 + 12 + 6 = 78 and Bb3 is 48 + 10 = 58. Letter
// case does not matter. An unknown letter, a missing octave or a surplus digit gives a rest.
TEST(StepSequenceTest, NoteNames) {
  const NoteCase cases[] = {{"C4", 60},
                            {"A4", 69},
                            {"F#5", 78},
                            {"Bb3", 58},
                            {"c4", 60},
                            {"G9", 127},
                            {"H4", StepSequence::kRest},
                            {"C", StepSequence::kRest},
                            {"C44", StepSequence::kRest},
                            {"#4", StepSequence::kRest},
                            {"", StepSequence::kRest}};
  for (const auto& c : cases) EXPECT_EQ(StepSequence::noteNumber(c.name), c.midi) << c.name;
}

TEST(StepSequenceTest, ParsesHoldsRestsAndTypos) {
  // Spaces and tabs separate steps in any amount. The unreadable Xq still takes up a step as a
  // rest, so a typo does not shift the notes after it.
  const StepSequence s = StepSequence::parse("  C4 -  . Xq E4\t- ");
  const std::vector<int> expected{60, StepSequence::kHold, StepSequence::kRest, StepSequence::kRest,
                                  64, StepSequence::kHold};
  EXPECT_EQ(s.steps(), expected);
}

TEST(StepSequenceTest, HoldKeepsTheNoteSoundingAndRestsDoNot) {
  const double step = 0.1;
  SynthBuffer held(kSynthRate, 0.4), cut(kSynthRate, 0.4);
  const StepSequence::Voice voice{.wave = Wave::Square, .amp = 0.5f, .release = 0.01};
  StepSequence::parse("C4 - - -").render(held, voice, step, 4);
  StepSequence::parse("C4 . . .").render(cut, voice, step, 4);
  // The window lies in the last step, 0.3 s after the note began, and stops at 0.38 to stay clear
  // of the release. For the cut note, silence is measured from 0.15, well after its step ends at
  // 0.1.
  EXPECT_GT(energy(held, 0.3, 0.38), 10.0f);
  EXPECT_EQ(energy(cut, 0.15, 0.4), 0.0f);
  EXPECT_GT(energy(cut, 0.0, 0.09), 10.0f);
}

TEST(StepSequenceTest, ShortSequenceRepeatsToFill) {
  SynthBuffer b(kSynthRate, 0.4);
  // Four steps are asked of a two-step pattern, so it plays as C4, rest, C4, rest. The silence
  // check starts at 0.31 to leave room for the second note's tail.
  StepSequence::parse("C4 .").render(b, {.wave = Wave::Square, .amp = 0.5f}, 0.1, 4);
  EXPECT_GT(energy(b, 0.2, 0.28), 10.0f);  // step 2 is the repeat of step 0
  EXPECT_EQ(energy(b, 0.31, 0.4), 0.0f);
}

}  // namespace
}  // namespace ks
