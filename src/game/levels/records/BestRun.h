#pragma once
// The records of a level and the ghost of its best run: times the run in physics steps,
// records the car's pose at every step, keeps the best time, accuracy and path in the saved
// progress, and replays the best path as a translucent car (the object tagged "Ghost", whose
// pose is the ghost's) in the next attempt. While the ghost drives, it is what the camera set's
// replay view films.
#include <cstdint>
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"
#include "game/state/LevelRecords.h"
#include "game/state/RunTrack.h"

namespace ks {

class CarController;
class Text;

/// What finishing a run found.
struct RunResult {
  int timeMs = 0;
  int accuracy = 0;
  LevelRecord best;  ///< the record after this run
  bool newBest = false;
};

/// A hash of what the levels under `roots` are made of (names, tags, poses, component kinds,
/// collider shapes): a recording made on other content must not be played.
uint64_t levelContentHash(const std::vector<Entity*>& roots);

class BestRun : public Script {
 public:
  Ref<Entity> ghost;                      ///< the ghost car: one child model per car number, or one
  Ref<Text> timeText;                     ///< "TIME 0:42.36" (optional; on the completion panel)
  Ref<Text> bestText;                     ///< "BEST 0:40.10"
  Ref<Text> accuracyText;                 ///< "ACCURACY 87%"
  Ref<Entity> newBest;                    ///< shown when the run beat the record
  Ref<Entity> resultBox;                  ///< shown when a run completes (where no panel comes up)
  std::vector<Ref<Entity>> levelContent;  ///< a one-level scene's content (else the caller's)

  static constexpr float kGhostAlpha = 0.45f;
  /// Physics steps the replay camera stays on the ghost after its run has stopped (1.5 s).
  static constexpr uint32_t kGhostHoldSteps = 75;

  /// The scene's records, or nullptr.
  static BestRun* of(Runtime& rt);

  /// Starts timing and recording `car` on `level`, whose content is `content` (empty: the
  /// wired `levelContent`), and puts the stored best run's ghost on the start line.
  void begin(RecordLevel level, std::vector<Entity*> content, CarController* car);
  /// Ends the run as completed, `accuracy` 0..100; a faster run than the record replaces it.
  RunResult finish(float accuracy);
  /// Ends the run without a result (the level failed).
  void abandon();

  bool running() const { return running_; }
  RecordLevel level() const { return level_; }
  /// Physics steps of this run so far.
  uint32_t steps() const { return steps_; }
  /// The best run being replayed (empty when none).
  const RunTrack& ghostTrack() const { return ghostTrack_; }
  /// The ghost's object while it is shown, else nullptr.
  Entity* ghostCar() const;

  void onCreate() override;
  void onPhysicsStep() override;

  static void describe(ClassBuilder<BestRun>& c);

 private:
  void loadGhost();
  void poseGhost();
  /// The replay camera stops filming the ghost (it films the player's car).
  void releaseCamera();
  void showPanel(const RunResult& r);

  RecordLevel level_;
  uint64_t hash_ = 0;
  Ref<CarController> car_;
  int carNumber_ = 1;
  RunTrack recording_;
  RunTrack ghostTrack_;
  uint32_t steps_ = 0;
  bool running_ = false;
};

}  // namespace ks
