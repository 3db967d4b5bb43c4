// The title menu: first-run bonus, panels, control choice, music toggle, cross-promotion rotation.
#include "FrontendFixture.h"

namespace ks::test {
namespace {

class Title : public Frontend {
 protected:
  MainMenu0& menu() { return script<MainMenu0>("/Title"); }
  void open() {
    enter("Title");
    frames(1);
  }
  // Returns the index of the one banner shown, -1 for none and -2 for several. 0 is a valid index
  // here, so it cannot stand for none: with AdC and AdMore active the value runs -1, 0, -2.
  int adShown() {
    const char* names[] = {"AdC", "AdD", "AdMore"};
    int s = -1;
    for (int i = 0; i < 3; ++i)
      if (active(std::string("/Title/MainPanel/AdRow/") + names[i])) s = s == -1 ? i : -2;
    return s;
  }
};

TEST_F(Title, FirstRunGrantsTheBonusOnceBehindTheClaimPanel) {
  prefs().setInt("TotalScore", 120);
  open();
  // The bonus of 500 is added at the start, 120 + 500 = 620, and not by pressing Claim, which just
  // swaps the panels. The "coins" key is a separate balance and stays at 0.
  EXPECT_EQ(prefs().getInt("TotalScore"), 620);
  EXPECT_EQ(prefs().getInt("Once"), 1);
  EXPECT_TRUE(active("/Title/ClaimPanel"));
  EXPECT_FALSE(active("/Title/MainPanel"));
  EXPECT_EQ(prefs().getInt("coins"), 0);
  EXPECT_TRUE(press("/Title/ClaimPanel/Dialog/Claim"));
  EXPECT_FALSE(active("/Title/ClaimPanel"));
  EXPECT_TRUE(active("/Title/MainPanel"));

  open();  // the next start
  EXPECT_EQ(prefs().getInt("TotalScore"), 620);
  EXPECT_FALSE(active("/Title/ClaimPanel"));
  EXPECT_TRUE(active("/Title/MainPanel"));
}

TEST_F(Title, MusicStateAtStartFollowsTheKey) {
  // Only 0 means music on; any other value, negative ones included, means off.
  struct Case {
    int music;
    bool on;
  } cases[] = {{0, true}, {1, false}, {5, false}, {-1, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.music);
    prefs().setInt("Music", c.music);
    open();
    EXPECT_EQ(MainMenu0::musicCheck, c.on);
    // The main panel may still be behind the claim panel: look at the faces' own flags.
    EXPECT_EQ(at("/Title/MainPanel/MusicToggle/Off").activeSelf(), c.on);
    EXPECT_EQ(at("/Title/MainPanel/MusicToggle/On").activeSelf(), !c.on);
    EXPECT_TRUE(active("/TitleMusic"));  // start never touches the player
  }
}

TEST_F(Title, MusicToggleFlipsKeyFacesAndPlayer) {
  // With Once already set the claim panel stays away, so the main panel and its toggle are active
  // from the start.
  prefs().setInt("Once", 1);
  open();
  menu().soundmusic();
  EXPECT_EQ(prefs().getInt("Music"), 1);
  EXPECT_FALSE(active("/TitleMusic"));
  EXPECT_FALSE(MainMenu0::musicCheck);
  EXPECT_TRUE(active("/Title/MainPanel/MusicToggle/On"));
  // The first flip calls the method, this one goes through the button, so its wiring is tested as
  // well.
  EXPECT_TRUE(press("/Title/MainPanel/MusicToggle"));
  EXPECT_EQ(prefs().getInt("Music"), 0);
  EXPECT_TRUE(active("/TitleMusic"));
  EXPECT_TRUE(MainMenu0::musicCheck);
  EXPECT_TRUE(active("/Title/MainPanel/MusicToggle/Off"));
}

TEST_F(Title, ControlButtonsStoreTheLayoutAndBackDoesNot) {
  struct Case {
    const char* button;
    const char* stored;
  } cases[] = {{"Button", "Button"}, {"Tilt", "Tilt"}, {"Steer", "Steering"}, {"Back", ""}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.button);
    // Cleared for each row; otherwise Back would find the "Steering" stored by the row before it
    // and its check for an empty value would fail.
    prefs().setString("Control", "");
    prefs().setInt("Once", 1);
    open();
    menu().Settings();
    EXPECT_TRUE(active("/Title/SettingsPanel"));
    EXPECT_FALSE(active("/Title/MainPanel"));
    EXPECT_TRUE(press(std::string("/Title/SettingsPanel/Dialog/") + c.button));
    EXPECT_EQ(prefs().getString("Control"), c.stored);
    EXPECT_FALSE(active("/Title/SettingsPanel"));
    EXPECT_TRUE(active("/Title/MainPanel"));
    EXPECT_EQ(prefs().getInt("control"), 0);  // a different key
  }
}

TEST_F(Title, ExitQuestion) {
  prefs().setInt("Once", 1);
  open();
  menu().Exit();
  EXPECT_TRUE(active("/Title/ExitPanel"));
  EXPECT_FALSE(active("/Title/MainPanel"));
  menu().No();
  EXPECT_FALSE(active("/Title/ExitPanel"));
  // No() has closed the panel, so it is opened again before Yes(), which leaves a quit request on
  // the platform for the test to read.
  menu().Exit();
  menu().Yes();
  EXPECT_TRUE(rt().platform().quitRequested());
}

TEST_F(Title, CrossPromotionRotatesEveryTwoSeconds) {
  prefs().setInt("Once", 1);
  open();
  EXPECT_EQ(adShown(), 0);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    gameSeconds(2);
    seen.push_back(adShown());
  }
  // One step every two seconds from banner 0, wrapping after the third; ind holds the index of the
  // banner shown.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(menu().ind, 1);
}

TEST_F(Title, LinksAndPlay) {
  prefs().setInt("Once", 1);
  open();
  menu().RateUs();
  menu().PrivacyPolicy();
  menu().More();
  // Codes are matched by case: "b" and "s" open a sibling game, "B" and "x" open nothing, so seven
  // calls leave five links.
  menu().GameLink("b");
  menu().GameLink("s");
  menu().GameLink("B");
  menu().GameLink("x");
  const auto& s = buildSettings(rt());
  EXPECT_EQ(rt().platform().openedLinks(),
            (std::vector<std::string>{s.ownStorePage(), s.privacyPage1, s.publisherPage1,
                                      s.siblingGame[2], s.siblingGame[3]}));
  menu().Play();
  frames(1);
  EXPECT_EQ(rt().sceneName(), "ModeSelection");
}

}  // namespace
}  // namespace ks::test
