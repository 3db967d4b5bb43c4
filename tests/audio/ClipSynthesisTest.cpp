/*
 * Checks the synthesised clips by measuring their samples: length, loudness, headroom,
 * repeatability and gaps in the music. Most tests read one shared library through library() and
 * compare it with others built at another rate or in the background. The shape test runs once per
 * row of a table of expected durations, with rms and peak judging the level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>

#include "audio/ClipLibrary.h"
#include "audio/MusicLoops.h"

namespace ks {
namespace {

/// One library for the whole file: synthesis is deterministic, so sharing it hides nothing.
const ClipLibrary& library() {
  // Built on the first call and kept until the program ends, so references and clip pointers taken
  // from it stay valid across tests.
  static const ClipLibrary lib;
  return lib;
}

// Root mean square as a fraction of 16-bit full scale: samples 3277 and -3277 give 3277 / 32768,
// about 0.1. The sum is a double because squares of a long clip would overflow an int, and an
// empty clip gives 0 instead of dividing by zero.
double rms(const AudioClip& clip) {
  double sum = 0.0;
  for (int16_t s : clip.samples) sum += static_cast<double>(s) * s;
  return clip.samples.empty() ? 0.0 : std::sqrt(sum / clip.samples.size()) / 32768.0;
}

// Widened to int before abs, since -32768 has no positive counterpart in 16 bits.
int peak(const AudioClip& clip) {
  int p = 0;
  for (int16_t s : clip.samples) p = std::max(p, std::abs(static_cast<int>(s)));
  return p;
}

// One row of the shape test; both duration bounds are inclusive.
struct ClipCase {
  const char* name;
  double minSeconds;
  double maxSeconds;
  bool music;
};

class ClipShapeTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipShapeTest, IsAudibleUnclippedAndOfSensibleLength) {
  const ClipCase& c = GetParam();
  const AudioClip* clip = library().find(c.name);
  ASSERT_NE(clip, nullptr) << c.name;
  EXPECT_EQ(clip->sampleRate, ClipLibrary::kSampleRate);
  EXPECT_GE(clip->seconds(), c.minSeconds);
  EXPECT_LE(clip->seconds(), c.maxSeconds);
  EXPECT_EQ(clip->music, c.music);
  EXPECT_GT(rms(*clip), 0.02) << "too quiet to hear";
  // Clips are levelled below full scale: nothing may sit on the rails.
  EXPECT_LT(peak(*clip), 32000);
  EXPECT_GT(peak(*clip), 16000) << "levelled far too low";
  EXPECT_GT(clip->gain, 0.0f);
  EXPECT_LE(clip->gain, 1.0f);
}

// A new clip needs its own row here to be checked. The lambda makes the clip name the test's
// suffix, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryClip, ClipShapeTest,
    ::testing::Values(ClipCase{"click", 0.01, 0.1, false}, ClipCase{"coin", 0.2, 0.8, false},
                      ClipCase{"checkpoint", 0.2, 1.0, false}, ClipCase{"engine", 0.5, 2.0, false},
                      ClipCase{"explosion", 0.8, 3.0, false},
                      ClipCase{"fireworks", 1.0, 4.0, false}, ClipCase{"typing", 0.01, 0.08, false},
                      ClipCase{"fail", 0.8, 3.0, false}, ClipCase{"success", 0.8, 3.0, false},
                      ClipCase{"music1", 8.0, 20.0, true}, ClipCase{"music2", 8.0, 20.0, true},
                      ClipCase{"music3", 8.0, 20.0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipLibraryTest, NamesAreUniqueAndFindable) {
  const auto names = library().names();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  for (const auto& n : names) EXPECT_NE(library().find(n), nullptr) << n;
  EXPECT_EQ(library().find("no-such-clip"), nullptr);
  EXPECT_EQ(library().find(""), nullptr);
}

TEST(ClipLibraryTest, SynthesisRepeatsExactlyInTheForegroundAndInTheBackground) {
  for (bool background : {false, true}) {
    const ClipLibrary again(ClipLibrary::kSampleRate, background);
    ASSERT_EQ(again.clips().size(), library().clips().size());
    // Asked after clips(), which the background run relies on to have the music finished.
    EXPECT_TRUE(again.musicReady());
    for (size_t i = 0; i < again.clips().size(); ++i) {
      EXPECT_EQ(again.clips()[i].samples, library().clips()[i].samples) << again.clips()[i].name;
    }
  }
}

TEST(ClipLibraryTest, MusicStopsWhenAskedAndALibraryGoingAwayGivesItsMusicUp) {
  // Already raised before the call, so synthesis has to give up and hand back nothing; lowered,
  // the same call yields all three loops.
  std::atomic<bool> stop{true};
  EXPECT_TRUE(synthesiseMusic(ClipLibrary::kTimingRate, &stop).empty());
  stop = false;
  EXPECT_EQ(synthesiseMusic(ClipLibrary::kTimingRate, &stop).size(), 3u);
  // Made and dropped at once, its music still being made: nothing waits on or reads a gone
  // library (the sanitizer run sees any such read).
  for (int i = 0; i < 3; ++i) ClipLibrary(ClipLibrary::kSampleRate, true);
}

TEST(ClipLibraryTest, OtherRatesKeepDurations) {
  const ClipLibrary high(44100);
  for (const AudioClip& clip : high.clips()) {
    const AudioClip* base = library().find(clip.name);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(clip.sampleRate, 44100);
    // Rounding to whole samples differs between rates, hence a tolerance: 0.01 s is 441 samples at
    // 44100.
    EXPECT_NEAR(clip.seconds(), base->seconds(), 0.01) << clip.name;
  }
}

TEST(ClipLibraryTest, MusicLoopsAreNotSilentForLong) {
  // A loop with a long hole (a pattern typo read as rests) sounds broken.
  for (const char* name : {"music1", "music2", "music3"}) {
    const AudioClip* clip = library().find(name);
    ASSERT_NE(clip, nullptr);
    // A quarter of a second, stepped without overlap. A shorter remainder at the end is not
    // examined, and a hole straddling two windows shows only if it fills one of them.
    const size_t window = static_cast<size_t>(clip->sampleRate) / 4;
    for (size_t start = 0; start + window <= clip->samples.size(); start += window) {
      int p = 0;
      for (size_t i = start; i < start + window; ++i) {
        p = std::max(p, std::abs(static_cast<int>(clip->samples[i])));
      }
      EXPECT_GT(p, 1000) << name << " is silent at " << start / double(clip->sampleRate) << " s";
    }
  }
}

}  // namespace
}  // namespace ks
