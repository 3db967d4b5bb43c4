// The main menu's scene start, command router, back key and sound buttons on the real scene.
#include "FrontendFixture.h"
#include "ads/sdk/MobileAds.h"
#include "game/ads/ADManager.h"
#include "game/selection/Loading.h"

namespace ks::test {
namespace {

using Screens = std::vector<int>;

// Sends commands to the real main menu and checks which of its screens are shown, how many clicks
// were asked for, and the effects on stored keys, sound, ads and platform. A screen is a child of
// the menu object and is known by its index, so the numbers in the expected lists depend on the
// child order that the first test fixes. Most tests begin with openHome, which reloads the scene
// and clears the click requests. Class-level fields and the store outlast such a reload within a
// test.
class Router : public MainMenuTest {
 protected:
  /// The main menu with consent given, on its home panel.
  void openHome() {
    // Without this key the menu opens on the consent panel (screen 5) and not on home.
    prefs().setInt("privacy", 1);
    enter("MainMenu");
    frames(1);
    ASSERT_EQ(shownScreens(), Screens({1}));
    clicks();
  }
};

TEST_F(Router, ScreensAreTheMenuObjectsChildrenByIndex) {
  enter("MainMenu");
  Entity& m = at("/MainMenu");
  ASSERT_EQ(m.childCount(), 12u);
  // If a child is inserted or moved in the scene, this fails first; the index lists in the other
  // tests would then point at the wrong screens.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(m.child(size_t(i)).name(), kScreens[i]) << "child " << i;
}

TEST_F(Router, FreshInstallOpensTheConsentPanel) {
  // Scale and pointer are put in the opposite state first, so the checks below prove that the
  // menu's start sets them.
  rt().setTimeScale(0.01);
  rt().platform().setPointerVisible(false);
  rt().platform().setPointerLocked(true);
  enter("MainMenu");
  frames(1);
  EXPECT_EQ(shownScreens(), Screens({5}));
  EXPECT_EQ(MainMenu::carNumber, 1);
  EXPECT_FALSE(active("/MainMenu/ShowroomPanel/Left"));
  EXPECT_FALSE(active("/MenuMusic"));
  EXPECT_DOUBLE_EQ(rt().timeScale(), 1);
  EXPECT_TRUE(rt().platform().pointerVisible());
  EXPECT_FALSE(rt().platform().pointerLocked());
  EXPECT_EQ(clicks(), 0);
}

TEST_F(Router, ConsentGivenOpensHomeAndTheMenuMusic) {
  openHome();
  EXPECT_TRUE(active("/MenuMusic"));
  EXPECT_FALSE(active("/MainMenu/ConsentPanel"));
}

TEST_F(Router, ReturnFromALevelOpensTheModePanelWithOneClick) {
  prefs().setInt("privacy", 1);
  GamePlay1::GoToMode = true;
  enter("MainMenu");
  frames(1);
  // The flag works once: the menu clears it on start, so a later visit opens normally. The mode
  // panel is added while home stays shown beneath it.
  EXPECT_FALSE(GamePlay1::GoToMode);
  EXPECT_EQ(shownScreens(), Screens({1, 7}));
  EXPECT_EQ(clicks(), 1);
}

TEST_F(Router, CommandsAreTrimmedAndLowerCased) {
  for (const char* variant : {"play", " play", "PLAY  ", "\tPlay\n", "pLaY"}) {
    SCOPED_TRACE(variant);
    openHome();
    command(variant);
    EXPECT_EQ(shownScreens(), Screens({6}));
    EXPECT_EQ(clicks(), 1);
  }
}

TEST_F(Router, UnknownCommandsOnlyClick) {
  openHome();
  // Level numbers run from 1 to 20 without a leading zero, and only outer blanks are trimmed, so
  // "pl ay" matches nothing. An unknown command still clicks.
  for (const char* cmd : {"plya", "", "level0", "level21", "level01", "pl ay", "exit now"}) {
    SCOPED_TRACE(cmd);
    command(cmd);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(shownScreens(), Screens({1}));
    EXPECT_EQ(MainMenu::levelNo, 0);
  }
}

struct Row {
  const char* cmd;
  // Many commands are sent here outside their usual path. "select" normally leaves the showroom
  // and hides it; sent from home it hides nothing visible, so home stays and the result is {1, 7},
  // not {7}.
  Screens after;  // screens shown after the command, sent from the home panel
};

TEST_F(Router, EachCommandFromTheHomePanel) {
  const Row rows[] = {
      {"play", {6}},
      {"select", {1, 7}},
      {"backfromcar", {1}},
      {"backfrommode", {6}},
      {"mode1", {1, 9}},
      {"mode2", {1, 8}},
      {"mode3", {1, 2}},
      {"backfromlevel", {1, 7}},
      {"free", {1, 11}},
      {"challenging", {1, 2}},
      {"checkpoint", {1, 3}},
      {"missions", {1, 5}},
      {"agree", {1}},
      {"setting", {4}},
      {"cont", {1}},
      {"tilt", {1}},
      {"steer", {1}},
      {"touch", {1}},
      {"soundon", {1}},
      {"soundoff", {1}},
      {"exit", {3}},
      {"yes", {1}},
      {"no", {1}},
      {"rateus", {1}},
      {"more", {1}},
      {"policy", {1}},
      {"level1", {1, 11}},
      {"level20", {1, 11}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.cmd);
    // The menu is loaded anew for each row, so screens opened by one command can't show up in the
    // next result.
    openHome();
    command(r.cmd);
    EXPECT_EQ(shownScreens(), r.after);
  }
}

TEST_F(Router, ScreenChainsOfTheForwardAndBackPaths) {
  openHome();
  command("setting");
  command("cont");
  EXPECT_EQ(shownScreens(), Screens({1}));
  command("play");
  command("select");
  // Reached through the showroom, the mode panel stands alone, unlike the {1, 7} that "select"
  // gives straight from home.
  EXPECT_EQ(shownScreens(), Screens({7}));
  command("mode1");
  EXPECT_EQ(shownScreens(), Screens({9}));
  command("backfromlevel");
  EXPECT_EQ(shownScreens(), Screens({7}));
  command("backfrommode");
  EXPECT_EQ(shownScreens(), Screens({6}));
  command("backfromcar");
  EXPECT_EQ(shownScreens(), Screens({1}));
}

TEST_F(Router, LevelCommandsSetTheMissionLevel) {
  openHome();
  command("mode3");
  command("level7");
  EXPECT_EQ(MainMenu::levelNo, 7);
  // The level command closes the mission panel (2) and opens loading panel B (11).
  EXPECT_EQ(shownScreens(), Screens({1, 11}));
  command("free");  // keeps the level
  EXPECT_EQ(MainMenu::levelNo, 7);
}

TEST_F(Router, LoadingPanelBIsPointedAtTheSceneOfItsLevelKind) {
  openHome();
  Loading& b = script<Loading>("/MainMenu/LoadingPanelB");
  menu().Levels3(5);
  EXPECT_EQ(MainMenu::levelNo3, 5);
  // Mode 3 levels and missions share panel B, so its scene name has to be set again with every
  // choice; a value left from the last one would load the wrong kind of level. Panel A serves the
  // mode 1 levels.
  EXPECT_EQ(b.SceneName, "ParkingMode3");
  command("level4");
  EXPECT_EQ(b.SceneName, "Missions");
  menu().Levels2(3);
  EXPECT_EQ(MainMenu::levelNo2, 3);
  EXPECT_EQ(script<Loading>("/MainMenu/LoadingPanelA").SceneName, "ParkingMode1");
}

TEST_F(Router, LevelButtonsHandTheirNumberToTheLevel) {
  openHome();
  // The panel must be open first, because a button that is not live refuses the press.
  command("mode1");
  EXPECT_TRUE(press("/MainMenu/ParkingPanelA/Grid/Level1"));
  EXPECT_EQ(MainMenu::levelNo2, 1);
  EXPECT_EQ(shownScreens(), Screens({1, 10}));
}

TEST_F(Router, ExitIsGuardedByTheHomePanel) {
  enter("Splash");  // the ad manager lives here
  frames(1);
  ADManager* ads = ADManager::Instance(rt());
  ASSERT_NE(ads, nullptr);
  openHome();
  // The ad manager stays reachable after the splash scene is left. Its call count is taken here to
  // show that a refused exit makes no ad call.
  const int before = int(ads->ads()->calls().size());
  command("play");
  clicks();
  command("exit");
  // Away from home the command only clicks. From home it clicks twice, opens the exit panel and
  // shows the top-left banner, which "no" hides again.
  EXPECT_EQ(clicks(), 1);
  EXPECT_EQ(shownScreens(), Screens({6}));
  EXPECT_EQ(int(ads->ads()->calls().size()), before);

  command("backfromcar");
  clicks();
  command("exit");
  EXPECT_EQ(clicks(), 2);
  EXPECT_EQ(shownScreens(), Screens({3}));
  EXPECT_TRUE(ads->ads()->banner(ads->bannerViewTopLeft)->visible);
  command("no");
  EXPECT_FALSE(ads->ads()->banner(ads->bannerViewTopLeft)->visible);
  EXPECT_EQ(shownScreens(), Screens({1}));
}

TEST_F(Router, ConsentShowsTheTopRightBanner) {
  enter("Splash");
  frames(1);
  ADManager* ads = ADManager::Instance(rt());
  ASSERT_NE(ads, nullptr);
  enter("MainMenu");
  frames(1);
  EXPECT_FALSE(ads->ads()->banner(ads->bannerViewTopRight)->visible);
  // Agreeing both stores the consent and shows the banner, which was still hidden when the menu
  // opened.
  command("agree");
  EXPECT_EQ(prefs().getInt("privacy"), 1);
  EXPECT_TRUE(ads->ads()->banner(ads->bannerViewTopRight)->visible);
}

TEST_F(Router, BackKeyOpensTheExitPanelOnce) {
  openHome();
  rt().platform().setBackKeyHeld(true);
  frames(1);
  EXPECT_EQ(shownScreens(), Screens({3}));
  EXPECT_EQ(clicks(), 1);
  // clicks() emptied the requests above, so a repeat during these frames would be counted.
  frames(3);  // still held: the home panel is hidden now
  EXPECT_EQ(clicks(), 0);
  EXPECT_EQ(shownScreens(), Screens({3}));
  rt().platform().setBackKeyHeld(false);
}

TEST_F(Router, BackKeyIsIgnoredAwayFromHome) {
  openHome();
  command("play");
  clicks();
  rt().platform().setBackKeyHeld(true);
  frames(2);
  EXPECT_EQ(clicks(), 0);
  EXPECT_EQ(shownScreens(), Screens({6}));
}

TEST_F(Router, SoundButtonsFollowTheListener) {
  openHome();
  EXPECT_EQ(MainMenu::soundNo, 1);
  EXPECT_TRUE(active("/Hud/SoundOn"));
  EXPECT_FALSE(active("/Hud/SoundOff"));
  // The command is named after the state it leaves: "soundon" mutes the listener and sets soundNo
  // to 0, and "soundoff" brings the volume back to 1.
  command("soundon");
  EXPECT_FLOAT_EQ(rt().listener().volume, 0);
  EXPECT_EQ(MainMenu::soundNo, 0);
  EXPECT_FALSE(active("/Hud/SoundOn"));
  EXPECT_TRUE(active("/Hud/SoundOff"));
  EXPECT_TRUE(active("/Hud/SoundOnImg"));
  EXPECT_FALSE(active("/Hud/SoundOffImage"));
  command("soundoff");
  EXPECT_FLOAT_EQ(rt().listener().volume, 1);
  EXPECT_EQ(MainMenu::soundNo, 1);
  EXPECT_TRUE(active("/Hud/SoundOn"));
  EXPECT_TRUE(active("/Hud/SoundOffImage"));
  EXPECT_EQ(prefs().getInt("sound"), 0);  // neither command writes a key
}

TEST_F(Router, StoredSoundKeySetsTheListenerAtStart) {
  struct Case {
    int key;
    float volumeBefore, volumeAfter;
    int soundNo;
  } cases[] = {{1, 1, 0, 0}, {2, 0, 1, 1}, {0, 1, 1, 1}, {7, 0, 0, 0}};
  // Key 1 forces the volume to 0 and key 2 to 1, while other keys keep the volume as it was.
  // soundNo then follows the volume, so key 7 with volume 0 gives 0.
  for (auto& c : cases) {
    SCOPED_TRACE(c.key);
    // 9 is a value the menu doesn't set, so it shows whether soundNo was written at all.
    MainMenu::soundNo = 9;
    prefs().setInt("sound", c.key);
    rt().listener().volume = c.volumeBefore;
    enter("MainMenu");
    frames(1);
    EXPECT_FLOAT_EQ(rt().listener().volume, c.volumeAfter);
    EXPECT_EQ(MainMenu::soundNo, c.soundNo);
  }
  // A volume that is neither 0 nor 1 changes nothing.
  MainMenu::soundNo = 9;
  prefs().setInt("sound", 0);
  rt().listener().volume = 0.5f;
  enter("MainMenu");
  frames(1);
  EXPECT_EQ(MainMenu::soundNo, 9);
}

TEST_F(Router, ControlLayoutCommands) {
  openHome();
  command("steer");
  EXPECT_EQ(controlLayout(), ControlLayout::Wheel);
  command("tilt");
  // "tilt" leaves the layout alone: the wheel seen here is still the one chosen by "steer".
  EXPECT_EQ(controlLayout(), ControlLayout::Wheel);
  command("touch");
  EXPECT_EQ(controlLayout(), ControlLayout::Buttons);
}

TEST_F(Router, IntroAnimationsStopTwoSecondsAfterTheLastPanelOpened) {
  openHome();
  Animator& b = *at("/MainMenu/ParkingPanelB/Grid").get<Animator>();
  Animator& missions = *at("/MainMenu/MissionPanel/Grid").get<Animator>();
  EXPECT_FALSE(b.enabled());
  command("mode2");
  EXPECT_TRUE(b.enabled());
  gameSeconds(1);
  command("mode3");
  EXPECT_TRUE(missions.enabled());
  // This is 2.05 s after "mode2" but only 1.05 s after "mode3". The earlier timer is not
  // cancelled, so it cuts the mission animation short.
  gameSeconds(1.05);  // the call scheduled by "mode2" stops both
  EXPECT_FALSE(b.enabled());
  EXPECT_FALSE(missions.enabled());
}

TEST_F(Router, LinksOpenTheBuildSettingsPages) {
  openHome();
  command("rateus");
  command("more");
  command("policy");
  // Unlike menu commands, these names are neither trimmed nor lower-cased, so the two variants
  // below open no page and are absent from the expected list.
  menu().ButtonFunction("ADiconA");
  menu().ButtonFunction("ADiconB");
  menu().ButtonFunction("adicona");  // exact comparison: nothing
  menu().ButtonFunction(" ADiconA");
  const auto& s = buildSettings(rt());
  EXPECT_EQ(rt().platform().openedLinks(),
            (std::vector<std::string>{s.ownStorePage(), s.publisherPage2, s.privacyPage2,
                                      s.siblingGame[4], s.siblingGame[5]}));
}

TEST_F(Router, YesQuits) {
  openHome();
  command("exit");
  EXPECT_FALSE(rt().platform().quitRequested());
  command("yes");
  EXPECT_TRUE(rt().platform().quitRequested());
}

TEST_F(Router, CoinTextFollowsTheStoreEveryFrame) {
  openHome();
  frames(1);
  EXPECT_EQ(text("/Hud/CoinBadge/Coins"), "0");
  prefs().setInt("coins", 2750);
  // The badge is refreshed inside a frame, so the new amount can be read only after one has run.
  frames(1);
  EXPECT_EQ(text("/Hud/CoinBadge/Coins"), "2750");
}

}  // namespace
}  // namespace ks::test
