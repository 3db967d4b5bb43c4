/*
 * Models one video at a time: it waits, becomes ready, shows, and waits again once closed. Time
 * moves only through advance(), and the wait is counted only between videos.
 */
#include "ads/sdk/VideoAds.h"

namespace ks::adsdk {

void VideoAds::initialise(const std::string& gameId) {
  calls_.push_back("initialise " + gameId);
  // A repeated call is recorded but does not restart the wait.
  if (initialised_) return;
  initialised_ = true;
  wait_ = kReadyDelay;
}

bool VideoAds::isReady(const std::string& placement) const {
  (void)placement;  // one placement only
  return initialised_ && ready_ && !showing_;
}

void VideoAds::show(const std::string& placement) {
  if (!isReady(placement)) {
    calls_.push_back("show " + placement + " not ready");
    return;
  }
  calls_.push_back("show " + placement);
  ready_ = false;
  showing_ = true;
}

void VideoAds::close() {
  if (!showing_) return;
  calls_.push_back("close");
  showing_ = false;
  wait_ = kReadyDelay;
}

void VideoAds::advance(double seconds) {
  if (!initialised_ || ready_ || showing_) return;
  wait_ -= seconds;
  // The tolerance keeps rounding in many small steps from delaying readiness by a frame.
  if (wait_ <= 1e-9) ready_ = true;
}

}  // namespace ks::adsdk
