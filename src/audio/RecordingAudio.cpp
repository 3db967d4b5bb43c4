/*
 * Keeps a small model of what each source would be playing and logs the calls that change it. The
 * calls that need a source look it up in `sources_`, and play and playOneShot also need the clip
 * in the library; a refused call is still logged, with ok false, and changes nothing. Playback
 * positions move only in passTime, which the owner has to call for sounds to progress and finish.
 * The listener's volume and pause are held once for the whole backend and combined with a source's
 * own values when state is read.
 */
#include "audio/RecordingAudio.h"

#include <cmath>

#include "audio/VolumeMath.h"

namespace ks {

RecordingAudio::RecordingAudio(std::shared_ptr<const ClipLibrary> clips)
    : clips_(std::move(clips)) {}

void RecordingAudio::record(std::string what, int source, std::string clip, float value, bool ok) {
  if (calls_.size() >= kKeptCalls) calls_.pop_front();
  calls_.push_back({std::move(what), source, std::move(clip), value, ok});
}

int RecordingAudio::createSource() {
  // Ids only count up from 1, so a destroyed source's id is not handed out again.
  const int id = nextId_++;
  sources_[id] = Source{};
  record("create", id);
  return id;
}

void RecordingAudio::destroySource(int source) {
  const bool known = sources_.erase(source) > 0;
  record("destroy", source, {}, 0.0f, known);
}

bool RecordingAudio::play(int source, std::string_view clip, bool loop, float volume) {
  const auto it = sources_.find(source);
  const AudioClip* found = clips_ ? clips_->find(clip) : nullptr;
  const bool ok = it != sources_.end() && found != nullptr;
  record(loop ? "play-loop" : "play", source, std::string(clip), saneVolume(volume), ok);
  if (!ok) return false;
  Source& s = it->second;
  s.volume = saneVolume(volume);
  // Replaces the main sound from position 0; one-shots already sounding on the source carry on.
  s.main = Sound{found->name, found->seconds(), 0.0, loop, 1.0f};
  return true;
}

bool RecordingAudio::playOneShot(int source, std::string_view clip, float volume) {
  const auto it = sources_.find(source);
  const AudioClip* found = clips_ ? clips_->find(clip) : nullptr;
  const bool ok = it != sources_.end() && found != nullptr;
  record("one-shot", source, std::string(clip), saneVolume(volume), ok);
  if (!ok) return false;
  it->second.oneShots.push_back(
      Sound{found->name, found->seconds(), 0.0, false, saneVolume(volume)});
  return true;
}

void RecordingAudio::stop(int source) {
  const auto it = sources_.find(source);
  record("stop", source, {}, 0.0f, it != sources_.end());
  if (it == sources_.end()) return;
  it->second.main.reset();
  it->second.oneShots.clear();
}

bool RecordingAudio::isPlaying(int source) const {
  const auto it = sources_.find(source);
  return it != sources_.end() && (it->second.main || !it->second.oneShots.empty());
}

void RecordingAudio::setSourceVolume(int source, float volume) {
  const auto it = sources_.find(source);
  record("source-volume", source, {}, saneVolume(volume), it != sources_.end());
  if (it != sources_.end()) it->second.volume = saneVolume(volume);
}

void RecordingAudio::setEngineRev(int source, float rev) {
  const auto it = sources_.find(source);
  record("engine-rev", source, {}, saneVolume(rev), it != sources_.end());
  if (it != sources_.end()) it->second.rev = saneVolume(rev);
}

void RecordingAudio::setListenerVolume(float volume) {
  listenerVolume_ = saneVolume(volume);
  // Listener calls belong to no source, so they are logged under -1.
  record("listener-volume", -1, {}, listenerVolume_);
}

void RecordingAudio::setListenerPaused(bool paused) {
  paused_ = paused;
  record(paused ? "listener-pause" : "listener-resume", -1);
}

bool RecordingAudio::advance(Sound& sound, double seconds) {
  // A looping sound of 2 s at 1.5 s, moved on by 1 s, reaches 2.5 and wraps to 0.5. A loop of zero
  // length counts as finished, since fmod by zero would make the position NaN.
  sound.position += seconds;
  if (sound.position < sound.length) return true;
  if (!sound.loop || sound.length <= 0.0) return false;
  sound.position = std::fmod(sound.position, sound.length);
  return true;
}

void RecordingAudio::passTime(double seconds) {
  // Written as a negated comparison so that a NaN step is turned away along with zero and negative
  // ones.
  if (paused_ || !(seconds > 0.0)) return;
  for (auto& [id, s] : sources_) {
    if (s.main && !advance(*s.main, seconds)) s.main.reset();
    std::erase_if(s.oneShots, [seconds](Sound& shot) { return !advance(shot, seconds); });
  }
}

std::vector<std::string> RecordingAudio::clipNames() const {
  return clips_ ? clips_->names() : std::vector<std::string>{};
}

RecordingAudio::SourceState RecordingAudio::state(int source) const {
  SourceState out;
  const auto it = sources_.find(source);
  // An unknown source gives the default state, with exists false.
  if (it == sources_.end()) return out;
  const Source& s = it->second;
  out.exists = true;
  out.volume = s.volume;
  out.rev = s.rev;
  out.playing = s.main.has_value() || !s.oneShots.empty();
  out.paused = out.playing && paused_;
  if (s.main) {
    out.clip = s.main->clip;
    out.loop = s.main->loop;
    out.position = s.main->position;
    // One-shots do not count here: a source with only one-shots has playing true but audibleVolume
    // 0.
    if (!paused_) out.audibleVolume = s.volume * listenerVolume_;
  }
  for (const Sound& shot : s.oneShots) out.oneShots.push_back(shot.clip);
  return out;
}

}  // namespace ks
