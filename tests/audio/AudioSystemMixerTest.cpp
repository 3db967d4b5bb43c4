#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "audio/AudioSystem.h"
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
    rt_->listener().paused = true;  // held channels cannot finish while the test counts them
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

}  // namespace
}  // namespace ks
