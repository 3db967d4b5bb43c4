#pragma once
// Our stand-in for the video-ad SDK. Until it is initialised no video is ever ready; the game
// never initialises it, so its requests always fall back on the interstitial.
#include <string>
#include <vector>

namespace ks::adsdk {

class VideoAds {
 public:
  /// Real seconds from initialisation until the first video is ready.
  static constexpr double kReadyDelay = 2.0;

  void initialise(const std::string& gameId);
  bool initialised() const { return initialised_; }
  /// A video is ready for `placement` ("" is the default placement).
  bool isReady(const std::string& placement = "") const;
  /// Shows a ready video full-screen; nothing when none is ready.
  void show(const std::string& placement = "");
  bool showing() const { return showing_; }
  /// The player finished or skipped the video; the next one gets ready after the delay.
  void close();
  void advance(double seconds);

  const std::vector<std::string>& calls() const { return calls_; }

 private:
  bool initialised_ = false;
  bool ready_ = false;
  bool showing_ = false;
  double wait_ = 0;
  std::vector<std::string> calls_;
};

}  // namespace ks::adsdk
