#pragma once
// Under a level button of a level grid: the level's best time and accuracy once it has been
// completed, read from the level's records whenever the grid shows.
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class Text;

class LevelStats : public Script {
 public:
  int mode = 0;        ///< as RecordLevel counts modes: 1..3 parking, 4 missions, 5 the bus
  int level = 0;       ///< as the mode counts its levels (mode 2: 11..20)
  Ref<Text> time;      ///< "0:42.36"; empty before the level is completed
  Ref<Text> accuracy;  ///< "87%"

  void onEnabled() override;

  static void describe(ClassBuilder<LevelStats>& c);
};

}  // namespace ks
