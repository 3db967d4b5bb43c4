/*
 * Runs coroutine sequences and delayed operation calls for scripts, driven by the runtime's clock.
 * A started sequence runs to its first wait; the awaitables at the end store a ResumeCondition in
 * its promise, which resumeDue compares with the clock in later frames. Stopping only sets a flag,
 * and sweep destroys the coroutine afterwards. Delayed calls wait in a list of their own until
 * runDueCalls takes out the due ones and runs them in time order. Both kinds hold the owner's life
 * token, so an entry whose object is gone is dropped rather than run.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Entity.h"
#include "engine/Runtime.h"
#include "engine/Script.h"
#include "engine/TypeRegistry.h"

namespace ks {

Scheduler::~Scheduler() { stopEverything(); }

void Scheduler::stopEverything() {
  for (auto& r : running_)
    if (r->handle) {
      r->handle.destroy();
      r->handle = {};
    }
  running_.clear();
}

void Scheduler::start(Script& owner, const std::string& name, Sequence seq) {
  if (!seq.valid()) return;
  if (!owner.live()) {
    rt_.log().error("cannot start sequence '" + name + "': its object " + owner.entity().path() +
                    " is not active");
    return;
  }
  auto r = std::make_unique<Running>();
  r->owner = &owner;
  r->token = owner.entity().token();
  r->name = name;
  r->handle = seq.release();
  // Set before the first resume, because the awaitables read the clock through it; initial_suspend
  // keeps the body from running any earlier.
  r->handle.promise().runtime = &rt_;
  // Running lives on the heap, so this reference holds even when the sequence starts others and
  // running_ grows.
  Running& ref = *r;
  running_.push_back(std::move(r));
  resume(ref);
}

void Scheduler::resume(Running& r) {
  r.handle.resume();
  auto& p = r.handle.promise();
  if (p.error) {
    try {
      std::rethrow_exception(p.error);
    } catch (const std::exception& e) {
      rt_.log().error("sequence '" + r.name + "' failed: " + e.what());
    } catch (...) {
      rt_.log().error("sequence '" + r.name + "' failed");
    }
    p.error = nullptr;
    r.stopped = true;
  }
  if (r.handle.done()) r.stopped = true;
}

// Only marks the entries: the caller may be the very sequence being stopped, and a coroutine must
// not be destroyed while it runs.
void Scheduler::stop(Script& owner, const std::string& name) {
  for (auto& r : running_)
    if (r->owner == &owner && r->name == name) r->stopped = true;
}

void Scheduler::stopAll(const Script& owner) {
  for (auto& r : running_)
    if (r->owner == &owner) r->stopped = true;
}

void Scheduler::schedule(Script& owner, const std::string& operation, double delay) {
  calls_.push_back(
      {&owner, owner.entity().token(), operation, rt_.clock().time + delay, callOrder_++});
}

void Scheduler::cancelCalls(const Script& owner) {
  for (auto& c : calls_)
    if (c.owner == &owner) c.cancelled = true;
  // The due calls have already been copied out of calls_ by then, so the owner is noted for
  // runDueCalls to check.
  if (runningCalls_) batchCancels_.push_back(&owner);
}

bool Scheduler::cancelledInBatch_(const Call& c) const {
  return std::find(batchCancels_.begin(), batchCancels_.end(), c.owner) != batchCancels_.end();
}

void Scheduler::resumeDue() {
  const Clock& clock = rt_.clock();
  // Absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, which must still end a wait
  // until 1.0.
  constexpr double eps = 1e-9;
  size_t n = running_.size();  // sequences started while resuming wait for a later frame
  for (size_t i = 0; i < n; ++i) {
    Running& r = *running_[i];
    if (r.stopped || !r.token->alive) continue;
    const ResumeCondition& c = r.handle.promise().resume;
    if (clock.frame < c.frame || clock.time + eps < c.gameTime || clock.realTime + eps < c.realTime)
      continue;
    resume(r);
  }
  sweep();
}

void Scheduler::sweep() {
  std::erase_if(running_, [](const std::unique_ptr<Running>& r) {
    if (!(r->stopped || !r->token->alive)) return false;
    r->handle.destroy();
    return true;
  });
}

void Scheduler::runDueCalls() {
  const double now = rt_.clock().time + 1e-9;
  // Collect what is due first: a call may schedule or cancel others.
  std::vector<Call> due;
  for (auto& c : calls_)
    if (!c.cancelled && c.token->alive && c.due <= now) {
      due.push_back(c);
      c.cancelled = true;
    }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.token->alive; });
  std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  runningCalls_ = true;
  for (auto& c : due) {
    // An earlier call of the batch may have ended this owner's life, so the token is read before
    // the owner is touched.
    if (!c.token->alive) continue;
    // A call cancelled by an earlier call of this same batch does not run.
    if (c.owner->type().operation(c.operation) == nullptr) {
      rt_.log().error("no operation '" + c.operation + "' on " + c.owner->type().name);
      continue;
    }
    bool cancelledMeanwhile = cancelledInBatch_(c);
    if (cancelledMeanwhile) continue;
    c.owner->type().operation(c.operation)->call(*c.owner, "");
  }
  runningCalls_ = false;
  batchCancels_.clear();
}

size_t Scheduler::runningCount() const {
  size_t n = 0;
  for (auto& r : running_)
    if (!r->stopped && r->token->alive) ++n;
  return n;
}

void WaitGame::await_suspend(Sequence::Handle h) const {
  auto& p = h.promise();
  // At time 2.5 in frame 100, wait(1.0) gives {3.5, 0, 101}: the zero leaves real time out of the
  // test, and frame + 1 makes even a zero wait last until a later frame.
  p.resume = {p.runtime->clock().time + seconds, 0, p.runtime->clock().frame + 1};
}

void WaitReal::await_suspend(Sequence::Handle h) const {
  auto& p = h.promise();
  p.resume = {0, p.runtime->clock().realTime + seconds, p.runtime->clock().frame + 1};
}

void WaitFrame::await_suspend(Sequence::Handle h) const {
  auto& p = h.promise();
  p.resume = {0, 0, p.runtime->clock().frame + 1};
}

}  // namespace ks
