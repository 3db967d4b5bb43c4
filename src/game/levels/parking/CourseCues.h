#pragma once
// On every car of a parking level: tells the driver what happened on the course. A checkpoint
// passed rings and shows a short cue; a failure zone touched names what was hit on the
// failure panel. It only reports: the counting stays with `Parkingg` and the controller.
#include <string>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class AudioSource;
class Text;

/// On a failure zone: what the driver hit, as the failure panel says it ("a cone").
class HitName : public Script {
 public:
  std::string what;

  static void describe(ClassBuilder<HitName>& c);
};

class CourseCues : public Script {
 public:
  static constexpr double kCueSeconds = 1.5;  ///< how long the checkpoint cue stays up

  Ref<AudioSource> checkpointSound;
  Ref<Entity> checkpointCue;  ///< shown for a moment when a checkpoint is passed
  Ref<Text> checkpointText;   ///< the cue's caption
  Ref<Text> failText;         ///< the failure panel's line

  void onStart() override;
  void onZoneEntered(Entity& zone) override;
  /// Takes the checkpoint cue down (scheduled when it comes up).
  void HideCue();

  /// What the failure panel says after the car touched `zone`.
  static std::string hitLine(const Entity& zone);

  static void describe(ClassBuilder<CourseCues>& c);

 private:
  int lastCheckpoint_ =
      0;  ///< the checkpoint cued last; re-entering it rings again only after another
};

}  // namespace ks
