/*
 * Checks RecordingAudio, which makes no sound and instead keeps a model of its sources and a log
 * of the calls made to it. Time moves only when a test calls passTime(), so positions and endings
 * can be checked exactly without waiting. Tests create a source, play on it, pass time and then
 * read state() for the result or calls() for the log. Pausing and volume belong to the listener
 * and act across sources, while clip, position and one-shots belong to one source.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "audio/RecordingAudio.h"

namespace ks {
namespace {

class RecordingAudioTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { clips_ = std::make_shared<const ClipLibrary>(); }
  static void TearDownTestSuite() { clips_.reset(); }

  // Length in seconds. The result of find() is dereferenced unchecked, so the name must be one the
  // library holds.
  double length(const char* clip) const { return clips_->find(clip)->seconds(); }

  static std::shared_ptr<const ClipLibrary> clips_;
  // GoogleTest builds a new fixture for each test, after SetUpTestSuite has filled clips_, so
  // sources and recorded calls do not carry over.
  RecordingAudio audio_{clips_};
};

std::shared_ptr<const ClipLibrary> RecordingAudioTest::clips_;

TEST_F(RecordingAudioTest, LoopKeepsPlayingAndWraps) {
  const int s = audio_.createSource();
  ASSERT_TRUE(audio_.play(s, "music3", true, 0.5f));
  const double len = length("music3");
  // One second past the end of the loop has to land at position 1.0 of the next round.
  audio_.passTime(len + 1.0);
  const auto st = audio_.state(s);
  EXPECT_TRUE(st.playing);
  EXPECT_EQ(st.clip, "music3");
  EXPECT_TRUE(st.loop);
  EXPECT_NEAR(st.position, 1.0, 1e-6);
  EXPECT_FLOAT_EQ(st.volume, 0.5f);
}

TEST_F(RecordingAudioTest, SingleSoundEndsAfterItsLength) {
  const int s = audio_.createSource();
  ASSERT_TRUE(audio_.play(s, "explosion", false, 1.0f));
  // The two steps add up to 1.1 times the length: still playing at 0.9, finished after the second.
  // Once finished, the source no longer names a clip.
  audio_.passTime(length("explosion") * 0.9);
  EXPECT_TRUE(audio_.isPlaying(s));
  audio_.passTime(length("explosion") * 0.2);
  EXPECT_FALSE(audio_.isPlaying(s));
  EXPECT_EQ(audio_.state(s).clip, "");
}

TEST_F(RecordingAudioTest, PausedSoundsHoldTheirPlaceAndResumeFromIt) {
  const int music = audio_.createSource();
  const int fx = audio_.createSource();
  audio_.play(music, "music2", true, 1.0f);
  audio_.playOneShot(fx, "fireworks", 1.0f);
  audio_.passTime(0.5);

  audio_.setListenerPaused(true);
  EXPECT_TRUE(audio_.listenerPaused());
  audio_.passTime(10.0);  // a long pause: a one-shot of 2 s must not have finished meanwhile
  // A paused sound still counts as playing; the pause shows in the paused flag and in an audible
  // volume of 0.
  for (int s : {music, fx}) {
    const auto st = audio_.state(s);
    EXPECT_TRUE(st.playing) << s;
    EXPECT_TRUE(st.paused) << s;
    EXPECT_FLOAT_EQ(st.audibleVolume, 0.0f);
  }
  EXPECT_NEAR(audio_.state(music).position, 0.5, 1e-9);

  audio_.setListenerPaused(false);
  EXPECT_FALSE(audio_.state(music).paused);
  audio_.passTime(0.25);
  // 0.5 s before the pause plus 0.25 s after it; the 10 s in between do not count.
  EXPECT_NEAR(audio_.state(music).position, 0.75, 1e-9);
  EXPECT_EQ(audio_.state(fx).oneShots, std::vector<std::string>{"fireworks"});
  // The one-shot has already used 0.75 s, so passing its whole length again must take it past its
  // end.
  audio_.passTime(length("fireworks"));
  EXPECT_FALSE(audio_.isPlaying(fx));
}

TEST_F(RecordingAudioTest, SoundStartedWhilePausedWaitsForTheResume) {
  const int s = audio_.createSource();
  audio_.setListenerPaused(true);
  audio_.play(s, "coin", false, 1.0f);
  audio_.passTime(5.0);
  EXPECT_TRUE(audio_.state(s).paused);
  // Starting during a pause is accepted, but the position stays at 0 through the 5 s. The sound is
  // then still there to be heard after the resume.
  EXPECT_DOUBLE_EQ(audio_.state(s).position, 0.0);
  audio_.setListenerPaused(false);
  EXPECT_TRUE(audio_.isPlaying(s));
}

TEST_F(RecordingAudioTest, ListenerVolumeZeroMutesEverySource) {
  const int a = audio_.createSource();
  const int b = audio_.createSource();
  audio_.play(a, "engine", true, 0.8f);
  audio_.play(b, "music1", true, 0.5f);
  audio_.setListenerVolume(0.0f);
  EXPECT_FLOAT_EQ(audio_.listenerVolume(), 0.0f);
  // Audible volume is the play volume times the listener volume. Muting gives 0 without losing the
  // source's own value: raising the listener to 1 brings back 0.8, and at 0.5 the second source
  // gives 0.5 x 0.5 = 0.25.
  EXPECT_FLOAT_EQ(audio_.state(a).audibleVolume, 0.0f);
  EXPECT_FLOAT_EQ(audio_.state(b).audibleVolume, 0.0f);
  EXPECT_TRUE(audio_.isPlaying(a));  // muted, not stopped
  audio_.setListenerVolume(1.0f);
  EXPECT_FLOAT_EQ(audio_.state(a).audibleVolume, 0.8f);
  audio_.setListenerVolume(0.5f);
  EXPECT_FLOAT_EQ(audio_.state(b).audibleVolume, 0.25f);
}

TEST_F(RecordingAudioTest, OneShotsOverlapOnOneSource) {
  const int s = audio_.createSource();
  audio_.play(s, "engine", true, 1.0f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(audio_.playOneShot(s, "typing", 1.0f));
    // Small steps keep the one-shots overlapping: when the state is read they have run 0.015,
    // 0.010 and 0.005 s.
    audio_.passTime(0.005);
  }
  const auto st = audio_.state(s);
  EXPECT_EQ(st.oneShots.size(), 3u);
  EXPECT_EQ(st.clip, "engine");  // one-shots leave the main sound alone
  // Long enough to end the three one-shots, while the looping engine sound goes on.
  audio_.passTime(1.0);
  EXPECT_TRUE(audio_.state(s).oneShots.empty());
  EXPECT_TRUE(audio_.isPlaying(s));
}

TEST_F(RecordingAudioTest, StopEndsMainSoundAndOneShots) {
  const int s = audio_.createSource();
  audio_.play(s, "music1", true, 1.0f);
  audio_.playOneShot(s, "explosion", 1.0f);
  audio_.stop(s);
  EXPECT_FALSE(audio_.isPlaying(s));
  EXPECT_TRUE(audio_.state(s).oneShots.empty());
  // Stopping empties the source but keeps it; destroySource() is what removes it.
  EXPECT_TRUE(audio_.state(s).exists);
}

TEST_F(RecordingAudioTest, PlayRestartsFromTheBeginning) {
  const int s = audio_.createSource();
  audio_.play(s, "music1", true, 1.0f);
  audio_.passTime(3.0);
  audio_.play(s, "music1", true, 1.0f);
  EXPECT_DOUBLE_EQ(audio_.state(s).position, 0.0);
}

TEST_F(RecordingAudioTest, RefusesUnknownClipsAndSources) {
  const int s = audio_.createSource();
  EXPECT_FALSE(audio_.play(s, "honk", false, 1.0f));
  EXPECT_FALSE(audio_.playOneShot(s, "", 1.0f));
  EXPECT_FALSE(audio_.isPlaying(s));
  EXPECT_FALSE(audio_.play(999, "coin", false, 1.0f));
  ASSERT_FALSE(audio_.calls().empty());
  // A refused call is recorded too, with ok set to false and the clip name that was asked for.
  EXPECT_FALSE(audio_.calls().back().ok);
  EXPECT_EQ(audio_.calls().back().clip, "coin");
}

TEST_F(RecordingAudioTest, DestroyedSourceIsGoneAndIdsAreNotReused) {
  const int s = audio_.createSource();
  audio_.play(s, "music1", true, 1.0f);
  audio_.destroySource(s);
  EXPECT_FALSE(audio_.isPlaying(s));
  EXPECT_FALSE(audio_.state(s).exists);
  EXPECT_FALSE(audio_.play(s, "coin", false, 1.0f));
  EXPECT_NE(audio_.createSource(), s);
  // Only the replacement counts, as the destroyed source has left the total.
  EXPECT_EQ(audio_.sourceCount(), 1u);
}

// The same limits hold for source volume, engine rev and listener volume: below 0 gives 0, above 1
// gives 1, and NaN gives 0 instead of spreading into later products.
TEST_F(RecordingAudioTest, VolumesAndRevsAreHeldToRange) {
  const int s = audio_.createSource();
  const struct {
    float in, out;
  } cases[] = {
      {-0.5f, 0.0f}, {0.25f, 0.25f}, {3.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const auto& c : cases) {
    audio_.setSourceVolume(s, c.in);
    EXPECT_FLOAT_EQ(audio_.state(s).volume, c.out) << c.in;
    audio_.setEngineRev(s, c.in);
    EXPECT_FLOAT_EQ(audio_.state(s).rev, c.out) << c.in;
    audio_.setListenerVolume(c.in);
    EXPECT_FLOAT_EQ(audio_.listenerVolume(), c.out) << c.in;
  }
}

TEST_F(RecordingAudioTest, RecordsCallsInOrder) {
  const int s = audio_.createSource();
  audio_.play(s, "engine", true, 0.7f);
  audio_.setEngineRev(s, 0.4f);
  audio_.playOneShot(s, "coin", 0.9f);
  audio_.setListenerPaused(true);
  audio_.setListenerPaused(false);
  audio_.stop(s);
  const auto& c = audio_.calls();
  // createSource() is logged as well, so the six calls after it make 7 entries.
  ASSERT_EQ(c.size(), 7u);
  const char* what[] = {"create",         "play-loop",       "engine-rev", "one-shot",
                        "listener-pause", "listener-resume", "stop"};
  for (size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i].what, what[i]) << i;
  EXPECT_EQ(c[1].clip, "engine");
  // The value field depends on the call: the volume for a play, the rev for an engine-rev.
  EXPECT_FLOAT_EQ(c[1].value, 0.7f);
  EXPECT_FLOAT_EQ(c[2].value, 0.4f);
  EXPECT_EQ(c[3].clip, "coin");
  EXPECT_EQ(c[3].source, s);
  audio_.clearCalls();
  EXPECT_TRUE(audio_.calls().empty());
}

TEST_F(RecordingAudioTest, IsSilentAndListsEveryClip) {
  EXPECT_FALSE(audio_.audible());
  EXPECT_EQ(audio_.clipNames(), clips_->names());
}

}  // namespace
// A headless run records every frame's engine rev: the record must not grow with the run.
TEST_F(RecordingAudioTest, KeepsOnlyTheLatestCalls) {
  // 100002 calls are made in total, counting the create and the one-shot. The oldest are dropped
  // first, so the create entry is gone from the front and the one-shot is still at the back.
  const int s = audio_.createSource();
  for (int i = 0; i < 100000; ++i) audio_.setEngineRev(s, float(i % 100) / 100);
  audio_.playOneShot(s, "coin", 1.0f);
  EXPECT_EQ(audio_.calls().size(), RecordingAudio::kKeptCalls);
  EXPECT_EQ(audio_.calls().back().what, "one-shot");
  EXPECT_EQ(audio_.calls().front().what, "engine-rev");
}

}  // namespace ks
