#include "audio/ClipLibrary.h"

#include "audio/MusicLoops.h"
#include "audio/SoundEffects.h"

namespace ks {

ClipLibrary::ClipLibrary(int sampleRate)
    : rate_(sampleRate), clips_(synthesiseEffects(sampleRate)) {
  for (AudioClip& loop : synthesiseMusic(sampleRate)) clips_.push_back(std::move(loop));
}

std::shared_ptr<const ClipLibrary> ClipLibrary::standard() {
  static const std::shared_ptr<const ClipLibrary> clips = std::make_shared<const ClipLibrary>();
  return clips;
}

std::shared_ptr<const ClipLibrary> ClipLibrary::silentTiming() {
  static const std::shared_ptr<const ClipLibrary> clips =
      std::make_shared<const ClipLibrary>(kTimingRate);
  return clips;
}

const AudioClip* ClipLibrary::find(std::string_view name) const {
  for (const AudioClip& clip : clips_) {
    if (clip.name == name) return &clip;
  }
  return nullptr;
}

std::vector<std::string> ClipLibrary::names() const {
  std::vector<std::string> out;
  out.reserve(clips_.size());
  for (const AudioClip& clip : clips_) out.push_back(clip.name);
  return out;
}

}  // namespace ks
