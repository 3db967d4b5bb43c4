#pragma once
// The title menu: first-run bonus behind a claim panel, main panel, settings (control layout),
// music toggle, rotating cross-promotion buttons, links, quit question, and the way on to the
// mode choice scene.
#include <string>
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class MainMenu0 : public Script {
 public:
  static inline bool musicCheck = false;  ///< background music wanted

  Ref<Entity> claimPanel;              ///< first-run bonus panel; its button runs Go
  Ref<Entity> MainMenuPanel;           ///< the title's main panel
  Ref<Entity> ExitPanel;               ///< quit question (Yes, No)
  Ref<Entity> SettingsPanel;           ///< control choice buttons and a back button
  Ref<Entity> music;                   ///< the title music player
  Ref<Entity> on;                      ///< music toggle face shown while music is off
  Ref<Entity> off;                     ///< music toggle face shown while music is on
  std::vector<Ref<Entity>> adButtons;  ///< cross-promotion buttons, shown one at a time
  int ind = 0;                         ///< index in adButtons of the button last shown

  void onStart() override;

  void Go();
  void Play();
  void Settings();
  void SettingsBack();
  void Button();
  void Tilt();
  void Steer();
  void soundmusic();
  void Exit();
  void Yes();
  void No();
  void RateUs();
  void PrivacyPolicy();
  void More();
  /// "b" and "s" open the store pages of sibling games C and D; anything else does nothing.
  void GameLink(const std::string& ad);
  /// The cross-promotion rotation: every 2 s of game time the next button.
  Sequence Ads();

  static void describe(ClassBuilder<MainMenu0>& c);

 private:
  void storeControl(const std::string& layout);
};

}  // namespace ks
