/*
 * Carries what AudioSource components ask for during a frame to the sound backend when the frame
 * ends. tracked_ ties each component to a backend source and remembers the volume and rev last
 * sent, so only changes are passed on. frameEnds() runs track() and serve() for each component,
 * then destroys the sources of those it did not meet. The backend can be exchanged while sources
 * exist, because components never hold its ids.
 */
#include "audio/AudioSystem.h"

#include <algorithm>

#include "audio/AudioFactory.h"
#include "audio/RecordingAudio.h"
#include "engine/components/World.h"

namespace ks {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  listenerVolume_ = backend_->listenerVolume();
  listenerPaused_ = backend_->listenerPaused();
}

// An attached runtime must still exist at this point, since the system takes itself off its list.
AudioSystem::~AudioSystem() {
  if (runtime_) runtime_->removeSystem(this);
}

void AudioSystem::attachTo(Runtime& rt) {
  if (runtime_) return;
  runtime_ = &rt;
  rt.addSystem(this);
}

// The map key is a bare address that a later component may reuse, so an entry counts only while
// its reference still leads to this very component. Otherwise the answer is -1.
int AudioSystem::backendSource(const AudioSource& source) const {
  const auto it = tracked_.find(&source);
  return it != tracked_.end() && it->second.component.get() == &source ? it->second.id : -1;
}

void AudioSystem::forget(std::map<const AudioSource*, Tracked>::iterator it) {
  backend_->destroySource(it->second.id);
  tracked_.erase(it);
}

AudioSystem::Tracked& AudioSystem::track(AudioSource& source) {
  auto it = tracked_.find(&source);
  if (it != tracked_.end() && it->second.component.get() != &source) {
    forget(it);  // a new component where a released one used to be
    it = tracked_.end();
  }
  if (it == tracked_.end()) {
    Tracked t;
    t.component = refTo(&source);
    t.id = backend_->createSource();
    it = tracked_.emplace(&source, std::move(t)).first;
  }
  it->second.seen = true;
  return it->second;
}

// Moves the tracked sources to another backend under new ids. Only a recorder can be asked what
// was playing, so main sounds carry over from it alone and start from the beginning; one-shots do
// not carry over. The old backend is replaced last because `recorder` points into it.
void AudioSystem::replaceBackend(std::unique_ptr<AudioBackend> next) {
  if (!next) return;
  const auto* recorder = dynamic_cast<const RecordingAudio*>(backend_.get());
  next->setListenerVolume(listenerVolume_);
  next->setListenerPaused(listenerPaused_);
  for (auto& [ptr, t] : tracked_) {
    const int id = next->createSource();
    next->setSourceVolume(id, t.volume);
    next->setEngineRev(id, t.rev);
    if (recorder) {
      const RecordingAudio::SourceState was = recorder->state(t.id);
      if (!was.clip.empty()) next->play(id, was.clip, was.loop, t.volume);
    }
    t.id = id;
  }
  backend_ = std::move(next);
}

void AudioSystem::reportUnknownClip(Runtime& rt, const AudioSource& source,
                                    const std::string& clip) {
  const std::string path = source.entity().path();
  // insert() reports true only for a new pair of path and clip, so a source repeating a bad name
  // each frame logs one error.
  if (reported_.insert(path + "|" + clip).second) {
    rt.log().error("sound: no clip named '" + clip + "' (played by " + path + ")");
  }
}

// Only stores the levels; they reach the backend at the next frameEnds().
void AudioSystem::setMix(float master, float music, float effects) {
  master_ = std::clamp(master, 0.0f, 1.0f);
  music_ = std::clamp(music, 0.0f, 1.0f);
  effects_ = std::clamp(effects, 0.0f, 1.0f);
}

float AudioSystem::share(const std::string& clip) const {
  return clip.starts_with("music") ? music_ : effects_;
}

void AudioSystem::serve(Runtime& rt, AudioSource& source, Tracked& t) {
  std::vector<AudioSource::Request> requests;
  // The swap empties the component's queue, so no request is served twice, and those of an
  // inactive source are dropped rather than played when it returns.
  requests.swap(source.requests);
  if (!source.live()) {
    // An inactive object is silent: whatever it asked for while (or before) going away.
    if (backend_->isPlaying(t.id)) backend_->stop(t.id);
    source.setPlayingState(false);
    return;
  }
  // With a source volume of 0.8 and effects at 0.5 the backend gets 0.4; a clip whose name starts
  // with "music" takes the music level instead.
  const float volume = source.volume * share(source.clip);
  if (volume != t.volume) {
    t.volume = volume;
    backend_->setSourceVolume(t.id, t.volume);
  }
  if (source.rev != t.rev) {
    t.rev = source.rev;
    backend_->setEngineRev(t.id, t.rev);
  }
  for (const AudioSource::Request& r : requests) {
    switch (r.kind) {
      case AudioSource::Request::Play:
        if (r.clip.empty()) {
          backend_->stop(t.id);
        } else if (!backend_->play(t.id, r.clip, source.loop, source.volume * share(r.clip))) {
          reportUnknownClip(rt, source, r.clip);
        } else {
          ++started_[r.clip];
        }
        break;
      case AudioSource::Request::OneShot:
        if (r.clip.empty()) break;
        if (!backend_->playOneShot(t.id, r.clip, share(r.clip)))
          reportUnknownClip(rt, source, r.clip);
        else
          ++started_[r.clip];
        break;
      case AudioSource::Request::Stop:
        backend_->stop(t.id);
        break;
    }
  }
  // Read after the requests, so a Play served in this frame already shows in the component's
  // playing state.
  source.setPlayingState(backend_->isPlaying(t.id));
}

void AudioSystem::frameEnds(Runtime& rt) {
  // Sounds already going move on by this frame's real time before new ones start.
  backend_->passTime(rt.clock().unscaledFrameTime);
  const Listener& listener = rt.listener();
  // The master level is folded into the listener volume: 0.8 at a master of 0.5 is sent as 0.4.
  // This precedes serve(), so new sounds start under the current level.
  if (listener.volume * master_ != listenerVolume_) {
    listenerVolume_ = listener.volume * master_;
    backend_->setListenerVolume(listenerVolume_);
  }
  if (listener.paused != listenerPaused_) {
    listenerPaused_ = listener.paused;
    backend_->setListenerPaused(listenerPaused_);
  }
  // Marks are cleared, set again by track() for each component met, and whatever remains unmarked
  // is forgotten below.
  for (auto& [ptr, t] : tracked_) t.seen = false;
  rt.forEachComponent<AudioSource>([&](AudioSource& source) { serve(rt, source, track(source)); });
  for (auto it = tracked_.begin(); it != tracked_.end();) {
    // The next position is taken first because forget() erases the entry and invalidates its
    // iterator.
    auto next = std::next(it);
    if (!it->second.seen) forget(it);  // released with its object
    it = next;
  }
}

// Drops sources whose component is gone or whose topmost parent is a root of the current scene.
// Objects under other roots keep their sources, so their sounds play on through the change; with
// no scene only dead entries go.
void AudioSystem::sceneReleasing(Runtime& rt) {
  const Scene* scene = rt.scene();
  auto inLeavingScene = [scene](const Entity& e) {
    const Entity* root = &e;
    while (root->parent()) root = root->parent();
    if (!scene) return false;
    for (const auto& r : scene->roots) {
      if (r.get() == root) return true;
    }
    return false;
  };
  for (auto it = tracked_.begin(); it != tracked_.end();) {
    auto next = std::next(it);
    const AudioSource* source = it->second.component.get();
    if (!source || inLeavingScene(source->entity())) forget(it);
    it = next;
  }
}

std::unique_ptr<AudioSystem> installAudio(Runtime& rt, bool headless) {
  return installAudio(rt,
                      makeAudio(headless, [&rt](std::string_view line) { rt.log().info(line); }));
}

std::unique_ptr<AudioSystem> installAudio(Runtime& rt, std::unique_ptr<AudioBackend> backend) {
  auto system = std::make_unique<AudioSystem>(std::move(backend));
  system->attachTo(rt);
  return system;
}

}  // namespace ks
