#pragma once
// The level time of a mission level: counts down in game time on a label and fails the level
// once, when the label reads "00".
#include <string>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class Text;

class TimerTest : public Script {
 public:
  Ref<Text> levelTime;   ///< remaining whole seconds
  std::string str;       ///< set on start: the label's text at start
  float timer = 0;       ///< set on start: remaining seconds
  bool isTimer = false;  ///< set on start: the countdown may still fail the level

  void onStart() override;
  void onFrame() override;
  /// Sets the label to the level time of the chosen mission level (levels the table leaves
  /// out keep the scene's text).
  void LevelsTimer();
  Sequence loadFail();

  /// The label text of level `n`, or "" where the scene's text stands.
  static std::string levelTimeText(int n);
  /// `seconds` rounded to whole seconds, at least two digits.
  static std::string format(float seconds);

  static void describe(ClassBuilder<TimerTest>& c);
};

}  // namespace ks
