#pragma once
#include <atomic>
#include <future>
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

  /// Synthesises all effects and music loops; with `musicInBackground` the music loops are
  /// made on a thread of their own while the game goes on (see musicReady()).
  explicit ClipLibrary(int sampleRate = kSampleRate, bool musicInBackground = false);
  /// Gives up music still being made rather than waiting for it (a game that quits at once).
  ~ClipLibrary();
  ClipLibrary(const ClipLibrary&) = delete;
  ClipLibrary& operator=(const ClipLibrary&) = delete;
  /// The clips at the standard rate, synthesised on first use and shared after that: they
  /// never change, and every runtime of a test run would otherwise make them again. The music
  /// is made in the background, so the window does not wait for it.
  static std::shared_ptr<const ClipLibrary> standard();
  /// The same clips at a rate too low to listen to, made in a fraction of the time: for runs
  /// where nothing is heard and only the clips' names and lengths count (headless).
  static std::shared_ptr<const ClipLibrary> silentTiming();
  static constexpr int kTimingRate = 1000;

  /// The clip of that name, or nullptr (waits for the music if a music loop is asked for).
  const AudioClip* find(std::string_view name) const;
  std::vector<std::string> names() const;
  /// Every clip, effects first (waits for the music).
  const std::vector<AudioClip>& clips() const;
  /// The effects, ready from the start.
  const std::vector<AudioClip>& effects() const { return effects_; }
  /// The music loops (waits for them).
  const std::vector<AudioClip>& music() const;
  /// Whether the music loops are made; never waits.
  bool musicReady() const;
  int sampleRate() const { return rate_; }

 private:
  int rate_;
  std::vector<AudioClip> effects_;
  std::atomic<bool> stopMusic_{false};  ///< before music_: alive while its thread ends
  std::shared_future<std::vector<AudioClip>> music_;
  mutable std::once_flag joined_;
  mutable std::vector<AudioClip> all_;
};

}  // namespace ks
