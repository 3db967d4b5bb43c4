#pragma once
// Loading screen: loads a named scene in the background, showing progress as a fill bar and a
// percentage, and switches to it once loaded. Showing its object starts it (once per object).
#include <string>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"
#include "engine/components/Ui.h"

namespace ks {

class Loading : public Script {
 public:
  Ref<Image> loadingImg;     ///< the progress bar
  std::string SceneName;     ///< the scene to load
  Ref<Text> precentage_lbl;  ///< the percentage label
  float progress = 0;        ///< last progress shown, 0..1

  void onStart() override;
  /// Starts the background load and cancels what is still scheduled on this script.
  void LoadingEnable();
  Sequence AsynchronousLoad();

  /// The label text for a progress of 0..1: nearest whole percent (halves to even) + " %".
  static std::string percentLabel(float progress);

  static void describe(ClassBuilder<Loading>& c);
};

}  // namespace ks
