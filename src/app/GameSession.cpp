#include "app/GameSession.h"

#include <cstdio>
#include <cstdlib>

#include "app/GameLayers.h"
#include "app/WindowLoop.h"
#include "engine/PrefStore.h"
#include "game/menus/MainMenu.h"
#include "game/state/BuildSettings.h"
#include "vehicle/Autopilot.h"
#include "vehicle/VehicleLayer.h"

namespace ks {

struct GameSession::Layers {
  GameSystems systems;
};

GameSession::GameSession() = default;
GameSession::~GameSession() = default;

std::string assetDirectory(const CommandLine& cl) {
  if (!cl.assetDir.empty()) return cl.assetDir;
  if (const char* e = std::getenv("KERBSIDE_ASSETS"); e && *e) return e;
  return KERBSIDE_ASSET_DIR;
}

bool GameSession::open(const CommandLine& cl, std::string& error) {
  cl_ = cl;
  RuntimeOptions o;
  o.assetDir = assetDirectory(cl);
  o.headless = cl.headless || !cl.scenario.empty();
  o.seed = cl.seedGiven ? cl.seed : 1;
  std::string dir = cl.dataDir.empty() ? PrefStore::defaultDirectory() : cl.dataDir;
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
  setAdsEnabled(!cl.noAds && rt_->prefs().getInt("NoAds") != 1);
  registerAllTypes(rt_->types());
  layers_ = std::make_unique<Layers>();
  layers_->systems = installSystems(*rt_, true);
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
  if (!rt_->enterSceneNow(first)) {
    std::fprintf(stderr, "kerbside: scene '%s' could not be entered\n", first.c_str());
    return 2;
  }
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
    if (!window->open(cl_, error)) {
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
  // Mode-1 levels by default: "--bot 1-10" or "--bot 2,5,7".
  std::vector<int> levels;
  std::string handling = cl_.botLevels.empty() ? "1-10" : cl_.botLevels;
  for (size_t start = 0; start < handling.size();) {
    size_t comma = handling.find(',', start);
    std::string part =
        handling.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    int a = 0, b = 0;
    if (std::sscanf(part.c_str(), "%d-%d", &a, &b) == 2) {
      for (int i = a; i <= b; ++i) levels.push_back(i);
    } else if (std::sscanf(part.c_str(), "%d", &a) == 1) {
      levels.push_back(a);
    } else {
      std::fprintf(stderr, "kerbside: --bot: '%s' is not a level list like 1-10 or 2,5\n",
                   handling.c_str());
      return 2;
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  int failed = 0;
  for (int n : levels) {
    MainMenu::levelNo2 = n;
    if (!rt_->enterSceneNow("ParkingMode1")) return 2;
    rt_->frame(1.0 / 60);  // start-up shows the chosen car
    double t0 = rt_->clock().time;
    std::string why = runBot(*rt_, 300);
    // The completion sequence brings up its panel 6.7 s of game time after the bay.
    for (int i = 0;
         why.empty() && i < 60 * 10 && rt_->prefs().getInt("lvl" + std::to_string(n)) != 1; ++i)
      rt_->frame(1.0 / 60);
    if (why.empty() && rt_->prefs().getInt("lvl" + std::to_string(n)) != 1)
      why = "the level did not complete";
    if (why.empty()) {
      std::printf("level %d: completed in %.1f s of game time, coins %d\n", n,
                  rt_->clock().time - t0, rt_->prefs().getInt("coins"));
    } else {
      std::printf("level %d: FAILED: %s\n", n, why.c_str());
      ++failed;
    }
  }
  return failed ? 1 : 0;
}

int GameSession::runWindowed() {
  std::string first = cl_.scene.empty() ? rt_->build().nameAt(0) : cl_.scene;
  if (!rt_->enterSceneNow(first)) {
    std::fprintf(stderr, "kerbside: scene '%s' could not be entered\n", first.c_str());
    return 2;
  }
  return runWindowLoop(*rt_, cl_);
}

}  // namespace ks
