#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/AudioSystem.h"
#include "audio/ClipLibrary.h"
#include "audio/RecordingAudio.h"
#include "engine/PrefStore.h"
#include "engine/components/World.h"

namespace ks {
namespace {

constexpr double kFrame = 1.0 / 60;

/// A runtime on the small sound scene of tests/audio/data with headless sound installed.
class AudioSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RuntimeOptions o;
    o.assetDir = std::string(KERBSIDE_TEST_DIR) + "/audio/data";
    rt_ = std::make_unique<Runtime>(std::move(o));
    rt_->log().setEcho(false);
    registerEngineComponents(rt_->types());
    audio_ = installAudio(*rt_, true);
    recorder_ = dynamic_cast<RecordingAudio*>(&audio_->backend());
    ASSERT_NE(recorder_, nullptr);
    ASSERT_TRUE(rt_->enterSceneFile("sounds.json", "Sounds"));
    rt_->frame(kFrame);
  }
  void TearDown() override {
    audio_.reset();
    rt_.reset();
  }

  AudioSource& source(const std::string& path) {
    Entity* e = rt_->findPath(path);
    EXPECT_NE(e, nullptr) << path;
    return *e->get<AudioSource>();
  }
  RecordingAudio::SourceState state(const std::string& path) {
    return recorder_->state(audio_->backendSource(source(path)));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt_->frame(kFrame);
  }

  std::unique_ptr<Runtime> rt_;
  std::unique_ptr<AudioSystem> audio_;
  RecordingAudio* recorder_ = nullptr;
};

TEST_F(AudioSystemTest, PlayOnStartSourcesPlayAfterTheFirstFrame) {
  const auto music = state("/Music");
  EXPECT_TRUE(music.playing);
  EXPECT_EQ(music.clip, "music1");
  EXPECT_TRUE(music.loop);
  EXPECT_FLOAT_EQ(music.volume, 0.5f);
  EXPECT_TRUE(source("/Music").playing());
  EXPECT_EQ(state("/Car").clip, "engine");
  EXPECT_FALSE(state("/Clicks").playing);
  EXPECT_FALSE(source("/Clicks").playing());
}

TEST_F(AudioSystemTest, InactiveObjectsStaySilentUntilActivated) {
  EXPECT_FALSE(state("/Hidden").playing);
  rt_->findPath("/Hidden")->setActive(true);
  frames(1);
  EXPECT_TRUE(state("/Hidden").playing);
  EXPECT_EQ(state("/Hidden").clip, "music2");
}

TEST_F(AudioSystemTest, PlayStopAndOneShotReachTheBackend) {
  AudioSource& clicks = source("/Clicks");
  clicks.playOneShot();
  clicks.playOneShot("coin");
  frames(1);
  EXPECT_EQ(state("/Clicks").oneShots, (std::vector<std::string>{"click", "coin"}));
  EXPECT_TRUE(clicks.playing());  // sounding, even though only one-shots
  frames(60);
  EXPECT_FALSE(state("/Clicks").playing);
  EXPECT_FALSE(clicks.playing());

  AudioSource& music = source("/Music");
  music.stop();
  frames(1);
  EXPECT_FALSE(state("/Music").playing);
  EXPECT_FALSE(music.playing());
  music.play();
  frames(1);
  EXPECT_TRUE(state("/Music").playing);
  EXPECT_DOUBLE_EQ(state("/Music").position, 0.0);  // started over at the frame's end
  frames(1);
  EXPECT_NEAR(state("/Music").position, kFrame, 1e-9);
}

TEST_F(AudioSystemTest, RequestsOfOneFrameRunInOrder) {
  AudioSource& fw = source("/Show/Fireworks");
  fw.play();
  fw.stop();
  frames(1);
  EXPECT_FALSE(state("/Show/Fireworks").playing);
  fw.stop();
  fw.play();
  frames(1);
  EXPECT_TRUE(state("/Show/Fireworks").playing);
}

TEST_F(AudioSystemTest, NonLoopingPlayEndsAndReportsNotPlaying) {
  AudioSource& fw = source("/Show/Fireworks");
  fw.play();
  frames(1);
  EXPECT_TRUE(fw.playing());
  frames(4 * 60);  // the clip is about two seconds long
  EXPECT_FALSE(fw.playing());
}

TEST_F(AudioSystemTest, ListenerPausePausesEverySoundAndUnpausingResumes) {
  source("/Show/Fireworks").play();
  frames(10);
  // The pause takes hold at the end of the frame that asks for it.
  rt_->listener().paused = true;
  frames(1);
  const double musicAt = state("/Music").position;
  const double fireworksAt = state("/Show/Fireworks").position;
  EXPECT_GT(musicAt, 0.0);
  frames(5 * 60);  // longer than the fireworks clip: a paused sound must not run out
  for (const char* path : {"/Music", "/Car", "/Show/Fireworks"}) {
    const auto st = state(path);
    EXPECT_TRUE(st.playing) << path;
    EXPECT_TRUE(st.paused) << path;
    EXPECT_TRUE(source(path).playing()) << path;
  }
  EXPECT_NEAR(state("/Music").position, musicAt, 1e-9);
  EXPECT_NEAR(state("/Show/Fireworks").position, fireworksAt, 1e-9);

  rt_->listener().paused = false;
  frames(2);
  EXPECT_FALSE(state("/Music").paused);
  EXPECT_NEAR(state("/Music").position, musicAt + kFrame, 1e-9);
  EXPECT_TRUE(state("/Show/Fireworks").playing);
}

TEST_F(AudioSystemTest, ListenerChangesReachTheBackendOnlyWhenTheyChange) {
  recorder_->clearCalls();
  frames(3);
  for (const auto& c : recorder_->calls()) EXPECT_NE(c.what.rfind("listener", 0), 0u) << c.what;
  rt_->listener().volume = 0.0f;
  frames(3);
  size_t volumeCalls = 0;
  for (const auto& c : recorder_->calls()) volumeCalls += c.what == "listener-volume";
  EXPECT_EQ(volumeCalls, 1u);
  EXPECT_FLOAT_EQ(recorder_->listenerVolume(), 0.0f);
  EXPECT_FLOAT_EQ(state("/Music").audibleVolume, 0.0f);
  EXPECT_TRUE(state("/Music").playing);  // muted, still running
  rt_->listener().volume = 1.0f;
  frames(1);
  EXPECT_FLOAT_EQ(state("/Music").audibleVolume, 0.5f);
}

TEST_F(AudioSystemTest, DeactivatedSourceStops) {
  rt_->findPath("/Music")->setActive(false);
  frames(1);
  EXPECT_FALSE(state("/Music").playing);
  EXPECT_FALSE(source("/Music").playing());
  // A play asked of an inactive source is not heard either.
  source("/Music").play();
  frames(1);
  EXPECT_FALSE(state("/Music").playing);
  rt_->findPath("/Music")->setActive(true);  // play on start again
  frames(1);
  EXPECT_TRUE(state("/Music").playing);
}

TEST_F(AudioSystemTest, DisabledComponentStops) {
  source("/Car").setEnabled(false);
  frames(1);
  EXPECT_FALSE(state("/Car").playing);
}

TEST_F(AudioSystemTest, VolumeAndRevFollowTheComponent) {
  AudioSource& car = source("/Car");
  car.rev = 0.75f;
  car.volume = 0.3f;
  frames(1);
  EXPECT_FLOAT_EQ(state("/Car").rev, 0.75f);
  EXPECT_FLOAT_EQ(state("/Car").volume, 0.3f);
  recorder_->clearCalls();
  frames(2);
  EXPECT_TRUE(recorder_->calls().empty()) << "unchanged values are not sent again";
}

TEST_F(AudioSystemTest, ReleasedObjectLosesItsSound) {
  const int id = audio_->backendSource(source("/Music"));
  ASSERT_GE(id, 0);
  rt_->destroy(*rt_->findPath("/Music"));
  frames(1);
  EXPECT_FALSE(recorder_->state(id).exists);
  EXPECT_EQ(rt_->findPath("/Music"), nullptr);
}

TEST_F(AudioSystemTest, LeavingTheSceneSilencesItButKeptObjectsPlayOn) {
  rt_->keepAcrossLoads(*rt_->findPath("/Music"));
  const int music = audio_->backendSource(source("/Music"));
  const int car = audio_->backendSource(source("/Car"));
  ASSERT_TRUE(rt_->enterSceneFile("sounds.json", "Sounds"));
  EXPECT_FALSE(recorder_->state(car).exists);
  EXPECT_TRUE(recorder_->state(music).playing);
  frames(1);
  // The kept music still plays; the new scene's own music and car have started.
  EXPECT_TRUE(recorder_->state(music).playing);
  size_t playing = 0;
  for (int id = 1; id < 64; ++id) playing += recorder_->state(id).playing;
  EXPECT_EQ(playing, 3u);
}

TEST_F(AudioSystemTest, UnknownClipIsLoggedOnceAndNothingPlays) {
  AudioSource& typo = source("/Typo");
  for (int i = 0; i < 3; ++i) {
    typo.play();
    typo.playOneShot();
    frames(1);
  }
  EXPECT_FALSE(typo.playing());
  size_t lines = 0;
  for (const auto& l : rt_->log().lines()) lines += l.find("hoonk") != std::string::npos;
  EXPECT_EQ(lines, 1u);
}

TEST_F(AudioSystemTest, HeadlessSaysOnceThatSoundIsOff) {
  size_t lines = 0;
  for (const auto& l : rt_->log().lines()) lines += l.find("sound: off") != std::string::npos;
  EXPECT_EQ(lines, 1u);
}

TEST_F(AudioSystemTest, ADeviceTakingOverCarriesOnWhatIsGoing) {
  // The game ran on a stand-in while the device opened: once it takes over, what is going on
  // goes on there (the looped music and the engine from their starts, at their volumes, the
  // listener's pause and volume), finished sounds and one-shots do not come late, and later
  // requests reach the new backend alone.
  source("/Car").rev = 0.6f;
  source("/Show/Fireworks").play();
  rt_->listener().volume = 0.5f;
  frames(1);
  ASSERT_TRUE(state("/Show/Fireworks").playing);
  source("/Show/Fireworks").stop();
  source("/Clicks").playOneShot();
  rt_->listener().paused = true;
  frames(1);
  ASSERT_EQ(state("/Clicks").oneShots, (std::vector<std::string>{"click"}));
  auto next = std::make_unique<RecordingAudio>(ClipLibrary::silentTiming());
  RecordingAudio& device = *next;
  audio_->replaceBackend(std::move(next));
  ASSERT_EQ(&audio_->backend(), &device);
  recorder_ = &device;  // the stand-in is gone

  const auto music = state("/Music");
  EXPECT_EQ(music.clip, "music1");
  EXPECT_TRUE(music.loop);
  EXPECT_DOUBLE_EQ(music.position, 0.0);
  EXPECT_FLOAT_EQ(music.volume, 0.5f);
  const auto car = state("/Car");
  EXPECT_EQ(car.clip, "engine");
  EXPECT_FLOAT_EQ(car.rev, 0.6f);
  EXPECT_FALSE(state("/Show/Fireworks").playing);
  EXPECT_FALSE(state("/Clicks").playing);
  EXPECT_TRUE(device.listenerPaused());
  EXPECT_FLOAT_EQ(device.listenerVolume(), 0.5f);

  rt_->listener().paused = false;
  source("/Clicks").playOneShot("coin");
  frames(1);
  EXPECT_FALSE(device.listenerPaused());
  EXPECT_EQ(state("/Clicks").oneShots, (std::vector<std::string>{"coin"}));
  frames(1);  // the pause let go at the end of the frame before
  EXPECT_GT(state("/Music").position, 0.0);
}

TEST_F(AudioSystemTest, DroppingTheSystemTakesItOutOfTheRuntime) {
  audio_.reset();
  frames(2);  // would touch the freed system if it were still installed
  SUCCEED();
}

}  // namespace
}  // namespace ks
