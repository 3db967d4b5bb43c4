#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ks {

/// Where the game's sound goes: the real mixer, or a recorder when there is nothing to hear.
///
/// A source is a player object owned by the caller (one per audio-source component). It has
/// one main sound (`play`: a clip, maybe looped) and any number of overlapping one-shots.
/// Volumes are 0..1 and multiply: clip level x source volume x listener volume. The listener
/// pause holds every sound where it is, including ones started while paused, until lifted.
/// The clip "engine" is special: while it is a source's main sound its pitch and loudness
/// follow that source's engine rev.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  /// A new silent source; ids are never reused.
  virtual int createSource() = 0;
  /// Stops the source's sounds and forgets it; later calls with the id do nothing.
  virtual void destroySource(int source) = 0;

  /// Replaces the source's main sound with `clip` from the start. False (and nothing plays)
  /// for an unknown clip or source.
  virtual bool play(int source, std::string_view clip, bool loop, float volume) = 0;
  /// Plays `clip` once on top of whatever the source is playing, scaled by `volume`.
  virtual bool playOneShot(int source, std::string_view clip, float volume) = 0;
  /// Stops the source's main sound and its one-shots.
  virtual void stop(int source) = 0;
  /// True while the source's main sound or any of its one-shots has not finished (a paused
  /// sound has not finished).
  virtual bool isPlaying(int source) const = 0;
  virtual void setSourceVolume(int source, float volume) = 0;
  /// 0 = idle, 1 = full revs; used when the source's main sound is "engine".
  virtual void setEngineRev(int source, float rev) = 0;

  /// Global volume over everything; 0 mutes.
  virtual void setListenerVolume(float volume) = 0;
  virtual float listenerVolume() const = 0;
  /// Pauses (true) or resumes (false) every sound.
  virtual void setListenerPaused(bool paused) = 0;
  virtual bool listenerPaused() const = 0;

  /// Tells the backend that `seconds` of real time passed (once per frame). Only the recorder
  /// needs it to advance its sounds; the mixer runs on the device clock.
  virtual void passTime(double seconds) = 0;

  /// Names of every playable clip.
  virtual std::vector<std::string> clipNames() const = 0;
  /// True when sound reaches a device.
  virtual bool audible() const = 0;
};

}  // namespace ks
