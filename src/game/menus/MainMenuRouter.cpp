// The main menu's command router: every button of the menu sends one fixed command text.
#include <cctype>
#include <functional>
#include <unordered_map>

#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "game/ads/ADManager.h"
#include "game/menus/MainMenu.h"
#include "game/state/BuildSettings.h"
#include "game/state/StoreKeys.h"
#include "vehicle/ControlLayout.h"

namespace ks {

namespace {

// Trims both ends and lower-cases, so " Level7 " becomes "level7"; a text of spaces alone becomes
// empty. The casts to unsigned char are needed because isspace and tolower are undefined for
// negative char values.
std::string normalised(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  std::string out = s.substr(b, e - b);
  for (char& ch : out) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

/// 1..20 for the texts "level1" .. "level20" exactly, else 0.
int missionLevelOf(const std::string& cmd) {
  // Comparing whole texts rejects near misses: "level07" and "level21" both give 0.
  for (int n = 1; n <= 20; ++n)
    if (cmd == "level" + std::to_string(n)) return n;
  return 0;
}

ADManager* ads(MainMenu& m) { return ADManager::Instance(m.runtime()); }

}  // namespace

// The click sounds before the lookup, so an unknown command is heard but otherwise ignored, as the
// result of runCommand is dropped.
void MainMenu::MenuSelection(const std::string& str) {
  std::string cmd = normalised(str);
  click();
  runCommand(cmd);
}

void MainMenu::hideCars() {
  car1->setActive(false);
  car2->setActive(false);
  car3->setActive(false);
  car4->setActive(false);
}

// Returns the showroom to car 1 whatever was shown before. SelectCar also stores the number, so a
// stored choice of car 3 becomes 1 here.
void MainMenu::refreshShowroom() {
  carNumber = 1;
  SelectCar();
}

bool MainMenu::runCommand(const std::string& cmd) {
  using Steps = std::function<void(MainMenu&)>;
  // Built on the first call and shared by every menu object, which is why each step receives the
  // menu as a parameter instead of capturing this.
  static const std::unordered_map<std::string, Steps> table = {
      {"play",
       [](MainMenu& m) {
         m.hide(1);
         m.show(6);
         m.refreshShowroom();
       }},
      {"select",
       [](MainMenu& m) {
         // The car models are switched separately from panel 6, so leaving the showroom has to
         // hide both.
         m.hideCars();
         m.hide(6);
         m.show(7);
       }},
      {"backfromcar",
       [](MainMenu& m) {
         m.hideCars();
         m.hide(6);
         m.show(1);
       }},
      {"backfrommode",
       [](MainMenu& m) {
         m.show(6);
         m.hide(1);
         m.hide(7);
         m.refreshShowroom();
       }},
      {"mode1",
       [](MainMenu& m) {
         // Panel 9 is the one load_Loading2 closes, so its levels go through Levels2.
         m.hide(7);
         m.show(9);
       }},
      {"mode2",
       [](MainMenu& m) {
         // Panel 8 leads to Levels3, although the command says mode2; the mission levels sit
         // behind mode3 on panel 2.
         m.hide(7);
         m.show(8);
         m.mode2Anim->setEnabled(true);
         m.callLater("AnimOff", 2);
       }},
      {"mode3",
       [](MainMenu& m) {
         m.hide(7);
         m.show(2);
         m.mode3Anim->setEnabled(true);
         m.callLater("AnimOff", 2);
       }},
      {"backfromlevel",
       [](MainMenu& m) {
         // One back command serves all three level panels, so it hides each of them without asking
         // which was open.
         m.show(7);
         m.hide(2);
         m.hide(8);
         m.hide(9);
         m.refreshShowroom();
       }},
      {"free",
       [](MainMenu& m) {
         // Leaves levelNo as it was, so the mission loads with the level chosen last.
         m.hide(3);
         m.load_Loading();
       }},
      {"challenging",
       [](MainMenu& m) {
         m.hide(3);
         m.show(2);
       }},
      {"checkpoint",
       [](MainMenu& m) {
         m.show(3);
         m.hide(5);
       }},
      {"missions", [](MainMenu& m) { m.show(5); }},
      {"agree",
       [](MainMenu& m) {
         // Storing 1 makes later starts skip the consent panel; the remaining steps match what
         // onStart does for a player who has already agreed.
         keys::kPrivacy.write(m.runtime().prefs(), 1);
         m.show(1);
         m.hide(5);
         m.mainClip->setActive(true);
         if (ADManager* a = ads(m)) a->ShowBannerTopRight();
       }},
      {"setting",
       [](MainMenu& m) {
         m.show(4);
         m.hide(1);
       }},
      {"cont",
       [](MainMenu& m) {
         m.hide(4);
         m.show(1);
       }},
      {"tilt",
       [](MainMenu& m) {
         m.hide(4);
         m.show(1);
       }},
      {"steer",
       [](MainMenu& m) {
         m.hide(6);
         m.show(1);
         controlLayout() = ControlLayout::Wheel;
       }},
      {"touch",
       [](MainMenu& m) {
         m.hide(6);
         m.show(1);
         controlLayout() = ControlLayout::Buttons;
       }},
      {"soundon",
       [](MainMenu& m) {
         // The command names the button pressed, not the result: SoundOn is visible while sound
         // plays, so pressing it mutes.
         m.runtime().listener().volume = 0;
         soundNo = 0;
         m.SoundOn->setActive(false);
         m.SoundOff->setActive(true);
         m.SoundOnImg->setActive(true);
         m.SoundOffImage->setActive(false);
       }},
      {"soundoff",
       [](MainMenu& m) {
         m.runtime().listener().volume = 1;
         soundNo = 1;
         m.SoundOn->setActive(true);
         m.SoundOff->setActive(false);
         m.SoundOnImg->setActive(false);
         m.SoundOffImage->setActive(true);
       }},
      {"exit",
       [](MainMenu& m) {
         // Does nothing unless panel 1 is visible, so a repeated command cannot ask for the exit
         // ads again.
         if (!m.screen(1).activeInScene()) return;
         m.click();
         m.show(3);
         m.hide(1);
         if (ADManager* a = ads(m)) a->Exit();
         // This banner stays up with the quit question until "no" hides it.
         if (ADManager* a = ads(m)) a->ShowBannerTopLeft();
       }},
      {"yes", [](MainMenu& m) { m.runtime().platform().quit(); }},
      {"no",
       [](MainMenu& m) {
         m.hide(3);
         m.show(1);
         if (ADManager* a = ads(m)) a->HideBannerTopLeft();
       }},
      {"rateus",
       [](MainMenu& m) {
         m.runtime().platform().openLink(buildSettings(m.runtime()).ownStorePage());
       }},
      {"more",
       [](MainMenu& m) {
         m.runtime().platform().openLink(buildSettings(m.runtime()).publisherPage2);
       }},
      {"policy",
       [](MainMenu& m) {
         m.runtime().platform().openLink(buildSettings(m.runtime()).privacyPage2);
       }},
  };
  // Fixed commands are tried first; level texts are not in the table and fall through to the test
  // below.
  if (auto it = table.find(cmd); it != table.end()) {
    it->second(*this);
    return true;
  }
  // Zero means no level, so it fails the test. For "level7", levelNo becomes 7 before load_Loading
  // swaps panel 2 for panel 11.
  if (int n = missionLevelOf(cmd)) {
    levelNo = n;
    load_Loading();
    return true;
  }
  return false;
}

}  // namespace ks
