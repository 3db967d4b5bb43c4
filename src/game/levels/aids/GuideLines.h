#pragma once
// The reversing guide lines: while the car backs up, the path its rear corners will take for the
// steering held now, drawn on the ground the car's width apart, with cross marks at 0.5, 1 and
// 2 m; gone as soon as the car is not in reverse.
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class GuideLines : public Script {
 public:
  /// Drawn now.
  static inline bool shown = false;
  /// Sideways, metres, of the far end of the path from straight back: positive to the car's
  /// right (the steering turned right), negative to its left.
  static inline float bend = 0;

  void onCreate() override;
  void onFrame() override;

  static void describe(ClassBuilder<GuideLines>& c);

 private:
  Ref<Entity> lines_;
  std::vector<Ref<Entity>> left_, right_, marks_;
};

}  // namespace ks
