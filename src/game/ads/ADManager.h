#pragma once
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {


class ADManager : public Script {
 public:
  static inline Ref<ADManager> _instance;  ///< the one ad manager; survives scene loads

  static void describe(ClassBuilder<ADManager>& c) {
    c.global("_instance", &_instance);
  }
};

}  // namespace ks
