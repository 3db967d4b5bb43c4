#pragma once
// Where to go next: a soft pulsing glow over the target bay, and a small arrow at the edge of
// the screen pointing to the next checkpoint (or the bay, or the finish) while it is out of view.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/Entity.h"
#include "engine/Script.h"

namespace ks {

class Image;
class MeshRenderer;
class ParkingBay;
class UiRect;

class TargetCue : public Script {
 public:
  /// The edge arrow is up (the target is out of view).
  static inline bool arrowShown = false;

  void onCreate() override;
  void onFrame() override;

  /// The object the player heads for now, or nullptr.
  Entity* target() const;

  static void describe(ClassBuilder<TargetCue>& c);

 private:
  void glow();
  void point(Entity* goal);
  void findGoals();
  ParkingBay* liveBay() const;
  Entity* findTarget() const;
  Ref<Entity> glow_;
  Ref<Entity> arrow_;
  PartCache<MeshRenderer> glowLook_;
  PartCache<UiRect> arrowRect_;
  // The level's goals, looked up once: its checkpoints by number, mission gates in scene
  // order, the bays and the finish.
  bool found_ = false;
  std::vector<std::pair<int, Ref<Entity>>> checkpoints_;
  std::vector<Ref<Entity>> gates_;
  std::vector<Ref<ParkingBay>> bays_;
  Ref<Entity> finish_;
  // Which goal is next and which bay is live change only when something is shown, hidden or
  // released, a checkpoint is passed or the bay counts the car: worked out again then.
  struct Goal {
    std::uint64_t liveChanges = ~std::uint64_t(0);
    int checkpoint = 0;
    bool counted = false;
    ParkingBay* bay = nullptr;
    Entity* target = nullptr;
  };
  mutable Goal goal_;
  const Goal& goal() const;
  // The glow as last laid over the bay: laid again only when the bay or the glow has moved.
  struct Laid {
    const Entity* bay = nullptr;
    Vec3 bayAt{}, at{};
    Quat bayTurn{}, turn{};
    Vec2 size{};
  };
  Laid laid_;
  float fovSeen_ = -1, tanHalfFov_ = 0;  ///< the drawing camera's, worked out when it changes
};

}  // namespace ks
