#include "app/GameSession.h"

#include <SDL.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>

#include "app/GameLayers.h"
#include "app/InstallPaths.h"
#include "app/LevelBot.h"
#include "app/MissionBot.h"
#include "app/OptionsEffects.h"
#include "app/VehicleModels.h"
#include "app/WindowLoop.h"
#include "audio/AudioFactory.h"
#include "audio/AudioSystem.h"
#include "audio/ClipLibrary.h"
#include "audio/RecordingAudio.h"
#include "engine/DataDirectory.h"
#include "engine/PrefStore.h"
#include "game/state/BuildSettings.h"
#include "game/state/Options.h"
#include "game/state/ParkingModes.h"
#include "game/state/StoreKeys.h"
#include "render/InputCollector.h"
#include "render/InputNames.h"
#include "render/TextureArray.h"
#include "vehicle/Autopilot.h"
#include "vehicle/CarController.h"
#include "vehicle/ControlLayout.h"
#include "vehicle/PlayerCar.h"
#include "vehicle/VehicleLayer.h"

namespace ks {

struct GameSession::Layers {
  GameSystems systems;
};

bool GameSession::open(const CommandLine& cl, std::string& error) {
  cl_ = cl;
  std::string dir = cl.dataDir.empty() ? PrefStore::defaultDirectory() : cl.dataDir;
  dataLock_ = std::make_unique<DataDirectoryLock>();
  if (!dataLock_->acquire(dir, error)) return false;
  if (!cl.headless && cl.scenario.empty() && !cl.bot) return openWindowed(dir, error);
  return setUp(dir, true, error);
}

/// The sound device being opened on the set-up thread while the game already runs: the game
/// starts on a silent stand-in and takes the device over at the first frame after it opened.
/// Nothing of the sound (its clips nor the device) is made before the first frame is shown: on
/// a busy machine every thread's work comes out of the first frame's share of the processors.
struct GameSession::SoundOpening : RuntimeSystem {
  std::thread thread;
  std::mutex lock;
  std::condition_variable woken;
  enum class Go { Wait, Open, Quit };
  Go go = Go::Wait;                      ///< under lock: what the thread is to do after set-up
  std::unique_ptr<AudioBackend> opened;  ///< set once by the thread, taken by the game
  std::vector<std::string> lines;        ///< what opening it said, for the game's log
  AudioSystem* audio = nullptr;          ///< the game's sound, on the stand-in until then
  long framesBegun = 0;

  /// Tells the thread what to do once set up: open the device, or end (a game that quits).
  void release(Go what) {
    std::lock_guard<std::mutex> hold(lock);
    if (go == Go::Wait) go = what;
    woken.notify_all();
  }
  /// On the thread: waits to be told; true to open the device.
  bool waitToOpen() {
    std::unique_lock<std::mutex> hold(lock);
    woken.wait(hold, [&] { return go != Go::Wait; });
    return go == Go::Open;
  }

  void frameBegins(Runtime& rt) override {
    if (!audio) return;
    // The second frame begins once the first is on the screen.
    if (++framesBegun == 2) release(Go::Open);
    std::unique_ptr<AudioBackend> device;
    std::vector<std::string> said;
    {
      std::lock_guard<std::mutex> hold(lock);
      device = std::move(opened);
      said.swap(lines);
    }
    if (!device) return;
    for (const std::string& line : said) rt.log().info(line);
    audio->replaceBackend(std::move(device));
    audio = nullptr;
  }
};

GameSession::GameSession() = default;

GameSession::~GameSession() {
  if (!sound_) return;
  // The device may still be opening: SDL must not be taken down under it.
  sound_->release(SoundOpening::Go::Quit);
  if (sound_->thread.joinable()) sound_->thread.join();
  if (rt_) rt_->removeSystem(sound_.get());
}

void GameSession::leaveNow(int code) {
  // A sound device still opening is not waited for: it is the system's to close.
  if (sound_) {
    sound_->release(SoundOpening::Go::Quit);
    if (rt_) rt_->removeSystem(sound_.get());
  }
  layers_.reset();
  rt_.reset();
  dataLock_.reset();
  std::fflush(nullptr);
  std::_Exit(code);
}

bool GameSession::openWindowed(const std::string& dir, std::string& error) {
  // Most of a start-up is the window, its GL context and the renderer, and most of that is
  // waiting on the display server and the driver. The runtime and its layers are made on a
  // second thread meanwhile. The sound is made there too, after the first frame is shown
  // (SDL's subsystems must not start at the same moment, and nothing of it shows), and nothing
  // waits for it: the game runs on a silent stand-in until it is there (a failed open can take
  // a tenth of a second to give up).
  window_ = std::make_shared<WindowSession>();
  // A scene named on the command line may well draw 3D in its first frame; the game's own
  // first screens do not, and their textures are made once the first frame is shown.
  if (!cl_.scene.empty()) render::TextureArray::prepare();
  auto sound = std::make_unique<SoundOpening>();
  SoundOpening* opening = sound.get();
  std::promise<bool> setUpDone;
  std::future<bool> ready = setUpDone.get_future();
  std::string setUpError;
  opening->thread =
      std::thread([this, dir, opening, &setUpError, done = std::move(setUpDone)]() mutable {
        const bool ok = setUp(dir, false, setUpError);
        done.set_value(ok);
        if (ok && opening->waitToOpen()) {
          std::vector<std::string> lines;
          auto device = makeAudio(false, [&](std::string_view line) { lines.emplace_back(line); });
          std::lock_guard<std::mutex> hold(opening->lock);
          opening->opened = std::move(device);
          opening->lines = std::move(lines);
        }
        SDL_TLSCleanup();  // SDL frees what it keeps per thread only for threads it made itself
      });
  sound_ = std::move(sound);
  if (window_->openWindow(cl_, windowError_)) window_->startDrawing(windowError_);
  if (!ready.get()) {
    sound_->thread.join();
    window_.reset();
    error = setUpError;
    return false;
  }
  sound_->audio = layers_->systems.audio;
  rt_->addSystem(sound_.get());
  window_->setModels(&layers_->systems.vehicles->models());
  return true;
}

bool GameSession::setUp(const std::string& dir, bool withSound, std::string& error) {
  const CommandLine& cl = cl_;
  RuntimeOptions o;
  o.assetDir = findAssetDirectory(cl, error);
  if (o.assetDir.empty()) return false;
  o.headless = cl.headless || !cl.scenario.empty();
  o.seed = cl.seedGiven ? cl.seed : 1;
  // The store reports trouble before the runtime (and its log) exists: keep the lines.
  struct Sink {
    Runtime* rt = nullptr;
    std::vector<std::string> early;
  };
  auto sink = std::make_shared<Sink>();
  o.prefs = std::make_unique<PrefStore>(dir + "/" + PrefStore::kFileName,
                                        [sink](const std::string& line) {
                                          if (sink->rt)
                                            sink->rt->log().error(line);
                                          else
                                            sink->early.push_back(line);
                                        });
  rt_ = std::make_unique<Runtime>(std::move(o));
  sink->rt = rt_.get();
  for (auto& l : sink->early) rt_->log().error(l);
  try {
    loadGameData(*rt_);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  // --no-ads or the player's "NoAds" = 1 leave the ad manager out of every scene.
  if (cl.noAds)
    refuseAdsForRun(*rt_);
  else
    setAdsEnabled(*rt_, keys::kNoAds.read(rt_->prefs()) != 1);
  registerAllTypes(rt_->types());
  layers_ = std::make_unique<Layers>();
  try {
    // Reads the vehicle descriptions.
    layers_->systems = installSystems(*rt_, withSound, !cl.headless);
    // A window's device opens later (openWindowed); until then a stand-in heard nowhere, with
    // the clips' names and lengths.
    if (!withSound)
      layers_->systems.audio = &rt_->keepService(
          installAudio(*rt_, std::make_unique<RecordingAudio>(ClipLibrary::silentTiming())));
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  Options::of(*rt_).applyToDrive();  // read once, before the first scene
  rt_->keepService(std::make_unique<OptionsEffects>(*rt_, layers_->systems.audio));
  return true;
}

int GameSession::run(std::string& error) {
  (void)error;
  if (!cl_.scenario.empty()) return runScenario();
  if (cl_.bot) return runBotLevels();
  if (cl_.headless) return runHeadless();
  return runWindowed();
}

int GameSession::runHeadless() {
  std::string first = cl_.scene.empty() ? rt_->build().nameAt(0) : cl_.scene;
  // The runtime's log has already said why, in one line.
  if (!rt_->enterSceneNow(first)) return 2;
  const double dt = 1.0 / 60;
  long frames = 0;
  while (!rt_->platform().quitRequested()) {
    if (cl_.frames && frames >= *cl_.frames) break;
    if (cl_.seconds && rt_->clock().realTime + 1e-9 >= *cl_.seconds) break;
    rt_->frame(dt);
    ++frames;
  }
  std::fprintf(stderr, "kerbside: ran %ld frames headless in scene '%s'\n", frames,
               rt_->sceneName().c_str());
  return 0;
}

ScenarioHooks GameSession::scenarioHooks() {
  ScenarioHooks h;
  Runtime* rt = rt_.get();
  h.drive = [rt](float throttle, float brake, float steer, float handbrake) {
    if (VehicleLayer* v = VehicleLayer::of(*rt))
      v->holdInput(DriveInput{throttle, brake, steer, handbrake});
  };
  h.teleport = [rt](Entity& target) -> std::string {
    VehicleLayer* v = VehicleLayer::of(*rt);
    return v ? v->teleport(target) : "the vehicle layer is not installed";
  };
  h.bot = [rt](double gameSeconds) { return runBot(*rt, gameSeconds); };
  h.carSpeed = [rt](float& kmh) -> std::string {
    CarController* car = playerCar(*rt);
    if (!car) return "no live car";
    kmh = car->signedSpeed();
    return "";
  };
  h.layout = [] { return std::string(controlLayoutName(controlLayout())); };
  // Keys go through the same input layer as a window's; once one was sent, every frame
  // clears what was pressed in the frame before, as a window's frame does.
  struct HeadlessInput {
    render::InputCollector input;
    bool used = false;
  };
  auto keys = std::make_shared<HeadlessInput>();
  h.key = [rt, keys](const std::string& name, bool down) -> std::string {
    SDL_Scancode code = render::scancodeFromKeyName(name);
    if (code == SDL_SCANCODE_UNKNOWN) return "no key '" + name + "'";
    keys->input.handle(render::keyEvent(code, down));
    keys->used = true;
    render::fillInputFrame(keys->input.state(), rt->input());
    return "";
  };
  h.afterFrame = [rt, keys] {
    if (!keys->used) return;
    keys->input.beginFrame();
    render::fillInputFrame(keys->input.state(), rt->input());
  };
  if (AudioSystem* audio = layers_->systems.audio)
    h.soundsStarted = [audio] { return audio->timesStarted(); };
  return h;
}

int GameSession::runScenario() {
  ScenarioHooks hooks = scenarioHooks();
  std::shared_ptr<WindowSession> window;
  if (!cl_.headless) {
    // Without --headless a scenario plays in a window: every frame drawn, clicks and
    // screenshots through it.
    window = std::make_shared<WindowSession>();
    std::string error;
    if (!window->open(cl_, &layers_->systems.vehicles->models(), error)) {
      std::fprintf(stderr, "kerbside: no window: %s\n", error.c_str());
      return 1;
    }
    hooks = windowHooks(window, *rt_, std::move(hooks));
  }
  ScenarioRunner runner(*rt_, hooks);
  int code = runner.runFile(cl_.scenario);
  if (code != 0)
    std::fprintf(stderr, "kerbside: scenario failed: %s\n", runner.failure().c_str());
  else
    std::fprintf(stderr, "kerbside: scenario passed: %s\n", cl_.scenario.c_str());
  return code;
}

int GameSession::runBotLevels() {
  // "--bot 1-10" plays mode-1 levels with the stored car, as it always has; "--bot mode2:11-20"
  // plays the levels of the named mode, each with every car it can be played with.
  std::vector<std::string> texts;
  for (size_t start = 0; start <= cl_.botLevels.size();) {
    size_t space = cl_.botLevels.find(' ', start);
    if (space == std::string::npos) space = cl_.botLevels.size();
    if (space > start) texts.push_back(cl_.botLevels.substr(start, space - start));
    start = space + 1;
  }
  if (texts.empty()) texts.push_back("1-10");
  int failed = 0;
  for (const std::string& text : texts) {
    std::string error;
    auto request = parseBotRequest(text, error);
    if (!request) {
      std::fprintf(stderr, "kerbside: %s\n", error.c_str());
      return 2;
    }
    if (request->mode == "missions") {
      failed += runMissionBot(*rt_, request->levels);
      continue;
    }
    const ParkingMode* mode = nullptr;
    if (request->mode.empty()) mode = parkingMode(1);
    for (const ParkingMode& m : parkingModes())
      if (request->mode == "mode" + std::to_string(m.number)) mode = &m;
    if (!mode) {
      std::fprintf(stderr, "kerbside: --bot: no mode '%s' (mode1, mode2, mode3, missions)\n",
                   request->mode.c_str());
      return 2;
    }
    failed += runParkingBot(*rt_, *mode, request->levels, !request->mode.empty());
  }
  return failed ? 1 : 0;
}

int GameSession::runWindowed() {
  std::string first = cl_.scene.empty() ? rt_->build().nameAt(0) : cl_.scene;
  // The runtime's log has already said why, in one line.
  if (!rt_->enterSceneNow(first)) return 2;
  if (!windowError_.empty()) {
    std::fprintf(stderr, "kerbside: no window: %s\n", windowError_.c_str());
    return 1;
  }
  return runWindowLoop(*rt_, cl_, *window_);
}

}  // namespace ks
