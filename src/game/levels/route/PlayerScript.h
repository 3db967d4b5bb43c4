#pragma once
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class PlayerScript : public Script {
 public:
  static inline int coinsNo = 0;  ///< coins picked up in this mission level, 5 each

  static void describe(ClassBuilder<PlayerScript>& c) { c.global("coinsNo", &coinsNo); }
};

}  // namespace ks
