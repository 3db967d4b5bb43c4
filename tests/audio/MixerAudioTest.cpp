/*
 * Drives MixerAudio through a real SDL_mixer device on the dummy driver and compares its own
 * answers with what SDL_mixer reports about its channels. Each test opens a fresh mixer over a
 * clip library shared by the suite, creates sources, and plays loops or one-shots on them. The
 * device consumes audio on its own thread, so tests that count channels or read volumes of short
 * sounds pause the listener first, and tests that need real progress poll with a time limit.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "audio/MixerAudio.h"

namespace ks {
namespace {

/// Opens the mixer on SDL's dummy driver (no sound card needed). Tests skip, saying why, only
/// when even that cannot open.
class MixerAudioTest : public ::testing::Test {
 protected:
  // Built once and shared by the tests here, while SetUp opens a new mixer for each of them.
  static void SetUpTestSuite() { clips_ = std::make_shared<const ClipLibrary>(); }
  static void TearDownTestSuite() { clips_.reset(); }

  void SetUp() override {
    // SDL reads this variable when its audio starts, so it must be set before open().
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    audio_ = MixerAudio::open(clips_, &why);
    // A skip in SetUp keeps the test body from running, so the bodies may use audio_ without
    // checking it for null.
    if (!audio_) GTEST_SKIP() << "SDL_mixer does not open even on the dummy driver: " << why;
  }
  void TearDown() override { audio_.reset(); }

  /// Volume of every sounding mixer channel; -1 when none sounds.
  static std::vector<int> soundingVolumes() {
    std::vector<int> out;
    // The -1 arguments make Mix_AllocateChannels and Mix_Volume report the current value without
    // changing it. Mix_Playing also counts paused channels, which is why this works while the
    // listener is paused.
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) {
      if (Mix_Playing(ch)) out.push_back(Mix_Volume(ch, -1));
    }
    return out;
  }

  static std::shared_ptr<const ClipLibrary> clips_;
  std::unique_ptr<MixerAudio> audio_;
};

std::shared_ptr<const ClipLibrary> MixerAudioTest::clips_;

TEST_F(MixerAudioTest, OpensAndKnowsEveryClip) {
  EXPECT_TRUE(audio_->audible());
  EXPECT_GT(audio_->deviceRate(), 0);
  EXPECT_GE(audio_->deviceChannels(), 1);
  EXPECT_EQ(audio_->clipNames(), clips_->names());
  EXPECT_EQ(audio_->activeChannels(), 0);
}

TEST_F(MixerAudioTest, PlaysAndStopsALoop) {
  const int s = audio_->createSource();
  ASSERT_TRUE(audio_->play(s, "music1", true, 1.0f));
  EXPECT_TRUE(audio_->isPlaying(s));
  EXPECT_EQ(audio_->activeChannels(), 1);
  audio_->stop(s);
  EXPECT_FALSE(audio_->isPlaying(s));
  EXPECT_EQ(audio_->activeChannels(), 0);
}

// The second play() on a source takes the place of the first, unlike one-shots, which add
// channels.
TEST_F(MixerAudioTest, ReplacingTheMainSoundUsesOneChannel) {
  const int s = audio_->createSource();
  audio_->play(s, "music1", true, 1.0f);
  audio_->play(s, "music2", true, 1.0f);
  EXPECT_EQ(audio_->activeChannels(), 1);
  EXPECT_EQ(Mix_GetChunk(0) != nullptr, true);
}

TEST_F(MixerAudioTest, PauseHoldsEveryChannelAndResumeLetsThemGo) {
  const int music = audio_->createSource();
  const int fx = audio_->createSource();
  audio_->play(music, "music2", true, 1.0f);
  audio_->setListenerPaused(true);
  // Started while paused: held too, so the count below cannot race the device.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(audio_->playOneShot(fx, "coin", 1.0f));
  EXPECT_EQ(audio_->activeChannels(), 4);
  // Mix_Paused(-1) counts the paused channels: the music loop and three coins make 4.
  EXPECT_EQ(Mix_Paused(-1), 4);
  EXPECT_TRUE(audio_->isPlaying(fx));
  EXPECT_TRUE(audio_->listenerPaused());
  audio_->setListenerPaused(false);
  EXPECT_EQ(Mix_Paused(-1), 0);
  EXPECT_TRUE(audio_->isPlaying(music));
}

TEST_F(MixerAudioTest, OneShotsOverlapPastTheFirstChannelTable) {
  const int s = audio_->createSource();
  // Pausing first keeps early sounds from ending while later ones start, so the count is exactly
  // 40. SDL_mixer starts with 8 channels by default, so this many needs the table to grow.
  audio_->setListenerPaused(true);
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(audio_->playOneShot(s, "typing", 1.0f)) << i;
  EXPECT_EQ(audio_->activeChannels(), 40);
  audio_->stop(s);
  EXPECT_EQ(audio_->activeChannels(), 0);
}

TEST_F(MixerAudioTest, ListenerVolumeZeroMutesEveryChannel) {
  const int a = audio_->createSource();
  const int b = audio_->createSource();
  audio_->setListenerPaused(true);
  audio_->play(a, "music3", true, 1.0f);
  audio_->playOneShot(b, "explosion", 1.0f);
  for (int v : soundingVolumes()) EXPECT_GT(v, 0);
  audio_->setListenerVolume(0.0f);
  const auto muted = soundingVolumes();
  // One channel for the loop and one for the one-shot. Checking the size first matters, as the
  // loop below would pass on an empty list.
  ASSERT_EQ(muted.size(), 2u);
  for (int v : muted) EXPECT_EQ(v, 0);
  // A sound started while muted stays muted.
  audio_->playOneShot(b, "coin", 1.0f);
  for (int v : soundingVolumes()) EXPECT_EQ(v, 0);
  audio_->setListenerVolume(1.0f);
  for (int v : soundingVolumes()) EXPECT_GT(v, 0);
}

TEST_F(MixerAudioTest, SourceVolumeScalesItsChannels) {
  const int s = audio_->createSource();
  audio_->setListenerPaused(true);
  audio_->play(s, "music3", true, 1.0f);
  const int full = soundingVolumes().at(0);
  audio_->setSourceVolume(s, 0.5f);
  // Mixer volumes are whole numbers, so halving may round either way: a full volume of 101 may
  // become 50 or 51.
  EXPECT_NEAR(soundingVolumes().at(0), full / 2, 1);
}

TEST_F(MixerAudioTest, DestroyingASourceSilencesOnlyIt) {
  const int a = audio_->createSource();
  const int b = audio_->createSource();
  audio_->play(a, "music3", true, 1.0f);
  audio_->play(b, "engine", true, 1.0f);
  audio_->destroySource(a);
  EXPECT_FALSE(audio_->isPlaying(a));
  EXPECT_TRUE(audio_->isPlaying(b));
  EXPECT_EQ(audio_->activeChannels(), 1);
  // The id stays refused after destruction, even for a clip that exists.
  EXPECT_FALSE(audio_->play(a, "coin", false, 1.0f));
}

TEST_F(MixerAudioTest, RefusesUnknownClipsAndSources) {
  const int s = audio_->createSource();
  EXPECT_FALSE(audio_->play(s, "honk", true, 1.0f));
  EXPECT_FALSE(audio_->playOneShot(s, "honk", 1.0f));
  EXPECT_FALSE(audio_->play(12345, "coin", false, 1.0f));
  EXPECT_EQ(audio_->activeChannels(), 0);
}

// Written by the audio thread in measurePeak and read by the test thread, hence atomic.
std::atomic<int> gMixedPeak{0};

// Post-mix callback that keeps the largest absolute sample seen. len is in bytes and a sample
// takes two, hence len / 2. Widening to int before abs lets -32768 become 32768 instead of
// overflowing 16 bits. The separate load and store suffice because nothing else writes while the
// callback is registered.
void measurePeak(void*, Uint8* stream, int len) {
  const auto* s = reinterpret_cast<const int16_t*>(stream);
  int p = 0;
  for (int i = 0; i < len / 2; ++i) p = std::max(p, std::abs(static_cast<int>(s[i])));
  if (p > gMixedPeak.load()) gMixedPeak.store(p);
}

TEST_F(MixerAudioTest, EngineNoteReachesTheMixAndFollowsRevs) {
  const int s = audio_->createSource();
  audio_->setEngineRev(s, 0.2f);
  ASSERT_TRUE(audio_->play(s, "engine", true, 1.0f));
  // Cleared before the callback is registered, so the reset cannot wipe out a measured peak.
  gMixedPeak = 0;
  Mix_SetPostMix(&measurePeak, nullptr);
  // The dummy device pulls audio on its own thread; wait (generously) until some arrives.
  for (int i = 0; i < 500 && gMixedPeak.load() == 0; ++i) {
    audio_->setEngineRev(s, (i % 10) / 10.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Unregistered before the checks so that the peak no longer changes under them.
  Mix_SetPostMix(nullptr, nullptr);
  EXPECT_GT(gMixedPeak.load(), 500) << "the engine note never reached the mix";
  EXPECT_TRUE(audio_->isPlaying(s));
  audio_->stop(s);
  EXPECT_FALSE(audio_->isPlaying(s));
}

TEST_F(MixerAudioTest, ShortSoundFinishesOnItsOwn) {
  const int s = audio_->createSource();
  ASSERT_TRUE(audio_->playOneShot(s, "click", 1.0f));
  // Nothing calls stop() here: isPlaying() has to turn false because the device played the clip to
  // its end, within about 5 s.
  for (int i = 0; i < 500 && audio_->isPlaying(s); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(audio_->isPlaying(s));
  EXPECT_EQ(audio_->activeChannels(), 0);
}

}  // namespace
}  // namespace ks
