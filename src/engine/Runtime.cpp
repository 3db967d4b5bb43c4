/*
 * Drives the game frame by frame and keeps the lists a frame works from. Components are filed when
 * made and leave only an empty slot when they go, which compactScripts closes later. A component
 * going live or unlive passes through componentLiveChanged, which makes the creation and enable
 * calls and queues the start; runStarts makes the start call and puts the script on the per-frame
 * and per-step call lists. Destroyed objects and scene changes asked for by loadScene wait for the
 * end of the frame, while enterSceneNow and enterSceneFile switch at once.
 */
#include "engine/Runtime.h"

#include <algorithm>
#include <atomic>

#include "engine/PrefStore.h"
#include "engine/SceneBuilder.h"
#include "engine/Script.h"

namespace ks {

bool InputFrame::held(const std::string& k) const {
  return std::find(keysHeld.begin(), keysHeld.end(), k) != keysHeld.end();
}
bool InputFrame::pressed(const std::string& k) const {
  return std::find(keysPressed.begin(), keysPressed.end(), k) != keysPressed.end();
}

// Without a store in the options the runtime uses one in memory, so values then last only as long
// as the run.
Runtime::Runtime(RuntimeOptions o)
    : assetDir_(std::move(o.assetDir)),
      headless_(o.headless),
      prefs_(o.prefs ? std::move(o.prefs) : PrefStore::inMemory()),
      platform_(log_),
      scheduler_(*this),
      rng_(o.seed) {
  platform_.setLaunchLinks(!headless_);
}

Runtime::~Runtime() {
  // A sequence's frame may hold a scene loading in the background; its objects must go while
  // the indexes they leave are still there, not when the members are torn down.
  scheduler_.stopEverything();
  backgroundLoad_.reset();
  while (!ownedServices_.empty()) ownedServices_.pop_back();  // they may still reach the scene
  releaseScene();
  // Kept objects are not among the scene's roots, so releaseScene left them alone. All of them go
  // inactive before the first is freed.
  for (auto& k : kept_) k->initActiveFlags(false);
  kept_.clear();
}

// The upper bound is exclusive: (0, 3) gives 0, 1 or 2. An empty or reversed range gives min,
// which also keeps the distribution's bounds in order.
int Runtime::randomRange(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(rng_);
}

// The reference points into the scene when there is one, so copy the name if it must outlast a
// scene change.
const std::string& Runtime::sceneName() const {
  static const std::string none;
  return scene_ ? scene_->name : none;
}

// ---- scenes ---------------------------------------------------------------------------------

void Runtime::setPrefabMaker(const std::string& folder, PrefabMaker make) {
  // Cached prefabs may come from the maker being replaced, so the whole cache goes, whichever
  // folder changes.
  madePrefabs_.clear();
  for (auto& [f, m] : prefabMakers_)
    if (f == folder) {
      // Replaced in place, the folder keeps its position, which matters because prefabMaker takes
      // the first match.
      m = std::move(make);
      return;
    }
  prefabMakers_.emplace_back(folder, std::move(make));
}

// Folders match as plain prefixes in the order they were added: with "a/" before "a/b/", the name
// "a/b/x" goes to the maker of "a/". An empty maker is passed over, so setting one switches its
// folder off.
const Runtime::PrefabMaker* Runtime::prefabMaker(const std::string& name) const {
  for (auto& [f, m] : prefabMakers_)
    if (name.rfind(f, 0) == 0 && m) return &m;
  return nullptr;
}

// Each name is made once and then served from the cache. The pointer is good at most until
// setPrefabMaker clears that cache.
Runtime::MadePrefab* Runtime::madePrefab(const std::string& name) {
  const PrefabMaker* make = prefabMaker(name);
  if (!make) return nullptr;
  if (auto it = madePrefabs_.find(name); it != madePrefabs_.end()) return &it->second;
  Json made = (*make)(name);
  return &madePrefabs_.emplace(name, MadePrefab{std::move(made)}).first->second;
}

// Builds without entering: the roots are activated only in switchScene. A LoadError is logged and
// gives null, so callers can keep the current scene.
std::unique_ptr<Scene> Runtime::buildScene(int index) {
  const std::string& name = build_.nameAt(index);
  SceneBuilder builder(*this, assetDir_);
  try {
    auto s = builder.buildFile("scenes/" + name + ".json");
    s->name = name;
    s->buildIndex = index;
    return s;
  } catch (const LoadError& e) {
    log_.error(std::string("scene '") + name + "' not loaded: " + e.what());
  }
  return nullptr;
}

// Only notes the wish; frame() builds and enters the scene at its end, and a later request in the
// same frame replaces this one. True means the name is in the build, not that its file will load.
bool Runtime::loadScene(const std::string& name) {
  int i = build_.indexOf(name);
  if (i < 0) {
    log_.error("cannot load scene '" + name + "': it is not in the build");
    return false;
  }
  pendingSceneIndex_ = i;
  return true;
}

bool Runtime::loadScene(int index) {
  if (build_.nameAt(index).empty()) {
    log_.error("cannot load scene " + std::to_string(index) + ": no such build index");
    return false;
  }
  pendingSceneIndex_ = index;
  return true;
}

// A scene entered from a file whose name is not in the build has a negative index, so nothing
// happens for it.
void Runtime::reloadScene() {
  if (scene_ && scene_->buildIndex >= 0) pendingSceneIndex_ = scene_->buildIndex;
}

// The scene is built in full before this returns; what is spread over later frames is the reported
// progress and the switch.
std::shared_ptr<SceneLoad> Runtime::loadSceneInBackground(const std::string& name) {
  int i = build_.indexOf(name);
  if (i < 0) {
    log_.error("cannot load scene '" + name + "': it is not in the build");
    return nullptr;
  }
  auto scene = buildScene(i);
  if (!scene) return nullptr;
  auto op = std::make_shared<SceneLoad>();
  op->name_ = name;
  op->index_ = i;
  op->scene_ = std::move(scene);
  // frame() advances only the load held here, so an earlier one still waiting makes no more
  // progress.
  backgroundLoad_ = op;
  return op;
}

// The new scene is built first, so a failed load leaves the current one running. On success the
// old scene is freed before this returns, so the caller must not go on using its objects.
bool Runtime::enterSceneNow(const std::string& name) {
  int i = build_.indexOf(name);
  if (i < 0) {
    log_.error("cannot enter scene '" + name + "': it is not in the build");
    return false;
  }
  auto s = buildScene(i);
  if (!s) return false;
  switchScene(std::move(s));
  return true;
}

bool Runtime::enterSceneFile(const std::string& file, const std::string& name) {
  SceneBuilder builder(*this, assetDir_);
  try {
    auto s = builder.buildFile(file);
    s->name = name;
    s->buildIndex = build_.indexOf(name);
    switchScene(std::move(s));
    return true;
  } catch (const LoadError& e) {
    log_.error(std::string("scene '") + name + "' not loaded: " + e.what());
    return false;
  }
}

// Systems are told while the objects are still whole, then every root goes inactive, and only then
// is the scene freed. The freed components leave empty slots, hence the compacting last.
void Runtime::releaseScene() {
  if (!scene_) return;
  for (auto* s : systems_) s->sceneReleasing(*this);
  for (auto& r : scene_->roots) r->initActiveFlags(false);
  scene_.reset();
  compactScripts();
}

void Runtime::switchScene(std::unique_ptr<Scene> next) {
  releaseScene();
  // When frame() hands over the load's own scene, that pointer has already been moved out, so this
  // branch runs then too and merely lets go of the load.
  if (backgroundLoad_ && backgroundLoad_->scene_.get() != next.get()) {
    // A background load that was never activated is dropped with the scene it belonged to.
    backgroundLoad_->scene_.reset();
    backgroundLoad_.reset();
  }
  // Cleared before the creation calls below, so a request made by the new scene's own scripts
  // survives while older ones are dropped.
  pendingSceneIndex_ = -1;
  scene_ = std::move(next);
  // A creation call may move a root to the kept objects: walk a copy of the list.
  std::vector<Entity*> roots;
  for (auto& r : scene_->roots) roots.push_back(r.get());
  for (Entity* r : roots) r->initActiveFlags(true);
  for (auto* s : systems_) s->sceneEntered(*this);
}

// ---- objects --------------------------------------------------------------------------------

void Runtime::forEachEntity(const std::function<void(Entity&)>& fn) const {
  // Parents come before their children, the scene before the kept objects. The callback must not
  // add or remove roots, since those lists are walked directly.
  std::function<void(Entity&)> walk = [&](Entity& e) {
    fn(e);
    for (size_t i = 0; i < e.childCount(); ++i) walk(e.child(i));
  };
  if (scene_)
    for (auto& r : scene_->roots) walk(*r);
  for (auto& k : kept_) walk(*k);
}

// The walk cannot stop early, so the first match is remembered and the rest ignored. Objects
// waiting for release are still in the tree and are passed over.
Entity* Runtime::findActive(const std::string& name) const {
  Entity* found = nullptr;
  forEachEntity([&](Entity& e) {
    if (!found && e.activeInScene() && !e.pendingDestroy() && e.name() == name) found = &e;
  });
  return found;
}

Entity* Runtime::findActiveByTag(const std::string& tag) const {
  Entity* found = nullptr;
  forEachEntity([&](Entity& e) {
    if (!found && e.activeInScene() && !e.pendingDestroy() && e.tag() == tag) found = &e;
  });
  return found;
}

Entity* Runtime::findPath(const std::string& p) const {
  if (scene_)
    if (Entity* e = scene_->find(p)) return e;
  for (auto& k : kept_) {
    // A kept object answers to "/name": "/Hud/Bar" looks for "Bar" under "Hud". The slash added to
    // the prefix keeps "/Hud2/Bar" from matching "Hud".
    std::string root = "/" + k->name();
    if (p == root) return k.get();
    if (p.rfind(root + "/", 0) == 0)
      if (Entity* e = k->findChild(p.substr(root.size() + 1))) return e;
  }
  return nullptr;
}

// The first live component wins; failing that, the first one found, live or not. The type name
// must match exactly.
Component* Runtime::findComponentOfType(const std::string& typeName) const {
  Component* any = nullptr;
  Component* liveOne = nullptr;
  forEachEntity([&](Entity& e) {
    if (liveOne) return;
    for (auto& c : e.components())
      if (c->type().name == typeName) {
        if (!any) any = c.get();
        if (c->live()) {
          liveOne = c.get();
          return;
        }
      }
  });
  return liveOne ? liveOne : any;
}

void Runtime::destroy(Entity& e) {
  if (e.pendingDestroy()) return;
  e.markPendingDestroy();
  // The token goes along because the object's scene may be released before the queue is worked
  // off; the bare pointer must not be touched until the token has been checked.
  destroyQueue_.emplace_back(&e, e.token());  // released at the end of the frame, never mid-call
}

void Runtime::releaseDestroyed() {
  // Taken out whole, so objects destroyed by the calls made below collect in a fresh queue for the
  // next release.
  auto queued = std::move(destroyQueue_);
  destroyQueue_.clear();
  std::vector<Entity*> queue;
  for (auto& [e, token] : queued)
    if (token->alive) queue.push_back(e);  // objects of a released scene are gone already
  // Only the topmost of the queued objects: the others go with them.
  std::vector<Entity*> tops;
  // If a parent and its child are both queued, only the parent is kept here; releasing it frees
  // the child, whose pointer would then dangle.
  for (Entity* e : queue) {
    bool under = false;
    for (Entity* other : queue)
      for (Entity* p = e->parent(); p && !under; p = p->parent()) under = p == other;
    if (!under) tops.push_back(e);
  }
  for (Entity* e : tops) {
    for (auto* s : systems_) s->objectReleasing(*this, *e);
    e->initActiveFlags(false);
    std::unique_ptr<Entity> owned;
    if (e->parent()) {
      owned = e->parent()->detachChild(*e);
    } else {
      auto take = [&](std::vector<std::unique_ptr<Entity>>& v) {
        for (auto it = v.begin(); it != v.end(); ++it)
          if (it->get() == e) {
            owned = std::move(*it);
            v.erase(it);
            return;
          }
      };
      if (scene_) take(scene_->roots);
      if (!owned) take(kept_);
    }
    // Freed only after leaving its parent or root list, so a walk of the tree started during the
    // teardown does not meet it.
    owned.reset();
  }
  compactScripts();
}

// Ownership moves for the whole tree that holds the object, not for the object alone. A root that
// is already kept is not in the scene's list, so a second call changes nothing.
void Runtime::keepAcrossLoads(Entity& e) {
  Entity* root = &e;
  while (root->parent()) root = root->parent();
  if (!scene_) return;
  for (auto it = scene_->roots.begin(); it != scene_->roots.end(); ++it) {
    if (it->get() == root) {
      kept_.push_back(std::move(*it));
      scene_->roots.erase(it);
      return;
    }
  }
}

bool Runtime::isSceneRoot(const Entity& e) const {
  if (scene_)
    for (auto& r : scene_->roots)
      if (r.get() == &e) return true;
  for (auto& k : kept_)
    if (k.get() == &e) return true;
  return false;
}

// ---- scripts --------------------------------------------------------------------------------

void Runtime::rememberComponent(Component& c) {
  // The list is chosen by the object's dynamic type, so the component must be fully constructed:
  // during a base constructor it would be filed under the base class.
  auto& list = byClass_[std::type_index(typeid(c))].all;
  c.classSlot = list.size();
  c.classList = &list;  // a list stays where it is once made
  list.push_back(&c);
  ++liveChanges_;
  if (auto* s = dynamic_cast<Script*>(&c)) {
    s->slot = scripts_.size();
    // Unlike the slot, which compactScripts renumbers, this number stays and grows with each
    // script made. The call lists are sorted by it.
    s->order = ++scriptsMade_;
    scripts_.push_back(s);
  }
}

// Slots are blanked, not erased, so the other components' slot numbers stay right. This must run
// while a script is still a Script: in a base destructor the cast would fail and the script would
// stay on the call lists.
void Runtime::forgetComponent(Component& c) {
  // Found by its list and slot, so releasing a scene is linear in its components.
  if (std::vector<Component*>* list = c.classList)
    if (c.classSlot < list->size() && (*list)[c.classSlot] == &c) (*list)[c.classSlot] = nullptr;
  componentsDirty_ = true;
  ++liveChanges_;
  if (auto* s = dynamic_cast<Script*>(&c)) {
    if (s->slot < scripts_.size() && scripts_[s->slot] == s) scripts_[s->slot] = nullptr;
    scriptsDirty_ = true;
    unlistCalls(*s);
  }
}

void Runtime::listIn(CallList& list, Script& s, bool& listed) {
  if (listed) return;
  listed = true;
  auto at = std::lower_bound(list.scripts.begin(), list.scripts.end(), s.order,
                             [](const Script* a, std::uint64_t order) { return a->order < order; });
  // Say a pass has called indexes 0 to 2, so next is 3. Inserting at 1 moves the last called
  // script to 3, and next must become 4 or that script would run twice. A script inserted at or
  // after next is still called in this pass.
  auto pos = static_cast<std::size_t>(at - list.scripts.begin());
  list.scripts.insert(at, &s);
  if (pos < list.next) ++list.next;  // before the running pass's place: it stays passed
}

void Runtime::unlistIn(CallList& list, Script& s, bool& listed) {
  if (!listed) return;
  listed = false;
  auto at = std::lower_bound(list.scripts.begin(), list.scripts.end(), s.order,
                             [](const Script* a, std::uint64_t order) { return a->order < order; });
  if (at == list.scripts.end() || *at != &s) return;
  // A script at index 2 that takes itself off during its own call finds next at 3. The following
  // script slides down to 2, so next steps back to 2 or that script would be skipped.
  auto pos = static_cast<std::size_t>(at - list.scripts.begin());
  list.scripts.erase(at);
  if (pos < list.next) --list.next;
}

void Runtime::listCalls(Script& s) {
  if (s.type().ownFrameCall) listIn(frameCalls_, s, s.inFrameCalls);
  if (s.type().ownStepCall) listIn(stepCalls_, s, s.inStepCalls);
}

void Runtime::unlistCalls(Script& s) {
  unlistIn(frameCalls_, s, s.inFrameCalls);
  unlistIn(stepCalls_, s, s.inStepCalls);
}

// The place in the pass lives in the list, where listIn and unlistIn can correct it while a
// script's call changes the list. A second pass over the same list must not start inside this one,
// as it would move that place.
void Runtime::runCalls(CallList& list, void (Script::*call)()) {
  // A listed script is started and live: it is listed once it starts while live and taken off
  // the moment it stops being live or goes, so the pass asks nothing of it (asking would read
  // its object as well, for every script, every frame).
  for (list.next = 0; list.next < list.scripts.size();) (list.scripts[list.next++]->*call)();
}

// One count for the whole process, so two runtimes share the numbering and no number is given
// twice.
size_t Runtime::newServiceSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

size_t Runtime::newClassNumber() {
  static std::atomic<size_t> next{0};
  return next++;
}

// Makes an empty list for a class that has no components yet, and remembers its address under the
// number. A number must therefore stay with one type.
const Runtime::ClassList& Runtime::classList(size_t number, const std::type_info& type) const {
  ClassList& list = byClass_[std::type_index(type)];
  if (byNumber_.size() <= number) byNumber_.resize(number + 1, nullptr);
  byNumber_[number] = &list;
  return list;
}

void Runtime::refreshLive(const ClassList& l) const {
  l.live.clear();
  for (Component* c : l.all)
    if (c && c->live()) l.live.push_back(c);
  // Records the change count this list was built at; rememberComponent and forgetComponent move
  // that count on.
  l.liveSeen = liveChanges_;
}

// Closing gaps keeps the order but shifts positions: in a list of A, a gap and B, B moves from 2
// to 1. Its slot must follow, or forgetComponent would not find it later.
void Runtime::compactScripts() {
  if (componentsDirty_) {
    for (auto& [type, list] : byClass_) {
      std::erase(list.all, nullptr);
      for (size_t i = 0; i < list.all.size(); ++i) list.all[i]->classSlot = i;
    }
    componentsDirty_ = false;
  }
  if (!scriptsDirty_) return;
  std::erase(scripts_, nullptr);
  for (size_t i = 0; i < scripts_.size(); ++i) scripts_[i]->slot = i;
  scriptsDirty_ = false;
}

void Runtime::componentLiveChanged(Component& c, bool live) {
  if (c.liveNotified == live) return;  // every change is told once, re-entered or not
  c.liveNotified = live;
  auto* s = dynamic_cast<Script*>(&c);
  if (!s) {
    live ? c.onLive() : c.onUnlive();
    return;
  }
  // A script that has started before goes straight back on the call lists; a new one is listed by
  // runStarts.
  if (live && s->started) listCalls(*s);
  if (!live) unlistCalls(*s);
  if (live) {
    if (!s->created) {
      s->created = true;
      s->onCreate();
      if (!s->live() || !c.liveNotified) return;  // the creation call hid its own object
    }
    s->onEnabled();
    // A script hidden and shown again before its start is still in the queue, and the flag keeps
    // it from being queued twice.
    if (!s->started && !s->startQueued) {
      s->startQueued = true;
      startQueue_.emplace_back(s, s->entity().token());
    }
  } else {
    s->onDisabled();
    scheduler_.stopAll(*s);
  }
}

void Runtime::runStarts() {
  // Start calls may activate further objects; those start in the same pass.
  for (int pass = 0; pass < 16 && !startQueue_.empty(); ++pass) {
    // Start calls can queue more scripts, so the pass works on its own copy. After sixteen passes
    // whatever is left waits for the next call.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    std::vector<std::pair<Script*, std::shared_ptr<LifeToken>>> waiting;
    bool ranAny = false;
    for (auto& [s, token] : queue) {
      if (!token->alive || s->entity().pendingDestroy()) continue;
      if (!s->live()) {
        waiting.emplace_back(s, token);  // starts once it is live again
        continue;
      }
      // Set before the start call, so a script that hides and shows itself there is listed again,
      // not queued for a second start.
      s->started = true;
      s->startQueued = false;
      ranAny = true;
      // Listed before the start call: if that call hides the script, componentLiveChanged takes it
      // off again. Listing it afterwards would leave a script that is not live on the lists.
      listCalls(*s);
      s->onStart();
    }
    startQueue_.insert(startQueue_.begin(), waiting.begin(), waiting.end());
    // Only scripts waiting to be live again are left, and further passes would find the same.
    if (!ranAny) break;
  }
}

void Runtime::zoneCall(Entity& zone, Entity& other, bool entered) {
  // Either object may be released by a call made here, so both are held as weak references and
  // checked again before each component.
  Ref<Entity> z = zone.ref(), o = other.ref();
  auto deliver = [&](Ref<Entity> self, Ref<Entity> them) {
    if (!self || !them) return;
    // The count is taken first, so components added by these calls do not get this one.
    size_t n = self->components().size();
    for (size_t i = 0; i < n && self && them; ++i) {
      auto* s = dynamic_cast<Script*>(self->components()[i].get());
      if (!s || !s->live()) continue;
      entered ? s->onZoneEntered(*them) : s->onZoneLeft(*them);
    }
  };
  deliver(z, o);
  deliver(o, z);
}

void Runtime::collisionCall(Entity& a, Entity& b) {
  Ref<Entity> ra = a.ref(), rb = b.ref();
  auto deliver = [&](Ref<Entity> self, Ref<Entity> them) {
    if (!self || !them) return;
    size_t n = self->components().size();
    for (size_t i = 0; i < n && self && them; ++i) {
      auto* s = dynamic_cast<Script*>(self->components()[i].get());
      if (s && s->live()) s->onCollided(*them);
    }
  };
  deliver(ra, rb);
  deliver(rb, ra);
}

// The default hooks only report themselves idle, and callSystems then drops the system from that
// one list. An override that also calls the default is dropped in the same way.
void RuntimeSystem::frameBegins(Runtime& rt) { rt.hookIdle(*this); }
void RuntimeSystem::physicsStep(Runtime& rt, double) { rt.hookIdle(*this); }
void RuntimeSystem::frameEnds(Runtime& rt) { rt.hookIdle(*this); }

// A system starts on every list and stays on systems_ even when its frame hooks prove idle, so it
// still hears of scene changes and released objects.
void Runtime::addSystem(RuntimeSystem* s) {
  systems_.push_back(s);
  frameBeginners_.push_back(s);
  steppers_.push_back(s);
  frameEnders_.push_back(s);
}

void Runtime::removeSystem(RuntimeSystem* s) {
  std::erase(systems_, s);
  std::erase(frameBeginners_, s);
  std::erase(steppers_, s);
  std::erase(frameEnders_, s);
}

template <class Call>
void Runtime::callSystems(std::vector<RuntimeSystem*>& list, Call call) {
  // Emptied first so that only hooks found idle in this pass count. They are taken off after the
  // walk, as erasing during it would shift the systems still to be called.
  idleFound_.clear();
  for (std::size_t i = 0; i < list.size(); ++i) call(*list[i]);
  // A system added or removed by a hook is in the list or out of it already; only the ones
  // whose hook was found idle go.
  for (RuntimeSystem* s : idleFound_) std::erase(list, s);
}

// ---- the frame ------------------------------------------------------------------------------

void Runtime::frame(double realDt) {
  clock_.advance(realDt);
  prefs_->retryPending();
  callSystems(frameBeginners_, [this](RuntimeSystem& s) { s.frameBegins(*this); });
  runStarts();

  int steps = 0;
  constexpr int kMaxStepsPerFrame = 8;
  const double step = Clock::kPhysicsStep;
  // The small tolerance lets a step run when rounding leaves the accumulator a hair short. It can
  // then end just below zero, which is put right after the loop.
  while (clock_.physicsAccumulator + 1e-9 >= step) {
    clock_.physicsAccumulator -= step;
    // With 10.5 steps due, eight run; the ninth turn takes one more off, leaving 1.5, and the
    // remainder cuts that to 0.5.
    if (++steps > kMaxStepsPerFrame) {
      // Drop what a slow frame cannot catch up, all at once: stepping through it one by one
      // would take as long as the frame was late.
      clock_.physicsAccumulator = std::fmod(clock_.physicsAccumulator, step);
      break;
    }
    callSystems(steppers_, [this, step](RuntimeSystem& s) { s.physicsStep(*this, step); });
    runCalls(stepCalls_, &Script::onPhysicsStep);
  }
  if (clock_.physicsAccumulator < 0) clock_.physicsAccumulator = 0;

  // Scripts that became live during the physics steps get their start before this frame's calls.
  runStarts();
  runCalls(frameCalls_, &Script::onFrame);
  scheduler_.resumeDue();
  scheduler_.runDueCalls();

  releaseDestroyed();
  if (backgroundLoad_ && !backgroundLoad_->done_) {
    SceneLoad& op = *backgroundLoad_;
    // The scene is already built, so this counts frames, not work. It rises to 0.9 and holds there
    // until activation is allowed.
    op.progress_ = std::min(0.9f, op.progress_ + 0.15f);
    if (op.allowActivation && op.progress_ >= 0.9f) {
      op.progress_ = 1.0f;
      op.done_ = true;
      auto keep = backgroundLoad_;  // outlives the switch for whoever polls it
      switchScene(std::move(op.scene_));
      backgroundLoad_.reset();
    }
  }
  if (pendingSceneIndex_ >= 0) {
    int idx = pendingSceneIndex_;
    // Cleared before building, so a scene that fails to load is not tried again every frame; the
    // current scene then simply goes on.
    pendingSceneIndex_ = -1;
    if (auto s = buildScene(idx)) switchScene(std::move(s));
  }
  compactScripts();
  callSystems(frameEnders_, [this](RuntimeSystem& s) { s.frameEnds(*this); });
}

// ---- script helpers -------------------------------------------------------------------------

void Script::startSequence(const std::string& name) {
  const SequenceInfo* info = type().sequence(name);
  if (!info) {
    runtime().log().error("no sequence '" + name + "' on " + type().name);
    return;
  }
  runtime().scheduler().start(*this, name, info->make(*this));
}

// Takes a ready-made sequence, so the name is not looked up on the type and need not be known
// there.
void Script::startSequence(const std::string& name, Sequence seq) {
  runtime().scheduler().start(*this, name, std::move(seq));
}

void Script::stopSequences(const std::string& name) { runtime().scheduler().stop(*this, name); }

void Script::callLater(const std::string& operation, double delay) {
  // Checked when the call is asked for, so a wrong name is logged at once and not after the delay.
  if (!type().operation(operation)) {
    runtime().log().error("no operation '" + operation + "' on " + type().name);
    return;
  }
  runtime().scheduler().schedule(*this, operation, delay);
}

void Script::cancelCalls() { runtime().scheduler().cancelCalls(*this); }

}  // namespace ks
