#pragma once
// Timed sequences: C++20 coroutines a script runs over several frames.
//
//   Sequence Completed() {
//     co_await wait(1.0);      // one second of game (scaled) time; always ends in a later frame
//     co_await nextFrame();    // exactly one frame
//   }
#include <coroutine>
#include <exception>
#include <string>

namespace ks {

class Runtime;

/// When a suspended sequence may go on.
struct ResumeCondition {
  double gameTime = 0;           // scaled time the sequence waits for
  double realTime = 0;           // unscaled time the sequence waits for
  unsigned long long frame = 0;  // earliest frame index to resume in
};

class Sequence {
 public:
  struct promise_type {
    Runtime* runtime = nullptr;
    ResumeCondition resume;
    std::exception_ptr error;
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      destroy();
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  ~Sequence() { destroy(); }

  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  bool valid() const { return bool(handle_); }

 private:
  void destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

/// Awaitable: wait `seconds` of scaled game time (a wait of 0 still ends in a later frame).
struct WaitGame {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

/// Awaitable: wait `seconds` of unscaled time.
struct WaitReal {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

/// Awaitable: go on in the next frame.
struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

inline WaitGame wait(double seconds) { return {seconds}; }
inline WaitReal waitRealtime(double seconds) { return {seconds}; }
inline WaitFrame nextFrame() { return {}; }

}  // namespace ks
