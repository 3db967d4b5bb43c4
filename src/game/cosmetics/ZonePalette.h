#pragma once
// The colour-blind-safe look of a level's zones and HUD: the target bay, the checkpoints and
// the failure zones told apart by hue and pattern (blue rings, yellow arrows and checks,
// vermilion stripes), never by red against green alone; the HUD's greens turn blue.
#include <string>
#include <unordered_map>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace ks {

class Runtime;
class MeshRenderer;
class Component;

/// What part a coloured object of a level plays.
enum class ZoneRole { None, Target, Checkpoint, Failure, HudGreen };

class ZonePalette {
 public:
  /// Paints the current scene in the safe palette (`on`) or back in its own colours.
  void apply(Runtime& rt, bool on);
  /// Forgets the scene's own colours (the scene is going).
  void forget() { originals_.clear(); }

  /// The safe palette's colour and pattern for a role ("" keeps the texture).
  static Color colourOf(ZoneRole role, float alpha);
  static const char* patternOf(ZoneRole role);

 private:
  struct Original {
    Ref<Component> component;
    Color color;
    std::string texture;
  };
  std::unordered_map<const Component*, Original> originals_;
};

}  // namespace ks
