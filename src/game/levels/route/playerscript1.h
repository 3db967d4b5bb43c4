#pragma once
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class playerscript1 : public Script {
 public:
  static inline Ref<playerscript1> Instance;  ///< the follow-camera distance script

  static void describe(ClassBuilder<playerscript1>& c) { c.global("Instance", &Instance); }
};

}  // namespace ks
