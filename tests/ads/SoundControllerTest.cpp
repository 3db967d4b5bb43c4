// SoundController on pause panels: showing the panel holds every playing sound, hiding it lets
// them go on.
#include "AdsFixture.h"
#include "audio/AudioSystem.h"
#include "audio/RecordingAudio.h"
#include "game/ads/SoundController.h"

namespace ks::test {
namespace {

// Shows and hides panels that hold a SoundController and follows the effect from the listener's
// paused flag down to the recorded state of the audio backend. The flag changes as soon as the
// panel or script is switched, while the sources are checked after a frame. SetUp installs the
// audio before it enters the Sounds scene, so the recording backend is in place when the scene's
// sounds start.
class SoundControllerTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    start();
    audio = installAudio(*rt, true);
    rec = dynamic_cast<RecordingAudio*>(&audio->backend());
    ASSERT_NE(rec, nullptr);
    enterFile("Sounds");
    frames(2);
  }
  void TearDown() override {
    // Released before the base TearDown, because it was installed on the runtime that comes from
    // the base fixture.
    audio.reset();
    AdsTest::TearDown();
  }
  // Goes from path to AudioSource to the backend's own source; nothing is checked on the way, so
  // the path must name an object with an AudioSource.
  RecordingAudio::SourceState state(const std::string& path) {
    return rec->state(audio->backendSource(*rt->findPath(path)->get<AudioSource>()));
  }
  void expectAll(bool paused) {
    for (const char* p : {"/Music", "/Car"}) {
      SCOPED_TRACE(p);
      auto s = state(p);
      // A paused source still counts as playing, so a sound that was stopped instead of held fails
      // here.
      EXPECT_TRUE(s.playing);
      EXPECT_EQ(s.paused, paused);
    }
  }
  std::unique_ptr<AudioSystem> audio;
  RecordingAudio* rec = nullptr;
};

TEST_F(SoundControllerTest, ShowingThePanelPausesEverySoundAndHidingItResumesThem) {
  expectAll(false);
  double musicAt = state("/Music").position;
  // Proves that the music was moving before the pause; otherwise the equal positions below would
  // show nothing.
  EXPECT_GT(musicAt, 0.0);
  rt->findPath("/Canvas/PausePanel")->setActive(true);
  EXPECT_TRUE(rt->listener().paused);
  frames(1);
  expectAll(true);
  double heldAt = state("/Music").position;
  frames(30);
  EXPECT_DOUBLE_EQ(state("/Music").position, heldAt) << "stopped where it was";
  rt->findPath("/Canvas/PausePanel")->setActive(false);
  EXPECT_FALSE(rt->listener().paused);
  frames(1);
  expectAll(false);
  frames(30);
  EXPECT_GT(state("/Music").position, heldAt) << "goes on from there";
}

TEST_F(SoundControllerTest, HidingAPanelAlwaysUnpausesWhateverThePauseWasBefore) {
  rt->listener().paused = true;  // paused by something else
  rt->findPath("/Canvas/FailPanel")->setActive(true);
  // Hiding writes false and does not restore the value from before, so the pause set by hand above
  // is lost too.
  rt->findPath("/Canvas/FailPanel")->setActive(false);
  EXPECT_FALSE(rt->listener().paused);
  frames(1);
  expectAll(false);
}

TEST_F(SoundControllerTest, DisablingTheScriptOnAShownPanelLiftsThePause) {
  Entity* panel = rt->findPath("/Canvas/PausePanel");
  panel->setActive(true);
  ASSERT_TRUE(rt->listener().paused);
  // The panel itself stays active, so the pause is tied to the script being enabled and not just
  // to the panel's visibility.
  panel->get<SoundController>()->setEnabled(false);
  EXPECT_FALSE(rt->listener().paused);
}

TEST_F(SoundControllerTest, LeavingTheSceneWithThePanelShownLiftsThePause) {
  rt->findPath("/Canvas/PausePanel")->setActive(true);
  ASSERT_TRUE(rt->listener().paused);
  enter("AdLevel");
  // The listener belongs to the runtime and outlives the scene, so a flag left set would hold the
  // next scene's sounds.
  EXPECT_FALSE(rt->listener().paused);
}

}  // namespace
}  // namespace ks::test
