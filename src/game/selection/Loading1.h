#pragma once
// Fixed-time loading screen: 3 s of game time, then the scene at build index 1.
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class Loading1 : public Script {
 public:
  void onStart() override;
  Sequence load();

  static void describe(ClassBuilder<Loading1>& c) { c.sequence("load", &Loading1::load); }
};

}  // namespace ks
