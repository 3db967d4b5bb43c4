/*
 * Chooses between the mixer and the silent recorder. The clip library is settled first, because
 * the `silent` helper refers to `clips` and either backend is built on it; a mixer that fails to
 * open supplies the reason for the log line.
 */
#include "audio/AudioFactory.h"

#include <string>

#include "audio/MixerAudio.h"
#include "audio/RecordingAudio.h"

namespace ks {

std::unique_ptr<AudioBackend> makeAudio(bool headless, const AudioLogFn& log,
                                        std::shared_ptr<const ClipLibrary> clips) {
  // Headless runs hear nothing: only the clips' names and lengths matter there.
  if (!clips) clips = headless ? ClipLibrary::silentTiming() : ClipLibrary::standard();
  auto silent = [&](std::string_view why) -> std::unique_ptr<AudioBackend> {
    if (log) log("sound: off (" + std::string(why) + ")");
    return std::make_unique<RecordingAudio>(clips);
  };
  if (headless) return silent("headless run");
  std::string whyNot;
  if (auto mixer = MixerAudio::open(clips, &whyNot)) return mixer;
  return silent(whyNot);
}

}  // namespace ks
