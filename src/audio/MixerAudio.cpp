#include "audio/MixerAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "audio/VolumeMath.h"

namespace ks {

namespace {

// clang-format off
#define KS_MIXER_FUNCTIONS(X)                                                       \
  X(OpenAudio) X(CloseAudio) X(QuerySpec) X(AllocateChannels) X(HaltChannel)       \
  X(FreeChunk) X(LoadWAV_RW) X(Playing) X(GetChunk) X(Volume) X(RegisterEffect)     \
  X(UnregisterEffect) X(PlayChannelTimed) X(Pause) X(Resume)
// clang-format on

// SDL_mixer is loaded when a sound device is first opened, not with the program: it brings a
// long tail of codec libraries (more than half of the program's loading time before main), and
// a window's device is opened beside the running game. Set once it loaded, never unloaded.
struct MixerLibrary {
#define KS_MIXER_FUNCTION(name) decltype(&Mix_##name) name = nullptr;
  KS_MIXER_FUNCTIONS(KS_MIXER_FUNCTION)
#undef KS_MIXER_FUNCTION
};
const MixerLibrary* mix = nullptr;

/// Loads SDL_mixer once; nullptr (and why) when it or one of its functions is missing.
const MixerLibrary* loadMixer(std::string* whyNot) {
  static const std::string failure = [] {
    void* handle = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return std::string(dlerror());
    static MixerLibrary lib;
    std::string missing;
#define KS_MIXER_FUNCTION(name)                                                 \
  lib.name = reinterpret_cast<decltype(lib.name)>(dlsym(handle, "Mix_" #name)); \
  if (!lib.name) missing += std::string(missing.empty() ? "" : ", ") + "Mix_" #name;
    KS_MIXER_FUNCTIONS(KS_MIXER_FUNCTION)
#undef KS_MIXER_FUNCTION
    if (!missing.empty()) return "SDL_mixer lacks " + missing;
    mix = &lib;
    return std::string();
  }();
  if (!failure.empty() && whyNot) *whyNot = "SDL_mixer did not load: " + failure;
  return mix;
}

constexpr int kStartChannels = 32;
constexpr int kMaxChannels = 256;
constexpr int kChunkFrames = 1024;
// Every channel plays at this share of its volume, so that the sounds a scene plays at once
// (music, engine, a click or two, stacked typing ticks) sum below full scale instead of clipping.
constexpr float kHeadroom = 0.45f;

/// A mono 16-bit clip as an in-memory WAV file, so SDL_mixer converts it to the device format.
std::vector<uint8_t> wavBytes(const AudioClip& clip) {
  const auto dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
  std::vector<uint8_t> out(44 + dataBytes);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  auto put16 = [&](size_t at, uint16_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  std::memcpy(out.data(), "RIFF", 4);
  put32(4, 36 + dataBytes);
  std::memcpy(out.data() + 8, "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);  // PCM
  put16(22, 1);  // mono
  put32(24, static_cast<uint32_t>(clip.sampleRate));
  put32(28, static_cast<uint32_t>(clip.sampleRate * 2));
  put16(32, 2);
  put16(34, 16);
  std::memcpy(out.data() + 36, "data", 4);
  put32(40, dataBytes);
  for (size_t i = 0; i < clip.samples.size(); ++i) {
    put16(44 + 2 * i, static_cast<uint16_t>(clip.samples[i]));
  }
  return out;
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(std::shared_ptr<const ClipLibrary> clips,
                                             std::string* whyNot) {
  auto fail = [&](std::string why) {
    if (whyNot) *whyNot = std::move(why);
    return std::unique_ptr<MixerAudio>();
  };
  if (!clips) return fail("no clips");
  std::string notLoaded;
  if (!loadMixer(&notLoaded)) return fail(notLoaded);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return fail(std::string("audio init failed: ") + SDL_GetError());
  }
  if (mix->OpenAudio(clips->sampleRate(), AUDIO_S16SYS, 2, kChunkFrames) != 0) {
    // The audio subsystem is left up: taking it down waits out SDL's device watch (up to a
    // tenth of a second), and a game without a device has no use for the wait.
    return fail(std::string("no audio device: ") + SDL_GetError());
  }
  int rate = 0;
  int channels = 0;
  Uint16 format = 0;
  mix->QuerySpec(&rate, &format, &channels);
  if (format != AUDIO_S16SYS) {
    mix->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail("audio device refused 16-bit samples");
  }
  std::unique_ptr<MixerAudio> audio(new MixerAudio(std::move(clips), rate, channels));
  if (!audio->loadClips(whyNot)) return nullptr;  // the destructor closes the device
  return audio;
}

MixerAudio::MixerAudio(std::shared_ptr<const ClipLibrary> clips, int rate, int channels)
    : library_(std::move(clips)), rate_(rate), outputChannels_(channels) {
  channels_.resize(static_cast<size_t>(mix->AllocateChannels(kStartChannels)));
}

MixerAudio::~MixerAudio() {
  mix->HaltChannel(-1);  // removes the engine effects before their voices go
  sources_.clear();
  for (auto& [name, clip] : clips_) mix->FreeChunk(clip.chunk);
  mix->CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::loadClips(std::string* whyNot) {
  if (!load(library_->effects(), whyNot)) return false;
  if (!library_->musicReady()) return true;  // loaded when made (passTime)
  musicLoaded_ = true;
  return load(library_->music(), whyNot);
}

void MixerAudio::passTime(double) {
  if (musicLoaded_ || !library_->musicReady()) return;
  musicLoaded_ = true;
  std::string why;
  if (!load(library_->music(), &why)) std::fprintf(stderr, "kerbside: sound: %s\n", why.c_str());
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (const WaitingPlay& w : waiting) play(w.source, w.clip, w.loop, w.volume);
}

bool MixerAudio::load(const std::vector<AudioClip>& clips, std::string* whyNot) {
  for (const AudioClip& clip : clips) {
    const std::vector<uint8_t> bytes = wavBytes(clip);
    Mix_Chunk* chunk =
        mix->LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk) {
      if (whyNot) *whyNot = "clip " + clip.name + " did not load: " + SDL_GetError();
      return false;
    }
    clips_[clip.name] = Clip{chunk, clip.gain};
  }
  return true;
}

void MixerAudio::engineEffect(int, void* stream, int length, void* voice) {
  auto* v = static_cast<EngineVoice*>(voice);
  const int frames = length / (2 * v->outputChannels);
  v->tone.renderPcm16(static_cast<int16_t*>(stream), frames, v->outputChannels, 1.0f);
}

int MixerAudio::createSource() {
  const int id = nextId_++;
  sources_[id] = Source{};
  return id;
}

void MixerAudio::destroySource(int source) {
  if (!sources_.count(source)) return;
  dropWaiting(source);
  halt(source, false);
  sources_.erase(source);
}

bool MixerAudio::owns(int ch, int source, bool main) const {
  const ChannelUse& use = channels_[static_cast<size_t>(ch)];
  return use.source == source && use.main == main && mix->Playing(ch) &&
         mix->GetChunk(ch) == use.chunk;
}

int MixerAudio::freeChannel() {
  const int count = static_cast<int>(channels_.size());
  for (int ch = 0; ch < count; ++ch) {
    if (!mix->Playing(ch)) return ch;
  }
  if (count >= kMaxChannels) return -1;
  channels_.resize(static_cast<size_t>(mix->AllocateChannels(count * 2)));
  return static_cast<int>(channels_.size()) > count ? count : -1;
}

void MixerAudio::applyVolume(int ch) {
  const ChannelUse& use = channels_[static_cast<size_t>(ch)];
  const auto it = sources_.find(use.source);
  const float sourceVolume = it != sources_.end() ? it->second.volume : 0.0f;
  const float v = use.clipGain * sourceVolume * use.shotVolume * listenerVolume_ * kHeadroom;
  mix->Volume(ch, static_cast<int>(std::lround(saneVolume(v) * MIX_MAX_VOLUME)));
}

int MixerAudio::start(int source, const Clip& clip, bool loop, bool main, float shotVolume,
                      EngineVoice* engine) {
  const int ch = freeChannel();
  if (ch < 0) return -1;
  channels_[static_cast<size_t>(ch)] = {source, main, shotVolume, clip.gain, clip.chunk};
  // While the listener is paused a new sound starts held: silent until it is paused.
  if (paused_)
    mix->Volume(ch, 0);
  else
    applyVolume(ch);
  if (engine) mix->RegisterEffect(ch, &MixerAudio::engineEffect, nullptr, engine);
  if (mix->PlayChannelTimed(ch, clip.chunk, loop ? -1 : 0, -1) < 0) {
    if (engine) mix->UnregisterEffect(ch, &MixerAudio::engineEffect);
    channels_[static_cast<size_t>(ch)] = {};
    return -1;
  }
  if (paused_) {
    mix->Pause(ch);
    applyVolume(ch);
  }
  return ch;
}

void MixerAudio::halt(int source, bool mainOnly) {
  for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
    if (owns(ch, source, true) || (!mainOnly && owns(ch, source, false))) mix->HaltChannel(ch);
  }
  if (auto it = sources_.find(source); it != sources_.end()) {
    it->second.engine.reset();  // its channel is halted, so the audio thread no longer reads it
    it->second.mainClip.clear();
  }
}

bool MixerAudio::play(int source, std::string_view clipName, bool loop, float volume) {
  const auto it = sources_.find(source);
  const auto clip = clips_.find(clipName);
  dropWaiting(source);
  if (it != sources_.end() && clip == clips_.end() && !musicLoaded_) {
    // Not among the effects: a music loop still being made. It starts once it is there.
    halt(source, true);
    waiting_.push_back({source, std::string(clipName), loop, volume});
    return true;
  }
  if (it == sources_.end() || clip == clips_.end()) return false;
  halt(source, true);
  Source& s = it->second;
  s.volume = saneVolume(volume);
  s.mainClip = clip->first;
  if (clipName == "engine") {
    s.engine = std::make_unique<EngineVoice>(rate_, s.rev, outputChannels_);
  }
  return start(source, clip->second, loop, true, 1.0f, s.engine.get()) >= 0;
}

bool MixerAudio::playOneShot(int source, std::string_view clipName, float volume) {
  const auto clip = clips_.find(clipName);
  if (!sources_.count(source) || clip == clips_.end()) return false;
  return start(source, clip->second, false, false, saneVolume(volume), nullptr) >= 0;
}

void MixerAudio::stop(int source) {
  dropWaiting(source);
  halt(source, false);
}

bool MixerAudio::isPlaying(int source) const {
  for (const WaitingPlay& w : waiting_)
    if (w.source == source) return true;
  for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
    if (owns(ch, source, true) || owns(ch, source, false)) return true;
  }
  return false;
}

void MixerAudio::setSourceVolume(int source, float volume) {
  const auto it = sources_.find(source);
  if (it == sources_.end()) return;
  it->second.volume = saneVolume(volume);
  for (WaitingPlay& w : waiting_)
    if (w.source == source) w.volume = volume;
  for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
    if (owns(ch, source, true) || owns(ch, source, false)) applyVolume(ch);
  }
}

void MixerAudio::setEngineRev(int source, float rev) {
  const auto it = sources_.find(source);
  if (it == sources_.end()) return;
  it->second.rev = saneVolume(rev);
  if (it->second.engine) it->second.engine->tone.setRev(it->second.rev);
}

void MixerAudio::setListenerVolume(float volume) {
  listenerVolume_ = saneVolume(volume);
  for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
    if (mix->Playing(ch) && channels_[static_cast<size_t>(ch)].source >= 0) applyVolume(ch);
  }
}

void MixerAudio::setListenerPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused)
    mix->Pause(-1);
  else
    mix->Resume(-1);
}

std::vector<std::string> MixerAudio::clipNames() const { return library_->names(); }

int MixerAudio::activeChannels() const { return mix->Playing(-1); }

}  // namespace ks
