#pragma once
// What the three parking-level controllers share: the start-up, the watch loop, the outcome
// sequences, the button commands and the continue from a checkpoint, driven by the mode's row
// of the mode table plus a few hooks where a mode really differs (the car, the music, the
// completion camera). GamePlay1, GamePlay2 and GamePlay3 are thin classes on top.
#include <string>
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"
#include "game/state/ParkingModes.h"

namespace ks {

class CarController;
class FollowCamera;
class Text;

/// The class-level flags of one controller class and the bay flag its mode reads.
struct ParkingFlags {
  bool& isFailed;
  bool& ischeck;
  int& currentCoins;
  bool& bayEntered;  ///< `isCollided` of the mode's bay script
};

class ParkingFlow : public Script {
 public:
  // Wired in the scene unless noted; each controller registers the ones it has.
  Ref<Entity> failPanel;
  Ref<Entity> pausePanel;
  Ref<Entity> completePanel;
  Ref<Entity> driveButtons;     ///< on-screen driving controls; hidden while the car may not move
  Ref<Entity> Coin_Info_Panel;  ///< continue offer
  Ref<Entity> Controlss;        ///< shown again on a replay
  Ref<CarController> carController;    ///< set on start: the driven car's controller
  Ref<Entity> Planee;                  ///< shown again on a continue
  Ref<Entity> Loadingg;                ///< loading overlay of the next-level sequence
  Ref<Entity> adLoading;               ///< overlay while an ad is awaited
  Ref<Entity> Check1, Check2, Check3;  ///< set on start: this level's checkpoints
  std::vector<Ref<Entity>> cameras;    ///< alternative cameras, cycled by the camera button
  std::vector<std::string> Skyboxes;   ///< sky names, at least three
  int ind = 0;                         ///< active entry of `cameras`
  int controlCounter = 1;              ///< in-level layout toggle: 1 wheel, 2 buttons, 3 tilt
  bool checkcf = true;                 ///< failure latch
  Ref<Text> TimeDisplay;
  int targetTime = 0;    ///< countdown length, seconds
  int prefabScorer = 0;  ///< coin balance after the last award
  Ref<Entity> star1, star2, star3;
  bool TimeOver = false;
  bool check = false;     ///< a completion waits for its unlock key
  Ref<Text> coins;        ///< coins earned, on the completion panel
  Ref<Text> lvlNo;        ///< level label (modes 1 and 3)
  Ref<Entity> playerTag;  ///< set on start: the driven car
  Ref<Entity> Flares;     ///< set on start: this level's flare
  int RandomNumber = 0;   ///< index into `Skyboxes`
  int temp1 = 0;          ///< index of the playing track (modes 1 and 3)
  Ref<FollowCamera> followCamera;
  bool adBool = true;       ///< outcome latch: a completion starts once, one end panel shows
  Ref<Text> completeScore;  ///< coins earned, second display (modes 1 and 3)

  void onStart() override;
  void onFrame() override;

  // Outcome sequences.
  Sequence Completed();
  Sequence GameFail();
  Sequence Stars();
  /// Waits for the ad, then shows the pause ("p"), failure ("f") or completion ("c") panel.
  Sequence WaitForAd(std::string s);
  Sequence Nextt();
  /// Countdown of `time` seconds into `TimeDisplay`; sets `TimeOver` when it runs out.
  Sequence LevelTimeDisplay(int time);
  /// The failure step itself: run at once (mode 3) or after the mode's short wait.
  void failNow();

  // Button commands.
  void Pause();
  void Resume();
  void Replay();
  void Home();
  void Next();
  void GoToLevel();
  void ControlChange();
  void Camera();
  void ChangeSkybox();
  void Bike();
  void Bus();
  void RateUs();
  /// Continue: puts the car at the checkpoint entered last (or replays without one).
  void Reset_Position();
  /// Declines the continue offer: the level fails.
  void DeclineOffer();

  /// The mode this controller plays.
  virtual const ParkingMode& mode() const = 0;
  /// The class-level flags of this controller's class.
  virtual ParkingFlags flags() const = 0;
  /// The level group of level `n`, or nullptr outside the mode.
  virtual Entity* levelGroup(int n) const = 0;
  /// The level being played, as its shared global holds it.
  int level() const { return mode().levelGlobal(); }

  /// Text of a countdown of `r` seconds, "MM:SS".
  static std::string countdownText(int r);

 protected:
  /// Picks the car to drive (not yet shown), or nullptr when the scene wires none.
  virtual Entity* chooseCar() = 0;
  /// Start-up lookups a mode adds after the flare (mode 2: its completion camera).
  virtual void findStartObjects() {}
  /// The level music: chosen on start, on again after a pause or replay, stopped.
  virtual void startMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual void stopMusic() = 0;
  /// The mode's completion camera, on during the completion sequence (mode 2).
  virtual void completionCamera(bool /*on*/) {}

  void setCarFrozen(bool frozen);
  /// How centred and straight the car stood when the level's bay let it in, 0..100.
  float bayAccuracy() const;
  void hideBanners();
  void log(const std::string& line);

  /// Registers the fields, operations and sequences every controller has.
  template <class T>
  static void describeShared(ClassBuilder<T>& c);
  template <class T, class F>
  static void field(ClassBuilder<T>& c, const char* name, F ParkingFlow::*member,
                    Need need = Need::Default) {
    c.field(name, static_cast<F T::*>(member), need);
  }
  template <class T>
  static void operation(ClassBuilder<T>& c, const char* name, void (ParkingFlow::*fn)()) {
    c.operation(name, static_cast<void (T::*)()>(fn));
  }
  template <class T>
  static void sequence(ClassBuilder<T>& c, const char* name, Sequence (ParkingFlow::*fn)()) {
    c.sequence(name, static_cast<Sequence (T::*)()>(fn));
  }
};

template <class T>
void ParkingFlow::describeShared(ClassBuilder<T>& c) {
  field(c, "failPanel", &ParkingFlow::failPanel);
  field(c, "pausePanel", &ParkingFlow::pausePanel);
  field(c, "completePanel", &ParkingFlow::completePanel);
  field(c, "driveButtons", &ParkingFlow::driveButtons);
  field(c, "Coin_Info_Panel", &ParkingFlow::Coin_Info_Panel);
  field(c, "Controlss", &ParkingFlow::Controlss);
  field(c, "carController", &ParkingFlow::carController, Need::Optional);
  field(c, "Planee", &ParkingFlow::Planee);
  field(c, "Loadingg", &ParkingFlow::Loadingg);
  field(c, "Check1", &ParkingFlow::Check1, Need::Optional);
  field(c, "Check2", &ParkingFlow::Check2, Need::Optional);
  field(c, "Check3", &ParkingFlow::Check3, Need::Optional);
  field(c, "cameras", &ParkingFlow::cameras);
  field(c, "Skyboxes", &ParkingFlow::Skyboxes);
  field(c, "TimeDisplay", &ParkingFlow::TimeDisplay);
  field(c, "star1", &ParkingFlow::star1);
  field(c, "star2", &ParkingFlow::star2);
  field(c, "star3", &ParkingFlow::star3);
  field(c, "coins", &ParkingFlow::coins);
  field(c, "playerTag", &ParkingFlow::playerTag, Need::Optional);
  field(c, "Flares", &ParkingFlow::Flares, Need::Optional);
  field(c, "followCamera", &ParkingFlow::followCamera);

  operation(c, "Pause", &ParkingFlow::Pause);
  operation(c, "Resume", &ParkingFlow::Resume);
  operation(c, "Replay", &ParkingFlow::Replay);
  operation(c, "Home", &ParkingFlow::Home);
  operation(c, "Next", &ParkingFlow::Next);
  operation(c, "ControlChange", &ParkingFlow::ControlChange);
  operation(c, "Camera", &ParkingFlow::Camera);
  operation(c, "ChangeSkybox", &ParkingFlow::ChangeSkybox);
  operation(c, "RateUs", &ParkingFlow::RateUs);
  operation(c, "Reset_Position", &ParkingFlow::Reset_Position);

  sequence(c, "Completed", &ParkingFlow::Completed);
  sequence(c, "Stars", &ParkingFlow::Stars);
  sequence(c, "Nextt", &ParkingFlow::Nextt);
}

}  // namespace ks
