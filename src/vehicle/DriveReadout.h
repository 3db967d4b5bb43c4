#pragma once
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class Text;

/// The dashboard on the HUD: the player's car's speed in km/h and its gear, P, R or D.
class DriveReadout : public Script {
 public:
  Ref<Text> speedText;
  Ref<Text> gearText;

  void onFrame() override;

  static void describe(ClassBuilder<DriveReadout>& c);
};

}  // namespace ks
