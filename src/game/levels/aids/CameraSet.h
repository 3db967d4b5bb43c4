#pragma once
// A set of views beyond the level's own cameras: the level's camera as it is, the driver's
// seat, and a replay camera that films a car from beside its path. Its own action (the
// options' camera-set binding, V at first) and a HUD button step through them; the choice is
// kept per mode in the store. Holding the orbit action (O), or pushing the controller's right
// stick, swings a free orbit round the car for as long as it is held. The level's camera button and
// its cameras are left as they are: on the level's view this set draws nothing.
#include <string>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"
#include "vehicle/ViewRigs.h"

namespace ks {

class Camera;
class Text;

class CameraSet : public Script {
 public:
  enum View { Level = 0, Cockpit = 1, Replay = 2, kViews = 3 };

  /// The view chosen (a View).
  static inline int view = Level;
  /// The orbit is being held.
  static inline bool orbiting = false;
  /// What the replay view films: a ghost car or any object that moves (none: the player's car).
  /// The ghost of a best run sets it while it drives and clears it a moment after it stops.
  static inline Ref<Entity> replaySubject;

  void onCreate() override;
  void onFrame() override;

  /// The next view of the set (the key and the HUD button).
  void Next();
  /// Chooses the replay view (kept as the choice like any other).
  void ShowReplay();
  /// Chooses a view by number 0..2.
  void Choose(int v);

  /// The name a view goes by on the HUD button.
  static const char* viewName(int v);
  /// The mode a level scene belongs to for keeping the choice: 1..3 the parking modes, 4 the
  /// missions, 5 the bus level; 0 for a scene of none.
  static int modeOf(const std::string& scene);

  static void describe(ClassBuilder<CameraSet>& c);

 private:
  void build();
  void remember();
  Ref<Entity> eye_;
  Ref<Camera> camera_;
  Ref<Text> label_;
  OrbitRig orbit_;
  CinematicRig cinema_;
  Entity* filmed_ = nullptr;
  Vec3 subjectAt_{};  // where the subject was when it last moved
  Vec3 subjectVelocity_{};
  double sinceSubjectMoved_ = 0;
};

}  // namespace ks
