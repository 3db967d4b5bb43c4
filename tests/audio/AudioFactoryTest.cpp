/*
 * Checks which backend makeAudio picks and what it logs, steered by the SDL_AUDIODRIVER variable:
 * the dummy driver plays the part of a device, an unknown driver name that of having none. A
 * fixture test sets the variable before calling make, which gathers the log in lines_. One clip
 * library serves the whole suite.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "audio/AudioFactory.h"

namespace ks {
namespace {

class AudioFactoryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { clips_ = std::make_shared<const ClipLibrary>(); }
  static void TearDownTestSuite() { clips_.reset(); }
  // Runs after a failed or skipped test too, so no driver name leaks into the next one.
  void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

  std::unique_ptr<AudioBackend> make(bool headless) {
    // The callback holds this, so a backend must not outlive its test's fixture.
    return makeAudio(
        headless, [this](std::string_view line) { lines_.emplace_back(line); }, clips_);
  }

  static std::shared_ptr<const ClipLibrary> clips_;
  std::vector<std::string> lines_;
};

std::shared_ptr<const ClipLibrary> AudioFactoryTest::clips_;

TEST_F(AudioFactoryTest, HeadlessIsSilentAndSaysSoOnce) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // even with a device available
  auto audio = make(true);
  ASSERT_NE(audio, nullptr);
  EXPECT_FALSE(audio->audible());
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find("sound: off"), std::string::npos) << lines_[0];
  EXPECT_NE(lines_[0].find("headless"), std::string::npos) << lines_[0];
}

TEST_F(AudioFactoryTest, NoDeviceRunsSilentAndSaysWhyOnce) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto audio = make(false);
  ASSERT_NE(audio, nullptr);
  EXPECT_FALSE(audio->audible());
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find("sound: off"), std::string::npos) << lines_[0];
  // The bare form is 13 characters, so a longer line has something beyond the empty parentheses.
  EXPECT_GT(lines_[0].size(), std::string("sound: off ()").size()) << "no reason given";
  // Silent, but the game's calls still work.
  const int s = audio->createSource();
  EXPECT_TRUE(audio->play(s, "music1", true, 1.0f));
  EXPECT_TRUE(audio->isPlaying(s));
}

TEST_F(AudioFactoryTest, WithADeviceIsAudibleAndQuiet) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto audio = make(false);
  ASSERT_NE(audio, nullptr);
  if (!audio->audible()) GTEST_SKIP() << "dummy audio driver unavailable: " << lines_.at(0);
  EXPECT_TRUE(lines_.empty());
}

TEST_F(AudioFactoryTest, MakesItsOwnClipsWhenNoneAreGiven) {
  auto audio = makeAudio(true, nullptr);
  ASSERT_NE(audio, nullptr);
  EXPECT_FALSE(audio->clipNames().empty());
}

}  // namespace
}  // namespace ks
