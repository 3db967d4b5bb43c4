#pragma once
// Level controller of the first parking mode (levels 1 to 10): sets the level up, watches the
// flags the zone scripts raise, runs the outcome sequences and the commands of the level's
// buttons, and puts the car back at a checkpoint after a paid continue.
#include <string>
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class CarController;
class FollowCamera;
class Text;

class GamePlay1 : public Script {
 public:
  static inline bool isFailed = false;  ///< the level has failed
  static inline bool ischeck = false;   ///< a checkpoint zone has been passed
  static inline int currentCoins = 0;   ///< coins earned by the last completed level
  static inline bool GoToMode = false;  ///< the main menu opens its mode panel on its next start

  static constexpr int kLevels = 10;  ///< levels of this mode

  // Wired in the scene unless noted.
  Ref<Entity> failPanel;
  Ref<Entity> pausePanel;
  Ref<Entity> completePanel;
  Ref<Entity> driveButtons;     ///< on-screen driving controls; hidden while the car may not move
  Ref<Entity> Coin_Info_Panel;  ///< continue offer
  Ref<Entity> Controlss;        ///< shown again on a replay
  Ref<Entity> lv1, lv2, lv3, lv4, lv5, lv6, lv7, lv8, lv9, lv10;  ///< level groups, inactive
  Ref<CarController> carController;    ///< set on start: the chosen car's controller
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
  int targetTime = 0;    ///< countdown length, seconds (mode 1 runs no countdown)
  int prefabScorer = 0;  ///< coin balance after the last award
  Ref<Entity> star1, star2, star3;
  bool TimeOver = false;
  bool check = false;              ///< a completion waits for its unlock key
  Ref<Text> coins;                 ///< coins earned, on the completion panel
  Ref<Text> lvlNo;                 ///< level label
  Ref<Entity> playerTag;           ///< set on start: the chosen car
  Ref<Entity> Flares;              ///< set on start: this level's flare
  std::vector<Ref<Entity>> Sound;  ///< music tracks; a track plays while its object is active
  Ref<Entity> tutorial;
  int RandomNumber = 0;             ///< index into `Skyboxes`
  int temp1 = 0;                    ///< index of the playing track in `Sound`
  std::vector<Ref<Entity>> Player;  ///< car objects; entry N-1 is car N
  Ref<FollowCamera> followCamera;
  bool adBool = true;       ///< outcome latch
  Ref<Text> completeScore;  ///< coins earned, second display

  void onCreate() override;
  void onStart() override;
  void onFrame() override;

  /// Ends the tutorial overlay (scheduled 4 s after creation on the first level ever).
  void Delay();
  void DisableAllSound();

  // Outcome sequences.
  Sequence Completed();
  Sequence GameFail();
  Sequence Stars();
  /// Waits for the ad, then shows the pause ("p"), failure ("f") or completion ("c") panel.
  Sequence WaitForAd(std::string s);
  Sequence Nextt();
  /// Countdown of `time` seconds into `TimeDisplay`; sets `TimeOver` when it runs out.
  Sequence LevelTimeDisplay(int time);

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

  /// The level group of level `n` (1..10), or nullptr.
  Entity* levelGroup(int n) const;
  /// Text of a countdown of `r` seconds, "MM:SS".
  static std::string countdownText(int r);
  /// Countdown length of level `n` in seconds, 0 outside 1..10.
  static int levelTargetTime(int n);

  static void describe(ClassBuilder<GamePlay1>& c);

 private:
  void setCarFrozen(bool frozen);
  void playTrack();
  void stopTrack();
  void hideBanners();
};

}  // namespace ks
