#pragma once
// The showroom's card of one car: its name and the speed, grip and brakes bars, filled from
// the car's description.
#include "engine/ClassBuilder.h"
#include "engine/Script.h"
#include "engine/components/Ui.h"

namespace ks {

class CarStats : public Script {
 public:
  int carNumber = 1;  ///< 1..4
  Ref<Text> carName;
  Ref<Image> speedBar, gripBar, brakesBar;

  void onCreate() override;

  static void describe(ClassBuilder<CarStats>& c) {
    c.field("carNumber", &CarStats::carNumber)
        .field("carName", &CarStats::carName)
        .field("speedBar", &CarStats::speedBar)
        .field("gripBar", &CarStats::gripBar)
        .field("brakesBar", &CarStats::brakesBar);
  }
};

}  // namespace ks
