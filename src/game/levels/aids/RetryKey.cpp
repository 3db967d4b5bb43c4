/*
 * Turns the retry action into a call of the replay operation on the level controller found in the
 * scene, looked up by type name.
 */
#include "game/levels/aids/RetryKey.h"

#include "engine/Runtime.h"
#include "game/state/Options.h"

namespace ks {

namespace {

/// The level controllers and the command their replay button calls.
struct ReplayCommand {
  const char* controller;
  const char* operation;
};
constexpr ReplayCommand kReplays[] = {
    {"GamePlay1", "Replay"}, {"GamePlay2", "Replay"},
    {"GamePlay3", "Replay"}, {"GamePlay", "Restart"},  // missions
    {"GamePlay0", "Replay"},                           // the bus level
};

}  // namespace

void RetryKey::onFrame() {
  if (Options::of(runtime()).pressed(DriveAction::Retry)) Retry();
}

void RetryKey::Retry() {
  if (asked_) return;
  // The first controller found that has the operation wins; with no match asked_ stays false, so a
  // later press searches again.
  for (const ReplayCommand& r : kReplays) {
    Component* c = runtime().findComponentOfType(r.controller);
    if (!c) continue;
    if (const OperationInfo* op = c->type().operation(r.operation)) {
      // Set before the call, so a repeated Retry returns early.
      asked_ = true;
      runtime().log().info("retry: the level restarts");
      op->call(*c, "");
      return;
    }
  }
}

void RetryKey::describe(ClassBuilder<RetryKey>& c) { c.operation("Retry", &RetryKey::Retry); }

}  // namespace ks
