#pragma once
// The engine context every script runs in: objects of the current scene, the clock, timed
// sequences, scene switching, the saved-progress store, the log and platform services.
// One frame, in this order (frame()):
//   1. clock advances; systems see the frame begin (input was read before)
//   2. start calls due
//   3. fixed physics steps of 0.02 s of game time, as many as the accumulated time holds; each:
//      systems step the world and report zone/collision calls, then scripts' physics-step calls
//   4. start calls due, then frame calls
//   5. timed sequences due resume
//   6. scheduled calls due run
//   7. objects released this frame go; a requested scene switch happens
//   8. systems see the frame end (drawing and sound happen after frame())
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/BuildList.h"
#include "engine/Clock.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PrefStore.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TypeRegistry.h"

namespace ks {

class PrefStore;
class Runtime;
class Script;

/// A subsystem that works alongside the scripts (physics, drawing, sound).
class RuntimeSystem {
 public:
  virtual ~RuntimeSystem() = default;
  // The three hooks of every frame do nothing unless a system overrides them; one left as it
  // is here is called once, then no more (so an override must not call these).
  virtual void frameBegins(Runtime&);
  /// One fixed step of `dt` game seconds; report zone and collision calls inside it.
  virtual void physicsStep(Runtime&, double dt);
  virtual void frameEnds(Runtime&);
  /// The current scene is about to be released (its objects still exist).
  virtual void sceneReleasing(Runtime&) {}
  /// An object (and all under it) is about to be released at the end of the frame.
  virtual void objectReleasing(Runtime&, Entity&) {}
  /// A new scene has been entered (its creation calls have run).
  virtual void sceneEntered(Runtime&) {}
};

/// A scene being loaded in the background.
class SceneLoad {
 public:
  /// 0..1; stops at 0.9 while activation is held.
  float progress() const { return progress_; }
  bool done() const { return done_; }
  bool allowActivation = false;
  const std::string& sceneName() const { return name_; }

 private:
  friend class Runtime;
  std::string name_;
  int index_ = -1;
  std::unique_ptr<Scene> scene_;
  float progress_ = 0;
  bool done_ = false;
};

/// The listener all sound goes through.
struct Listener {
  float volume = 1;
  bool paused = false;
};

/// Simple held-key and pointer state the input layer fills each frame.
struct InputFrame {
  /// "left", "a", "space", "escape", ..., and controller controls: "pad a", "pad stick left"
  /// (engine/ControlNames.h).
  std::vector<std::string> keysHeld;
  std::vector<std::string> keysPressed;  ///< went down this frame
  float lookX = 0, lookY = 0;            ///< a game controller's right stick, -1..1, +Y down
  bool held(const std::string& k) const;
  bool pressed(const std::string& k) const;
};

struct RuntimeOptions {
  std::string assetDir;
  std::unique_ptr<PrefStore> prefs;  ///< in-memory when empty
  unsigned seed = 1;
  bool headless = true;
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options);
  ~Runtime();
  Runtime(const Runtime&) = delete;

  TypeRegistry& types() { return types_; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Log& log() { return log_; }
  PrefStore& prefs() { return *prefs_; }
  Platform& platform() { return platform_; }
  Scheduler& scheduler() { return scheduler_; }
  Listener& listener() { return listener_; }
  InputFrame& input() { return input_; }
  const std::string& assetDir() const { return assetDir_; }
  bool headless() const { return headless_; }

  double timeScale() const { return clock_.timeScale; }
  /// Game time runs at most this many times faster than real time.
  static constexpr double kMaxTimeScale = 100;
  /// Negative scales count as 0; false (and nothing changed) for NaN or infinity, which would
  /// leave the physics catch-up unable to drain. Scales above kMaxTimeScale are held to it.
  bool setTimeScale(double s) {
    if (!std::isfinite(s)) return false;
    clock_.timeScale = s < 0 ? 0 : s > kMaxTimeScale ? kMaxTimeScale : s;
    return true;
  }
  /// Random integer in [min, max) (min when the range is empty).
  int randomRange(int min, int max);
  void seed(unsigned s) { rng_.seed(s); }

  // Scenes.
  const BuildList& build() const { return build_; }
  void setBuild(BuildList b) { build_ = std::move(b); }
  /// Switches to a scene of the build after the current frame. False (and logged) if unknown.
  bool loadScene(const std::string& name);
  bool loadScene(int buildIndex);
  void reloadScene();
  /// Starts a background load; nullptr (and logged) when the scene cannot be loaded.
  std::shared_ptr<SceneLoad> loadSceneInBackground(const std::string& name);
  /// Enters a scene at once (outside a frame: at start-up, in tests). False on a load error.
  bool enterSceneNow(const std::string& name);
  /// Enters a scene built from a file that need not be in the build (tests, tools).
  bool enterSceneFile(const std::string& file, const std::string& name);
  Scene* scene() { return scene_.get(); }
  const std::string& sceneName() const;
  int sceneIndex() const { return scene_ ? scene_->buildIndex : -1; }
  std::string& sky() { return scene_->look.sky; }

  /// Makes the prefabs named `folder` + NAME (say "vehicles/car1") from code rather than
  /// from a file: `make` gets the whole name and returns the prefab's object, or throws
  /// LoadError. Scene files include them as they include any prefab.
  using PrefabMaker = std::function<Json(const std::string& name)>;
  void setPrefabMaker(const std::string& folder, PrefabMaker make);
  /// The maker of a prefab name, or nullptr when the name is a file.
  const PrefabMaker* prefabMaker(const std::string& name) const;
  /// A prefab as its maker made it. `checked` once a scene build has found it sound: the
  /// checks depend on the prefab alone, and it stays as it was made.
  struct MadePrefab {
    Json object;
    bool checked = false;
  };
  /// The prefab `name` as its maker makes it: made on first use and kept (a maker makes the
  /// same prefab every time) until a maker is set again. nullptr when the name is a file;
  /// throws what the maker throws, and keeps nothing then.
  MadePrefab* madePrefab(const std::string& name);

  // Objects.
  /// First object active in the scene with this name / tag, or nullptr.
  Entity* findActive(const std::string& name) const;
  Entity* findActiveByTag(const std::string& tag) const;
  /// Object at an absolute path in the scene or among the kept objects, active or not.
  Entity* findPath(const std::string& absolutePath) const;
  /// Releases the object (and all it holds) at the end of the frame.
  void destroy(Entity& e);
  /// Keeps a root object across scene loads.
  void keepAcrossLoads(Entity& e);
  /// Visits every object of the scene and the kept ones, depth first.
  void forEachEntity(const std::function<void(Entity&)>& fn) const;
  /// Every component whose class is exactly `T`, in creation order (scene order within a
  /// scene); entries may be nullptr for components released this frame.
  template <class T>
  const std::vector<Component*>& componentsOf() const {
    return classListOf<T>().all;
  }
  /// The live components of class exactly `T`, in creation order. Kept between calls while
  /// nothing's live state changes (liveChanges), so asking every frame costs no walk; the list
  /// holds until the next call for the same class.
  template <class T>
  const std::vector<Component*>& liveComponentsOf() const {
    const ClassList& l = classListOf<T>();
    if (l.liveSeen != liveChanges_) refreshLive(l);
    return l.live;
  }
  /// Calls `fn` for every component of class `T`, live or not.
  template <class T, class Fn>
  void forEachComponent(Fn&& fn) const {
    const auto& v = componentsOf<T>();
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i]) fn(*static_cast<T*>(v[i]));
  }
  /// First component of class `T` in creation order (live ones first), or nullptr.
  template <class T>
  T* findComponent() const {
    const std::vector<Component*>& live = liveComponentsOf<T>();
    if (!live.empty()) return static_cast<T*>(live.front());
    for (Component* c : componentsOf<T>())
      if (c) return static_cast<T*>(c);
    return nullptr;
  }
  /// Counts the changes to what is live: an object shown or hidden in the scene, a component
  /// switched on or off, added or released, an object released. An answer worked out from
  /// which things are live holds for as long as this stands still.
  std::uint64_t liveChanges() const { return liveChanges_; }
  void noteLiveChange() { ++liveChanges_; }
  Component* findComponentOfType(const std::string& typeName) const;

  // The frame.
  void frame(double realDt);
  void addSystem(RuntimeSystem* s);

  // Services: the systems and settings of this run (physics, the car package, the build's
  // settings), one of each type, found through their runtime so that two runtimes never share.
  /// Keeps `s` for the runtime's life (a second of the same type replaces the first); kept
  /// services go before the objects, the last kept first.
  template <class T>
  T& keepService(std::unique_ptr<T> s) {
    T& kept = *s;
    listService(&kept);
    const std::type_index type(typeid(T));
    std::shared_ptr<void> owned(std::move(s));
    for (auto& [t, p] : ownedServices_)
      if (t == type) {
        std::swap(p, owned);  // the old one goes when `owned` does, after the swap
        return kept;
      }
    ownedServices_.emplace_back(type, std::move(owned));
    return kept;
  }
  /// Lists `s`, owned elsewhere, as this runtime's service of type T.
  template <class T>
  void listService(T* s) {
    const size_t slot = serviceSlot<T>();
    if (services_.size() <= slot) services_.resize(slot + 1, nullptr);
    services_[slot] = s;
  }
  /// Takes `s` off the list (only if it is still the listed one).
  template <class T>
  void unlistService(const T* s) {
    const size_t slot = serviceSlot<T>();
    if (slot < services_.size() && services_[slot] == s) services_[slot] = nullptr;
  }
  /// This runtime's service of type T, or nullptr. Scripts ask for these every frame, so a
  /// type's place in the list is numbered once per program instead of hashing its name.
  template <class T>
  T* service() const {
    const size_t slot = serviceSlot<T>();
    return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
  }
  void removeSystem(RuntimeSystem* s);

  // Zone and collision calls, reported by the physics system.
  void zoneCall(Entity& zone, Entity& other, bool entered);
  void collisionCall(Entity& a, Entity& b);

  // Bookkeeping used by objects and components.
  void componentLiveChanged(Component& c, bool live);
  void rememberComponent(Component& c);
  void forgetComponent(Component& c);
  bool isSceneRoot(const Entity& e) const;
  /// Keys of watched objects that changed (Entity::watch), in the order they changed; the
  /// watcher takes them all at once.
  void noteWatchedChange(std::uint32_t key) { watchedChanges_.push_back(key); }
  void takeWatchedChanges(std::vector<std::uint32_t>& out) {
    out.clear();
    out.swap(watchedChanges_);
  }
  size_t scriptCount() const { return scripts_.size(); }

 private:
  void runStarts();
  void switchScene(std::unique_ptr<Scene> next);
  void releaseScene();
  void releaseDestroyed();
  std::unique_ptr<Scene> buildScene(int index);
  void compactScripts();
  /// The components of one exact class, and the live ones among them as of `liveSeen`.
  struct ClassList {
    std::vector<Component*> all;  ///< creation order; nullptr once released
    mutable std::vector<Component*> live;
    mutable std::uint64_t liveSeen = ~std::uint64_t(0);
  };
  /// A number for each component class, the same in every runtime of the program: a class's
  /// list is found by it, not by hashing the type.
  template <class T>
  static size_t classNumber() {
    static const size_t n = newClassNumber();
    return n;
  }
  static size_t newClassNumber();
  template <class T>
  const ClassList& classListOf() const {
    const size_t n = classNumber<T>();
    if (n < byNumber_.size() && byNumber_[n]) return *byNumber_[n];
    return classList(n, typeid(T));
  }
  const ClassList& classList(size_t number, const std::type_info& type) const;
  void refreshLive(const ClassList& l) const;
  /// Scripts with a frame or physics-step call of their own that are started and live, in
  /// creation order: the loops of the frame visit these only. A loop running over a list
  /// sees the changes its calls make as a walk over every script would: a script listed
  /// behind the one being called is called in the same pass, one listed before is not.
  struct CallList {
    std::vector<Script*> scripts;
    std::size_t next = 0;  ///< the next to call while a pass runs
  };
  void listCalls(Script& s);
  void unlistCalls(Script& s);
  static void listIn(CallList& list, Script& s, bool& listed);
  static void unlistIn(CallList& list, Script& s, bool& listed);
  void runCalls(CallList& list, void (Script::*call)());

  std::string assetDir_;
  bool headless_;
  TypeRegistry types_;
  Clock clock_;
  Log log_;
  std::unique_ptr<PrefStore> prefs_;
  Platform platform_;
  Scheduler scheduler_;
  Listener listener_;
  InputFrame input_;
  std::mt19937 rng_;
  BuildList build_;
  std::vector<std::pair<std::string, PrefabMaker>> prefabMakers_;
  std::unordered_map<std::string, MadePrefab> madePrefabs_;  // by name
  std::vector<std::uint32_t> watchedChanges_;  // outlives the objects, which report into it

  std::unique_ptr<Scene> scene_;
  std::vector<std::unique_ptr<Entity>> kept_;  // objects that survive scene loads
  std::vector<Script*> scripts_;               // in creation order; nullptr once released
  std::uint64_t scriptsMade_ = 0;              // orders the scripts by creation
  CallList frameCalls_, stepCalls_;
  // Components by exact class, in creation order; nullptr once released.
  // (Its lists stay where they are once made: componentsOf keeps their addresses.)
  mutable std::unordered_map<std::type_index, ClassList> byClass_;
  mutable std::vector<ClassList*> byNumber_;  ///< by classNumber; nullptr where not yet asked
  std::uint64_t liveChanges_ = 0;
  std::vector<std::pair<Script*, std::shared_ptr<LifeToken>>> startQueue_;
  std::vector<std::pair<Entity*, std::shared_ptr<LifeToken>>> destroyQueue_;
  std::vector<RuntimeSystem*> systems_;
  /// The systems whose frame hooks do something, in the order they were added.
  std::vector<RuntimeSystem*> frameBeginners_, steppers_, frameEnders_;
  /// Systems whose hook of the list being called turned out to be a do-nothing one (told by
  /// the hook itself, so the system is not read again after its call: it may have gone).
  std::vector<RuntimeSystem*> idleFound_;
  friend class RuntimeSystem;
  void hookIdle(RuntimeSystem& s) { idleFound_.push_back(&s); }
  template <class Call>
  void callSystems(std::vector<RuntimeSystem*>& list, Call call);
  /// A number for each service type, the same in every runtime of the program.
  template <class T>
  static size_t serviceSlot() {
    static const size_t slot = newServiceSlot();
    return slot;
  }
  static size_t newServiceSlot();
  std::vector<void*> services_;  ///< by serviceSlot; nullptr where none is listed
  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> ownedServices_;

  int pendingSceneIndex_ = -1;
  std::shared_ptr<SceneLoad> backgroundLoad_;
  bool scriptsDirty_ = false;
  bool componentsDirty_ = false;
};

}  // namespace ks
