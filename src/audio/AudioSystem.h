#pragma once
// The bridge from the engine's sound data to a backend. Scripts and the scene only touch
// AudioSource components and the runtime's listener; at the end of every frame this system
// hands what they asked for to the backend and reports back which sources still sound.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "audio/AudioBackend.h"
#include "engine/Ref.h"
#include "engine/Runtime.h"

namespace ks {

class AudioSource;

class AudioSystem : public RuntimeSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// Adds the system to `rt` (once); it takes itself out again when destroyed.
  void attachTo(Runtime& rt);

  /// Once per frame: advances the backend by the frame's real time, applies listener changes,
  /// then every source's play / one-shot / stop requests, volume and engine rev.
  void frameEnds(Runtime& rt) override;
  /// Silences the sources of the scene being left; objects kept across loads keep theirs.
  void sceneReleasing(Runtime& rt) override;

  /// The player's volumes, 0..1, on top of every source's own and the listener's: `master`
  /// for all sound, `music` for the music clips ("music..."), `effects` for every other.
  void setMix(float master, float music, float effects);

  AudioBackend& backend() { return *backend_; }
  /// Moves every sound over to `next` (a device that opened after the game had started on a
  /// stand-in): each source gets a source there with its volume and rev, the listener's volume
  /// and pause carry over, and a main sound still going on a recorder starts again from its
  /// beginning there (a recorder is heard nowhere, so nothing of it was heard). One-shots
  /// still going are left behind: they were short and would now come late.
  void replaceBackend(std::unique_ptr<AudioBackend> next);
  /// The backend source standing for `source`, or -1 when it has none (yet).
  int backendSource(const AudioSource& source) const;
  /// How many times the backend has started each clip (played or as a one-shot) in this run.
  const std::map<std::string, long>& timesStarted() const { return started_; }

 private:
  struct Tracked {
    Ref<AudioSource> component;
    int id = -1;
    float volume = 1.0f;
    float rev = 0.0f;
    bool seen = false;
  };

  Tracked& track(AudioSource& source);
  void serve(Runtime& rt, AudioSource& source, Tracked& t);
  void forget(std::map<const AudioSource*, Tracked>::iterator it);
  void reportUnknownClip(Runtime& rt, const AudioSource& source, const std::string& clip);

  std::unique_ptr<AudioBackend> backend_;
  Runtime* runtime_ = nullptr;
  float listenerVolume_ = 1.0f;  // last listener state handed to the backend (with the master)
  float master_ = 1.0f, music_ = 1.0f, effects_ = 1.0f;
  float share(const std::string& clip) const;
  bool listenerPaused_ = false;
  std::map<const AudioSource*, Tracked> tracked_;
  std::set<std::string> reported_;  // "path|clip" already logged as unknown
  std::map<std::string, long> started_;
};

/// Adds sound to `rt`: the recorder when `headless`, otherwise the mixer (or silence with one
/// log line when no device opens). The caller keeps the system for as long as the runtime
/// runs and drops it before the runtime; dropping it takes it out of the runtime.
[[nodiscard]] std::unique_ptr<AudioSystem> installAudio(Runtime& rt, bool headless);
/// The same with a backend opened beforehand (the window opens the device on another thread
/// while it makes its first frame ready).
[[nodiscard]] std::unique_ptr<AudioSystem> installAudio(Runtime& rt,
                                                        std::unique_ptr<AudioBackend> backend);

}  // namespace ks
