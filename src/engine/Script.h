#pragma once
// Base of every game script. The runtime calls the hooks below in the order its frame loop
// documents (docs/runtime.md); a script overrides what it needs.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace ks {

class Entity;

class Script : public Component {
 public:
  /// First time the object is active in the scene.
  virtual void onCreate() {}
  /// Once, before the script's first frame call.
  virtual void onStart() {}
  /// Every frame while live.
  virtual void onFrame() {}
  /// Every fixed physics step while live.
  virtual void onPhysicsStep() {}
  virtual void onEnabled() {}
  virtual void onDisabled() {}
  /// A trigger zone touching this object (or this zone) was entered or left by `other`.
  virtual void onZoneEntered(Entity& /*other*/) {}
  virtual void onZoneLeft(Entity& /*other*/) {}
  /// A solid collision began with `other`.
  virtual void onCollided(Entity& /*other*/) {}

  /// Starts the sequence registered under `name`; it runs at once up to its first wait.
  void startSequence(const std::string& name);
  /// Starts a sequence made by a direct call (with arguments), carrying `name`.
  void startSequence(const std::string& name, Sequence seq);
  /// Stops every running sequence of this script started under `name`.
  void stopSequences(const std::string& name);
  /// Calls the registered operation `operation` after `delay` seconds of game time.
  void callLater(const std::string& operation, double delay);
  /// Cancels every call this script scheduled.
  void cancelCalls();

  // Lifecycle bookkeeping, kept by the runtime.
  bool created = false;
  bool started = false;
  bool startQueued = false;
  size_t slot = size_t(-1);   ///< place in the runtime's list of every script
  std::uint64_t order = 0;    ///< creation order, which the runtime's call lists keep
  bool inFrameCalls = false;  ///< listed for frame calls (started, live, has its own)
  bool inStepCalls = false;   ///< listed for physics-step calls
};

}  // namespace ks
