#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioBackend.h"
#include "audio/ClipLibrary.h"
#include "audio/EngineTone.h"

struct Mix_Chunk;

namespace ks {

/// Sound through SDL_mixer. Every sound (music loops included) plays on a mixer channel of
/// its own, so one-shots overlap; the channel table records which source owns which channel.
/// The engine note is an effect on its channel that writes the live EngineTone over the idle
/// loop. All calls come from the game thread.
class MixerAudio : public AudioBackend {
 public:
  /// Opens the default audio device and loads every clip of `clips`. Returns nullptr and sets
  /// `whyNot` when there is no usable device.
  static std::unique_ptr<MixerAudio> open(std::shared_ptr<const ClipLibrary> clips,
                                          std::string* whyNot);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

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
  /// Loads the music loops once the library has made them and starts the plays that waited.
  void passTime(double) override;
  std::vector<std::string> clipNames() const override;
  bool audible() const override { return true; }

  /// Device settings actually obtained.
  int deviceRate() const { return rate_; }
  int deviceChannels() const { return outputChannels_; }
  /// Mixer channels currently sounding (paused ones included), for tests and diagnostics.
  int activeChannels() const;

 private:
  struct Clip {
    Mix_Chunk* chunk = nullptr;
    float gain = 1.0f;
  };
  /// The live engine note of one source, read by the audio thread.
  struct EngineVoice {
    EngineVoice(int rate, float rev, int channels) : tone(rate, rev), outputChannels(channels) {}
    EngineTone tone;
    int outputChannels;
  };
  struct Source {
    float volume = 1.0f;
    float rev = 0.0f;
    std::string mainClip;
    std::unique_ptr<EngineVoice> engine;
  };
  /// Who a mixer channel was last started for.
  struct ChannelUse {
    int source = -1;
    bool main = false;
    float shotVolume = 1.0f;
    float clipGain = 1.0f;
    Mix_Chunk* chunk = nullptr;
  };

  MixerAudio(std::shared_ptr<const ClipLibrary> clips, int rate, int channels);
  bool loadClips(std::string* whyNot);
  bool load(const std::vector<AudioClip>& clips, std::string* whyNot);
  /// A play of a music loop asked for before the loops were made.
  struct WaitingPlay {
    int source;
    std::string clip;
    bool loop;
    float volume;
  };
  void dropWaiting(int source) {
    std::erase_if(waiting_, [source](const WaitingPlay& w) { return w.source == source; });
  }
  static void engineEffect(int channel, void* stream, int length, void* voice);

  /// True while channel `ch` is still sounding for `source` (as its main sound when `main`).
  bool owns(int ch, int source, bool main) const;
  int freeChannel();
  int start(int source, const Clip& clip, bool loop, bool main, float shotVolume,
            EngineVoice* engine);
  void halt(int source, bool mainOnly);
  void applyVolume(int ch);

  std::shared_ptr<const ClipLibrary> library_;
  std::map<std::string, Clip, std::less<>> clips_;
  std::map<int, Source> sources_;
  std::vector<ChannelUse> channels_;
  bool musicLoaded_ = false;
  std::vector<WaitingPlay> waiting_;
  int rate_;
  int outputChannels_;
  int nextId_ = 1;
  float listenerVolume_ = 1.0f;
  bool paused_ = false;
};

}  // namespace ks
