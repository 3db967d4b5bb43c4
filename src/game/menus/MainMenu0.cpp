/*
 * Runs the title menu by switching a small set of panels and storing the player's choices.
 * Starting decides between the claim panel and the main panel, sets the music toggle from the
 * stored value and begins the button rotation. The other methods answer button presses, and most
 * of them show one panel while hiding another. The rotation keeps itself going by starting a new
 * run at the end of each step.
 */
#include "game/menus/MainMenu0.h"

#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "game/state/BuildSettings.h"
#include "game/state/Coins.h"
#include "game/state/StoreKeys.h"

namespace ks {

void MainMenu0::onStart() {
  // The rotation waits in game time, so a time scale left at 0 would hold it still.
  runtime().setTimeScale(1);
  ind = 0;
  PrefStore& prefs = runtime().prefs();
  if (keys::kOnce.read(prefs) == 1) {
    Go();
  } else {
    // The 500 is added here, not when the claim button is pressed, and kOnce is written straight
    // after so later starts go directly to the main panel.
    keys::kTotalScore.write(prefs, addCoins(keys::kTotalScore.read(prefs), 500));
    keys::kOnce.write(prefs, 1);
  }
  // The stored value is inverted: 0 means music is wanted, anything else means it is off.
  if (keys::kMusic.read(prefs) != 0) {
    off->setActive(false);
    on->setActive(true);
    musicCheck = false;
  } else {
    off->setActive(true);
    on->setActive(false);
    musicCheck = true;
  }
  startSequence("Ads");
}

Sequence MainMenu0::Ads() {
  co_await wait(2);
  for (auto& b : adButtons) b->setActive(false);
  // Steps to the next index and wraps at the end: from 0, three buttons appear in the order 1, 2,
  // 0. The cast to int matters for an empty list, where size minus one must be -1 rather than a
  // huge unsigned number; ind then stays 0 and nothing is shown.
  if (ind < int(adButtons.size()) - 1)
    ++ind;
  else
    ind = 0;
  if (!adButtons.empty()) adButtons[size_t(ind)]->setActive(true);
  // Each run makes a single step and then starts its successor.
  startSequence("Ads");
}

void MainMenu0::Go() {
  claimPanel->setActive(false);
  MainMenuPanel->setActive(true);
}

void MainMenu0::Play() { runtime().loadScene("ModeSelection"); }

void MainMenu0::Settings() {
  SettingsPanel->setActive(true);
  MainMenuPanel->setActive(false);
  ExitPanel->setActive(false);
}

void MainMenu0::SettingsBack() {
  SettingsPanel->setActive(false);
  MainMenuPanel->setActive(true);
}

// Choosing a layout also closes the settings, so no separate press of the back button is needed.
void MainMenu0::storeControl(const std::string& layout) {
  keys::kControl.write(runtime().prefs(), layout);
  SettingsPanel->setActive(false);
  MainMenuPanel->setActive(true);
}

void MainMenu0::Button() { storeControl("Button"); }
void MainMenu0::Tilt() { storeControl("Tilt"); }
// The stored text is "Steering", not the method's name; code reading kControl must compare with
// that.
void MainMenu0::Steer() { storeControl("Steering"); }

void MainMenu0::soundmusic() {
  // The visible face, not musicCheck, tells the current state: off showing means music is on, so
  // this press stops it and stores 1.
  if (off->activeInScene()) {
    keys::kMusic.write(runtime().prefs(), 1);
    music->setActive(false);
    off->setActive(false);
    on->setActive(true);
    musicCheck = false;
  } else {
    keys::kMusic.write(runtime().prefs(), 0);
    music->setActive(true);
    off->setActive(true);
    on->setActive(false);
    musicCheck = true;
  }
}

void MainMenu0::Exit() {
  ExitPanel->setActive(true);
  MainMenuPanel->setActive(false);
}

// Quits at once, since the exit panel has already asked.
void MainMenu0::Yes() { runtime().platform().quit(); }

void MainMenu0::No() {
  MainMenuPanel->setActive(true);
  ExitPanel->setActive(false);
}

void MainMenu0::RateUs() { runtime().platform().openLink(buildSettings(runtime()).ownStorePage()); }
void MainMenu0::PrivacyPolicy() {
  runtime().platform().openLink(buildSettings(runtime()).privacyPage1);
}
void MainMenu0::More() { runtime().platform().openLink(buildSettings(runtime()).publisherPage1); }

void MainMenu0::GameLink(const std::string& ad) {
  if (ad == "b")
    runtime().platform().openLink(buildSettings(runtime()).siblingGame[2]);
  else if (ad == "s")
    runtime().platform().openLink(buildSettings(runtime()).siblingGame[3]);
}

void MainMenu0::describe(ClassBuilder<MainMenu0>& c) {
  c.field("claimPanel", &MainMenu0::claimPanel)
      .field("MainMenuPanel", &MainMenu0::MainMenuPanel)
      .field("ExitPanel", &MainMenu0::ExitPanel)
      .field("SettingsPanel", &MainMenu0::SettingsPanel)
      .field("music", &MainMenu0::music)
      .field("on", &MainMenu0::on)
      .field("off", &MainMenu0::off)
      .field("adButtons", &MainMenu0::adButtons)
      .field("ind", &MainMenu0::ind);
  c.operation("Go", &MainMenu0::Go)
      .operation("Play", &MainMenu0::Play)
      .operation("Settings", &MainMenu0::Settings)
      .operation("SettingsBack", &MainMenu0::SettingsBack)
      .operation("Button", &MainMenu0::Button)
      .operation("Tilt", &MainMenu0::Tilt)
      .operation("Steer", &MainMenu0::Steer)
      .operation("soundmusic", &MainMenu0::soundmusic)
      .operation("Exit", &MainMenu0::Exit)
      .operation("Yes", &MainMenu0::Yes)
      .operation("No", &MainMenu0::No)
      .operation("RateUs", &MainMenu0::RateUs)
      .operation("PrivacyPolicy", &MainMenu0::PrivacyPolicy)
      .operation("More", &MainMenu0::More)
      .operation("GameLink", &MainMenu0::GameLink);
  c.sequence("Ads", &MainMenu0::Ads);
  c.global("musicCheck", &musicCheck);
}

}  // namespace ks
