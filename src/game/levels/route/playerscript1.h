#pragma once
// Holds the follow camera of the mission level at one of two distances: the normal one, and
// the other while the camera button is held.
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class FollowCamera;

class playerscript1 : public Script {
 public:
  static inline Ref<playerscript1> Instance;  ///< the follow-camera distance script

  static constexpr float kBlend = 0.02f;  ///< how far the held distance sits off its value

  Ref<FollowCamera> myCam;  ///< the follow camera
  float camInput = 0;       ///< 1 while the camera button is held
  float myDistance = 0;     ///< distance while the button is held
  float tempDistance = 0;   ///< normal distance

  void onCreate() override { Instance = refTo(this); }
  void onPhysicsStep() override;

  static void describe(ClassBuilder<playerscript1>& c);
};

}  // namespace ks
