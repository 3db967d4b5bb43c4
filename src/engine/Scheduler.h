#pragma once
// Running timed sequences and calls scheduled by name, resumed once per frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"

namespace ks {

class Script;
class Runtime;
class Log;

class Scheduler {
 public:
  explicit Scheduler(Runtime& rt) : rt_(rt) {}
  ~Scheduler();

  /// Takes over `seq` and runs it at once up to its first wait.
  void start(Script& owner, const std::string& name, Sequence seq);
  void stop(Script& owner, const std::string& name);
  /// Ends every sequence of `owner` (its object was deactivated or released).
  void stopAll(const Script& owner);
  /// Ends every sequence at once (the runtime going away), destroying what their frames hold.
  void stopEverything();
  void schedule(Script& owner, const std::string& operation, double delay);
  void cancelCalls(const Script& owner);

  /// Resumes the sequences due this frame (frame loop step).
  void resumeDue();
  /// Runs the scheduled calls due this frame (frame loop step).
  void runDueCalls();

  size_t runningCount() const;
  size_t scheduledCount() const { return calls_.size(); }

 private:
  struct Running {
    Script* owner;
    std::shared_ptr<LifeToken> token;
    std::string name;
    Sequence::Handle handle;
    bool stopped = false;
  };
  struct Call {
    Script* owner;
    std::shared_ptr<LifeToken> token;
    std::string operation;
    double due;
    unsigned long long order;
    bool cancelled = false;
  };
  void resume(Running& r);
  void sweep();

  Runtime& rt_;
  std::vector<std::unique_ptr<Running>> running_;
  std::vector<Call> calls_;
  unsigned long long callOrder_ = 0;
  bool runningCalls_ = false;
  std::vector<const Script*> batchCancels_;  ///< cancelled while a batch of due calls runs
  bool cancelledInBatch_(const Call& c) const;
};

}  // namespace ks
