/*
 * Builds the game's clips: the effects at once in the constructor, the music loops through a
 * shared future that runs on its own thread or on first use. Lookups try the effects first, so
 * only a name not found there waits for the music. clips() joins both lists once, on demand.
 */
#include "audio/ClipLibrary.h"

#include <chrono>

#include "audio/MusicLoops.h"
#include "audio/SoundEffects.h"

namespace ks {

ClipLibrary::ClipLibrary(int sampleRate, bool musicInBackground)
    : rate_(sampleRate), effects_(synthesiseEffects(sampleRate)) {
  auto policy = musicInBackground ? std::launch::async : std::launch::deferred;
  // The task holds the address of stopMusic_, so the flag must outlive it.
  music_ = std::async(policy, synthesiseMusic, sampleRate, &stopMusic_).share();
}

// The flag has to be set before the members go: releasing the last future of an async launch waits
// for its thread, which now ends at its next check.
ClipLibrary::~ClipLibrary() { stopMusic_ = true; }

std::shared_ptr<const ClipLibrary> ClipLibrary::standard() {
  static const std::shared_ptr<const ClipLibrary> clips =
      std::make_shared<const ClipLibrary>(kSampleRate, true);
  return clips;
}

bool ClipLibrary::musicReady() const {
  // A library made in the foreground makes its music on first use: that counts as ready.
  return music_.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

const std::vector<AudioClip>& ClipLibrary::music() const { return music_.get(); }

const std::vector<AudioClip>& ClipLibrary::clips() const {
  // Keeps two threads from both filling all_ through this const method.
  std::call_once(joined_, [this] {
    all_ = effects_;
    for (const AudioClip& loop : music()) all_.push_back(loop);
  });
  return all_;
}

std::shared_ptr<const ClipLibrary> ClipLibrary::silentTiming() {
  static const std::shared_ptr<const ClipLibrary> clips =
      std::make_shared<const ClipLibrary>(kTimingRate);
  return clips;
}

const AudioClip* ClipLibrary::find(std::string_view name) const {
  for (const AudioClip& clip : effects_)
    if (clip.name == name) return &clip;
  for (const AudioClip& clip : music())
    if (clip.name == name) return &clip;
  return nullptr;
}

std::vector<std::string> ClipLibrary::names() const {
  std::vector<std::string> out;
  for (const AudioClip& clip : clips()) out.push_back(clip.name);
  return out;
}

}  // namespace ks
