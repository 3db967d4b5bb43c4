#pragma once
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/AudioBackend.h"
#include "audio/ClipLibrary.h"

namespace ks {

/// The headless backend: nothing is heard, but the latest calls are recorded (a bounded ring of
/// kKeptCalls, so a long run without sound stays flat in memory) and each source's sounds
/// advance with `passTime`, so tests can read what would be playing, where, and how loud.
/// It is also what the game falls back on when no audio device opens.
class RecordingAudio : public AudioBackend {
 public:
  /// One call as it was made; `ok` is false for calls that were refused (unknown clip or source).
  struct Call {
    std::string what;  ///< create, destroy, play, play-loop, one-shot, stop, source-volume,
                       ///< engine-rev, listener-volume, listener-pause, listener-resume
    int source = -1;
    std::string clip;
    float value = 0.0f;
    bool ok = true;
  };

  /// What a source is doing now.
  struct SourceState {
    bool exists = false;
    std::string clip;  ///< main sound, empty when none
    bool loop = false;
    bool playing = false;   ///< main sound or a one-shot not finished
    bool paused = false;    ///< playing, but held by the listener pause
    double position = 0.0;  ///< seconds into the main sound
    float volume = 1.0f;
    float rev = 0.0f;
    /// Volume the main sound would be heard at now (0 when stopped, paused or muted).
    float audibleVolume = 0.0f;
    std::vector<std::string> oneShots;  ///< one-shots still sounding, oldest first
  };

  explicit RecordingAudio(std::shared_ptr<const ClipLibrary> clips);

  int createSource() override;
  void destroySource(int source) override;
  bool play(int source, std::string_view clip, bool loop, float volume) override;
  bool playOneShot(int source, std::string_view clip, float volume) override;
  void stop(int source) override;
  bool isPlaying(int source) const override;
  void setSourceVolume(int source, float volume) override;
  void setEngineRev(int source, float rev) override;
  void setListenerVolume(float volume) override;
  float listenerVolume() const override { return listenerVolume_; }
  void setListenerPaused(bool paused) override;
  bool listenerPaused() const override { return paused_; }
  void passTime(double seconds) override;
  std::vector<std::string> clipNames() const override;
  bool audible() const override { return false; }

  /// The latest calls, oldest first; older ones are dropped beyond kKeptCalls.
  static constexpr size_t kKeptCalls = 4096;
  const std::deque<Call>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  SourceState state(int source) const;
  /// Number of live sources.
  size_t sourceCount() const { return sources_.size(); }

 private:
  struct Sound {
    std::string clip;
    double length = 0.0;
    double position = 0.0;
    bool loop = false;
    float volume = 1.0f;
  };
  struct Source {
    std::optional<Sound> main;
    std::vector<Sound> oneShots;
    float volume = 1.0f;
    float rev = 0.0f;
  };

  void record(std::string what, int source, std::string clip = {}, float value = 0.0f,
              bool ok = true);
  /// Moves a sound on; false once a non-looping sound has reached its end.
  static bool advance(Sound& sound, double seconds);

  std::shared_ptr<const ClipLibrary> clips_;
  std::map<int, Source> sources_;
  std::deque<Call> calls_;
  int nextId_ = 1;
  float listenerVolume_ = 1.0f;
  bool paused_ = false;
};

}  // namespace ks
