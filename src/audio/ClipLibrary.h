#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioClip.h"

namespace ks {

/// Every clip the game can play, synthesised once at start-up.
class ClipLibrary {
 public:
  static constexpr int kSampleRate = 22050;

  /// Synthesises all effects and music loops.
  explicit ClipLibrary(int sampleRate = kSampleRate);
  /// The clips at the standard rate, synthesised on first use and shared after that: they
  /// never change, and every runtime of a test run would otherwise make them again.
  static std::shared_ptr<const ClipLibrary> standard();
  /// The same clips at a rate too low to listen to, made in a fraction of the time: for runs
  /// where nothing is heard and only the clips' names and lengths count (headless).
  static std::shared_ptr<const ClipLibrary> silentTiming();
  static constexpr int kTimingRate = 1000;

  /// The clip of that name, or nullptr.
  const AudioClip* find(std::string_view name) const;
  std::vector<std::string> names() const;
  const std::vector<AudioClip>& clips() const { return clips_; }
  int sampleRate() const { return rate_; }

 private:
  int rate_;
  std::vector<AudioClip> clips_;
};

}  // namespace ks
