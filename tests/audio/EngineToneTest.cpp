/*
 * Renders EngineTone into memory and checks the samples by measurement rather than against stored
 * audio. The helpers render a tone at a fixed rev, take its loudness as a root mean square and
 * estimate its period by autocorrelation. The tests use them to compare idle with full revs, then
 * check that a rev change leaves no click, that revs are clamped, and that the 16-bit output is
 * interleaved and scaled by volume.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "audio/EngineTone.h"

namespace ks {
namespace {

constexpr int kRate = 22050;

std::vector<float> renderAt(float rev, int frames) {
  EngineTone tone(kRate, rev);
  std::vector<float> out(static_cast<size_t>(frames));
  tone.render(out.data(), frames);
  return out;
}

// The index from must be below v.size(), or the mean divides by zero.
double rms(const std::vector<float>& v, size_t from = 0) {
  double s = 0.0;
  for (size_t i = from; i < v.size(); ++i) s += v[i] * v[i];
  return std::sqrt(s / static_cast<double>(v.size() - from));
}

/// Strongest repetition period in seconds between 1/400 s and 1/15 s, by autocorrelation.
double period(const std::vector<float>& v) {
  // At 22050 Hz the lags run from 55 to 1470 samples.
  const int minLag = kRate / 400, maxLag = kRate / 15;
  double best = -1e30;
  int bestLag = minLag;
  // Each lag sums the same n products, so the sums can be compared directly. The buffer must be
  // longer than maxLag or this unsigned subtraction wraps; half a second gives 11025 - 1470 =
  // 9555.
  const size_t n = v.size() - static_cast<size_t>(maxLag);
  for (int lag = minLag; lag <= maxLag; ++lag) {
    double acc = 0.0;
    for (size_t i = 0; i < n; ++i) acc += v[i] * v[i + static_cast<size_t>(lag)];
    // The strict comparison keeps the shortest lag on a tie.
    if (acc > best) {
      best = acc;
      bestLag = lag;
    }
  }
  return static_cast<double>(bestLag) / kRate;
}

TEST(EngineToneTest, PitchRisesWithRevs) {
  EXPECT_LT(EngineTone::frequencyFor(0.0f), EngineTone::frequencyFor(0.5f));
  EXPECT_LT(EngineTone::frequencyFor(0.5f), EngineTone::frequencyFor(1.0f));
  const double idle = period(renderAt(0.0f, kRate / 2));
  const double full = period(renderAt(1.0f, kRate / 2));
  // The note's period shrinks by the frequency ratio (about 5.5); allow the half-rate lump to
  // be picked as the period on one side.
  EXPECT_GT(idle / full, 2.5) << "idle " << idle << " s, full " << full << " s";
}

TEST(EngineToneTest, LouderWithRevsAndNeverOverFullScale) {
  const auto idle = renderAt(0.0f, kRate);
  const auto full = renderAt(1.0f, kRate);
  EXPECT_GT(rms(idle), 0.03);
  EXPECT_GT(rms(full), rms(idle) * 1.3);
  for (const auto* v : {&idle, &full}) {
    const float p = std::fabs(*std::max_element(
        v->begin(), v->end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
    EXPECT_LT(p, 0.98f);
  }
}

TEST(EngineToneTest, RevChangesGlideWithoutJumps) {
  EngineTone tone(kRate, 0.0f);
  std::vector<float> before(2048), after(4096);
  tone.render(before.data(), 2048);
  tone.setRev(1.0f);
  tone.render(after.data(), 4096);
  // A sudden rev change must not produce a step much larger than the note's own movement.
  float largest = 0.0f;
  // Starting from the last sample of the earlier block puts the seam between the two render calls
  // under the same limit.
  float prev = before.back();
  for (float s : after) {
    largest = std::max(largest, std::fabs(s - prev));
    prev = s;
  }
  EXPECT_LT(largest, 0.25f);
  EXPECT_FLOAT_EQ(tone.rev(), 1.0f);
}

// rev() is read with no render in between, so it must report the clamped request at once. A finite
// 7 goes to the top of the range, while NaN and infinity both fall to 0.
TEST(EngineToneTest, RevIsHeldToRange) {
  EngineTone tone(kRate);
  const struct {
    float in, out;
  } cases[] = {{-1.0f, 0.0f},
               {0.3f, 0.3f},
               {7.0f, 1.0f},
               {std::numeric_limits<float>::quiet_NaN(), 0.0f},
               {std::numeric_limits<float>::infinity(), 0.0f}};
  for (const auto& c : cases) {
    tone.setRev(c.in);
    EXPECT_FLOAT_EQ(tone.rev(), c.out) << c.in;
  }
}

TEST(EngineToneTest, Pcm16FillsEveryChannelAndScales) {
  EngineTone loud(kRate, 0.5f), quiet(kRate, 0.5f);
  // Room for 512 frames of two interleaved samples: frame i sits at 2 * i and 2 * i + 1.
  std::vector<int16_t> a(2 * 512), b(2 * 512);
  loud.renderPcm16(a.data(), 512, 2, 1.0f);
  quiet.renderPcm16(b.data(), 512, 2, 0.0f);
  bool any = false;
  for (size_t i = 0; i < 512; ++i) {
    EXPECT_EQ(a[2 * i], a[2 * i + 1]);
    any = any || a[2 * i] != 0;
  }
  EXPECT_TRUE(any);
  EXPECT_TRUE(std::all_of(b.begin(), b.end(), [](int16_t s) { return s == 0; }));
}

}  // namespace
}  // namespace ks
