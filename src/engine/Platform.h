#pragma once
// Services of the machine the game runs on: links, quitting, screen and pointer, the back key.
#include <string>
#include <vector>

namespace ks {

class Log;

class Platform {
 public:
  explicit Platform(Log& log) : log_(log) {}

  /// Opens an http or https link in the user's browser (never through a shell). Anything
  /// else is refused and logged. Returns whether the link was accepted.
  bool openLink(const std::string& url);
  /// Only http:// and https:// links with a host and no control characters or spaces.
  static bool isSafeLink(const std::string& url);
  /// Whether accepted links are handed to the desktop (off when headless: only recorded).
  void setLaunchLinks(bool on) { launch_ = on; }
  /// The last accepted links, oldest first (at most kKeptLinks: a long run stays bounded).
  const std::vector<std::string>& openedLinks() const { return opened_; }
  static constexpr size_t kKeptLinks = 256;

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  void setKeepScreenAwake(bool on) { keepAwake_ = on; }
  bool keepScreenAwake() const { return keepAwake_; }
  void setPointerVisible(bool on) { pointerVisible_ = on; }
  bool pointerVisible() const { return pointerVisible_; }
  void setPointerLocked(bool on) { pointerLocked_ = on; }
  bool pointerLocked() const { return pointerLocked_; }

  /// The back key (Escape on desktop) held down this frame; set by the input layer.
  bool backKeyHeld() const { return backHeld_; }
  void setBackKeyHeld(bool held) { backHeld_ = held; }

 private:
  Log& log_;
  std::vector<std::string> opened_;
  bool launch_ = false;
  bool quitRequested_ = false;
  bool keepAwake_ = false;
  bool pointerVisible_ = true;
  bool pointerLocked_ = false;
  bool backHeld_ = false;
};

}  // namespace ks
