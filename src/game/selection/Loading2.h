#pragma once
// Progress display only: fills a bar at 0.19 per second of game time and shows the percentage.
#include <string>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"
#include "engine/components/Ui.h"

namespace ks {

class Loading2 : public Script {
 public:
  Ref<Image> load;   ///< the progress bar
  Ref<Text> Percen;  ///< the percentage label

  void onStart() override;
  void onPhysicsStep() override;

  /// "00%", "05%", "42%", "100%": the fill as a whole percent of at least two digits.
  static std::string percentLabel(float fill);

  static void describe(ClassBuilder<Loading2>& c) {
    c.field("load", &Loading2::load).field("Percen", &Loading2::Percen);
  }
};

}  // namespace ks
