#pragma once
// Controller of the mission level scene: sets the scene up (tutorial overlay, sky and ambient
// sound, volume, control buttons, level label), shows the outcome panels with the coin award
// and the unlock key, and serves the buttons of the level's panels. The car's own script and
// the level time decide when a level is won or lost.
#include <string>
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class Button;
class DriveControls;
class Text;

class GamePlay : public Script {
 public:
  static inline Ref<GamePlay> Instance;  ///< the mission controller of the current scene
  static inline bool isCheck = false;    ///< restore the car at the saved pose after the reload

  static constexpr int kLevels = 20;         ///< mission levels in the scene
  static constexpr int kContinuePrice = 20;  ///< coins a continue from a gate costs

  // Wired in the scene unless noted.
  Ref<Entity> pausePanel;
  Ref<Entity> levelFailPanel;
  Ref<Entity> levelCompletePanel;
  Ref<Entity> loading;     ///< loading overlay
  Ref<Entity> SteerBtn;    ///< switches to the wheel layout; shown while the touch layout is used
  Ref<Entity> TouchBtn;    ///< switches to the touch layout; shown while the wheel layout is used
  Ref<Entity> myMsg;       ///< the balance is too low for a continue
  Ref<Text> lvlText;       ///< level number label
  Ref<Button> nos1;        ///< gradual throttle of the touch layout
  Ref<Button> nos2;        ///< gradual throttle of the wheel layout
  Ref<DriveControls> obj;  ///< the on-screen controls
  Ref<Entity> tutorial;
  std::vector<std::string> sky;    ///< candidate skies; the last one is never drawn
  std::vector<Ref<Entity>> sound;  ///< ambient sound objects, parallel to `sky`
  bool once = true;                ///< the coins of this load are still to be credited

  void onCreate() override;
  void onStart() override;

  /// Ends the tutorial overlay (scheduled 4 s after creation until it has been seen once).
  void Delay();

  void LevelComplete();
  void LevelFail();
  /// Takes the price of a continue and reloads the level with the car at the saved pose.
  void SetPositionsOfPlayer();
  /// Writes the unlock key of the level just completed (levels 1 to 19).
  void UnlockMode2();
  void ChangeControl();

  // Buttons of the pause, failure and completion panels.
  void Pause();
  void Resume();
  void Restart();
  void Menu();
  void Next();
  void Modes();
  void CamInputDown();
  void CamInputUp();
  void Bike();
  void Bus();

  /// Shows `myMsg` for 2 s of game time.
  Sequence loadMsg();

  static void describe(ClassBuilder<GamePlay>& c);

 private:
  /// Times and records this run of the level, unless it was continued from a gate.
  void beginRecords();
  void click();
  void applyControl(int control);
  void showBanners();
  void hideBanners();
};

}  // namespace ks
