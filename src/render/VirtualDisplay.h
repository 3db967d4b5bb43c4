#pragma once
// For test and benchmark programs: makes sure an X display is there to open windows on,
// starting a private Xvfb (software GL) when DISPLAY is not set.
#include <sys/types.h>

#include <string>

namespace ks::render {

class VirtualDisplay {
 public:
  VirtualDisplay() = default;
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  /// True when DISPLAY works or an Xvfb was started and DISPLAY points at it.
  bool ensure(std::string* error);
  /// Stops the Xvfb this object started (if any).
  void stop();
  bool startedOwnServer() const { return pid_ > 0; }
  /// The process of the Xvfb this object started, or -1.
  pid_t serverProcess() const { return pid_; }
  static bool xvfbInstalled();

 private:
  pid_t pid_ = -1;
};

}  // namespace ks::render
