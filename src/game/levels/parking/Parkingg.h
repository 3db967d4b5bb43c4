#pragma once
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {


class Parkingg : public Script {
 public:
  static inline int counterr = 0;           ///< failure zones touched in this level
  static inline bool mybool = false;        ///< a failure-zone hit waits for the controller
  static inline int counterCheckPoint = 0;  ///< last checkpoint entered, 1..3, 0 for none
  static inline int Coinss = 0;             ///< coins picked up in this level, 10 each

  static void describe(ClassBuilder<Parkingg>& c) {
    c.global("counterr", &counterr).global("mybool", &mybool);
    c.global("counterCheckPoint", &counterCheckPoint).global("Coinss", &Coinss);
  }
};

}  // namespace ks
