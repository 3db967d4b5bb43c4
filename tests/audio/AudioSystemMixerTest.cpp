#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "audio/AudioSystem.h"
#include "audio/ClipLibrary.h"
#include "audio/MixerAudio.h"
#include "engine/PrefStore.h"
#include "engine/components/World.h"

namespace ks {
namespace {

/// The same sound scene with the real mixer on SDL's dummy driver, as the windowed game has it.
class AudioSystemMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    RuntimeOptions o;
    o.assetDir = std::string(KERBSIDE_TEST_DIR) + "/audio/data";
    o.headless = false;
    rt_ = std::make_unique<Runtime>(std::move(o));
    rt_->log().setEcho(false);
    registerEngineComponents(rt_->types());
    audio_ = installAudio(*rt_, false);
    if (!audio_->backend().audible()) {
      GTEST_SKIP() << "no mixer even on the dummy driver: " << rt_->log().lines().at(0);
    }
    ASSERT_TRUE(rt_->enterSceneFile("sounds.json", "Sounds"));
    rt_->listener().paused = true;     // held channels cannot finish while the test counts them
    ClipLibrary::standard()->music();  // made in the background: the frame starts it once made
    rt_->frame(1.0 / 60);
  }
  void TearDown() override {
    audio_.reset();
    rt_.reset();
    unsetenv("SDL_AUDIODRIVER");
  }

  std::unique_ptr<Runtime> rt_;
  std::unique_ptr<AudioSystem> audio_;
};

TEST_F(AudioSystemMixerTest, SceneSoundsPlayOnMixerChannels) {
  EXPECT_TRUE(rt_->log().lines().empty()) << rt_->log().lines().at(0);
  EXPECT_EQ(Mix_Playing(-1), 2);  // the music and the engine
  EXPECT_EQ(Mix_Paused(-1), 2);
  rt_->findPath("/Clicks")->get<AudioSource>()->playOneShot();
  rt_->findPath("/Clicks")->get<AudioSource>()->playOneShot();
  rt_->frame(1.0 / 60);
  EXPECT_EQ(Mix_Playing(-1), 4);
  rt_->listener().paused = false;
  rt_->frame(1.0 / 60);
  EXPECT_EQ(Mix_Paused(-1), 0);
  rt_->findPath("/Music")->setActive(false);
  rt_->frame(1.0 / 60);
  EXPECT_FALSE(audio_->backend().isPlaying(
      audio_->backendSource(*rt_->findPath("/Music")->get<AudioSource>())));
  EXPECT_TRUE(rt_->findPath("/Car")->get<AudioSource>()->playing());
}

TEST_F(AudioSystemMixerTest, ListenerVolumeZeroMutesTheMixerChannels) {
  rt_->listener().volume = 0;
  rt_->frame(1.0 / 60);
  int sounding = 0;
  for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) {
    if (!Mix_Playing(ch)) continue;
    ++sounding;
    EXPECT_EQ(Mix_Volume(ch, -1), 0) << "channel " << ch;
  }
  EXPECT_EQ(sounding, 2);
}

// The music is made on a thread while the game starts: a loop asked for before it is made
// counts as playing and sounds once it is there; one stopped meanwhile never sounds.
TEST(MixerAudioMusic, LoopsAskedForBeforeTheyAreMadeStartOnceMade) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto clips = std::make_shared<const ClipLibrary>(ClipLibrary::kSampleRate, true);
  std::string why;
  auto mixer = MixerAudio::open(clips, &why);
  if (!mixer) GTEST_SKIP() << "no mixer even on the dummy driver: " << why;
  mixer->setListenerPaused(true);
  int music = mixer->createSource(), stopped = mixer->createSource();
  EXPECT_TRUE(mixer->play(music, "music2", true, 0.5f));
  EXPECT_TRUE(mixer->play(stopped, "music1", true, 1.0f));
  mixer->stop(stopped);
  EXPECT_TRUE(mixer->isPlaying(music));
  EXPECT_FALSE(mixer->isPlaying(stopped));
  clips->music();
  mixer->passTime(1.0 / 60);
  EXPECT_TRUE(mixer->isPlaying(music));
  EXPECT_FALSE(mixer->isPlaying(stopped));
  EXPECT_EQ(mixer->activeChannels(), 1);
  EXPECT_FALSE(mixer->play(music, "no-such-clip", false, 1.0f));
  mixer.reset();
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace ks
