#pragma once
// The lock overlays of one level grid: scene objects named by the bare level number ("2", "22"),
// looked up once among the active objects and hidden once the level before is completed.
#include <vector>

#include "engine/Ref.h"

namespace ks {

class Entity;
class Runtime;

class LockOverlays {
 public:
  /// Looks up the overlays of levels `first`..`last` among the active objects; an overlay not
  /// found now (inactive, or named otherwise) stays unset and is never touched.
  void find(Runtime& rt, int first, int last);
  /// In ascending level order: hides the overlay of level N when "lvl" + (N - 1) reads exactly 1.
  void refresh(Runtime& rt);

  int firstLevel() const { return first_; }
  /// The overlay of level `level`, or nullptr when it was not found.
  Entity* overlay(int level) const;

 private:
  int first_ = 0;
  std::vector<Ref<Entity>> overlays_;
};

}  // namespace ks
