#pragma once
// On the mission car: saves the respawn pose when the car drives through a checkpoint gate,
// and puts the car back there when the level was reloaded for a paid continue.
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class AudioSource;

class CheckpointController : public Script {
 public:
  static inline bool isCheckpoint = false;  ///< a gate was passed since the level loaded
  static inline Vec3 Pos;                   ///< saved respawn position
  static inline Quat Rot;                   ///< saved respawn rotation

  Ref<Entity> msg;                   ///< checkpoint-reached message, shown for 2 s
  Ref<AudioSource> checkpointSound;  ///< played when a gate is entered

  void onCreate() override {
    isCheckpoint = false;
    restored_ = false;
  }
  void onStart() override;
  void onZoneEntered(Entity& zone) override;
  /// Puts the car at the saved pose.
  void SetPositions();
  /// Shows `msg` for 2 s of game time.
  Sequence loadMsg();

  static void describe(ClassBuilder<CheckpointController>& c);

 private:
  bool restored_ = false;  ///< this load put the car back at a saved gate
};

}  // namespace ks
