#pragma once
// The main menu: the screen router (child panels of this object addressed by index, moved
// between by command strings from the buttons), the loading transitions into the level scenes,
// sound buttons, and the car showroom with its purchases.
#include <string>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"
#include "engine/components/Ui.h"
#include "engine/components/World.h"

namespace ks {

class Loading;

class MainMenu : public Script {
 public:
  // Shared globals: the level, car and sound the player chose.
  static inline int levelNo = 0;    ///< mission level chosen, 1..20
  static inline int levelNo2 = 0;   ///< mode-1 parking level chosen, 1..10
  static inline int levelNo3 = 0;   ///< mode-3 parking level chosen, 1..15
  static inline int carNumber = 0;  ///< car shown in the showroom and driven, 1..4
  static inline int soundNo = 0;    ///< 0 muted, 1 audible

  // Showroom (in this order in the scene data).
  Ref<Entity> car1, car2, car3, car4;  ///< the four car models; exactly the shown one is active
  Ref<Entity> left, right;             ///< arrow buttons
  Ref<Entity> progress_1, progress_2, progress_3, progress_4;  ///< per-car displays
  Ref<Entity> progress_5;                                      ///< hidden by every view
  Ref<Entity> purchase1;                                       ///< buy button of car 2
  Ref<Entity> purchase2;                                       ///< buy button of cars 3 and 4
  Ref<Entity> purchase3, purchase4;                            ///< only ever hidden
  Ref<Text> CoinsCars;                                         ///< price or status label
  Ref<Entity> notEnoughMsg;  ///< not-enough-coins message, shown for 2 s
  Ref<Entity> successMsg;    ///< purchase success message, shown for 2 s
  Ref<Entity> selectBtn;     ///< sends "select"

  // Router.
  Ref<Text> totalCoins;                   ///< the stored coin count, every frame
  Ref<Entity> SoundOn, SoundOff;          ///< sound buttons: SoundOn shown while sound plays
  Ref<Entity> SoundOnImg, SoundOffImage;  ///< sound icons: SoundOnImg shown while muted
  Ref<Entity> mainClip;                   ///< shown once consent is given
  Ref<Animator> mode2Anim, mode3Anim;     ///< intro animations of parking panel B / mission panel

  /// Loading panel B's loading screen, and the scenes it loads for a mission level and for a
  /// mode-3 parking level: the router points it at the right one before showing the panel.
  Ref<Loading> loadingB;
  std::string missionScene = "Missions";
  std::string parkingScene3 = "ParkingMode3";

  void onCreate() override;
  void onStart() override;
  void onFrame() override;

  /// The command router: trims and lower-cases `str`, plays the click, runs the command.
  void MenuSelection(const std::string& str);
  void Levels2(int num);
  void Levels3(int num);
  void AnimOff();
  /// "ADiconA" / "ADiconB" open the store pages of sibling games E / F (exact comparison).
  void ButtonFunction(const std::string& ButtonName);
  void Bike();
  void Bus();
  void load_Loading();
  void load_Loading2();
  void load_Loading3();

  // Showroom.
  void SelectCar();
  void CarNumberIncrease();
  void CarNumberDecrease();
  void BuyMethod();
  Sequence successLoad();
  Sequence NotEnoughLoad();

  /// Child panel `index` of the menu object.
  Entity& screen(int index) const;

  static void describe(ClassBuilder<MainMenu>& c);

 private:
  void click();
  void show(int index) { screen(index).setActive(true); }
  void hide(int index) { screen(index).setActive(false); }
  void hideCars();
  void refreshShowroom();
  void onlyCar(int n);
  void onlyProgress(int n);
  void showLoadingPanel(int from, int panel);
  /// Runs a command already normalised; false when it is not in the table.
  bool runCommand(const std::string& cmd);

  Ref<AudioSource> clickSound_;
};

}  // namespace ks
