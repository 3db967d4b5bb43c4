/*
 * Gives engine tests a real Runtime fed from JSON written to disk, and a shared log of script
 * calls to check order against. A test calls start() with its scenes, enters one of them itself,
 * steps time with frames(), then compares calls() with what it expects. Recorder scripts append to
 * that log from their engine callbacks, operations and sequences, so entries from different
 * objects interleave in the order they really ran. Tests may clear the log midway to look at one
 * frame alone.
 */
#pragma once
// A runtime on a temporary asset folder, with a recording test script.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/Script.h"
#include "engine/components/Ui.h"
#include "engine/components/World.h"

namespace ks::test {

/// Every call a Recorder gets, as "name:call".
inline std::vector<std::string>& calls() {
  // One vector for the whole test program: a static local of an inline function is shared by every
  // source file that includes this header.
  static std::vector<std::string> v;
  return v;
}

class Recorder : public Script {
 public:
  std::string label = "?";
  Ref<Entity> other;
  int pings = 0;
  static inline int starts = 0;  // class-level: survives reloads
  bool destroyOtherOnZone = false;

  void note(const std::string& what) { calls().push_back(label + ":" + what); }
  void onCreate() override { note("create"); }
  void onStart() override {
    ++starts;
    note("start");
  }
  void onFrame() override { note("frame"); }
  void onPhysicsStep() override { note("step"); }
  void onEnabled() override { note("enabled"); }
  void onDisabled() override { note("disabled"); }
  void onZoneEntered(Entity& o) override {
    note("enter " + o.name());
    if (destroyOtherOnZone) runtime().destroy(o);
  }
  void Ping() {
    ++pings;
    note("ping");
  }
  void Say(const std::string& s) { note("say " + s); }
  Sequence Waiter() {
    note("waiting");
    co_await wait(1.0);
    note("waited");
  }
  Sequence Zero() {
    note("before");
    co_await wait(0);
    note("after");
  }
  // Waits before its first note, so starting it logs nothing; each later resume adds one "tick",
  // without end.
  Sequence Counter() {
    for (;;) {
      co_await nextFrame();
      note("tick");
    }
  }
  static void describe(ClassBuilder<Recorder>& c) {
    // `other` is marked optional so that scenes can leave it out, as recorderScene() does.
    c.field("label", &Recorder::label).field("other", &Recorder::other, Need::Optional);
    c.operation("Ping", &Recorder::Ping).operation("Say", &Recorder::Say);
    c.sequence("Waiter", &Recorder::Waiter).sequence("Counter", &Recorder::Counter);
    c.global("starts", &Recorder::starts);
  }
};

/// Does something awkward to its own object in its creation call.
class Trickster : public Script {
 public:
  // Filled from the scene's JSON before use; any other text, the empty default included, does
  // nothing.
  std::string onCreateDo;  // destroy, keep, hide
  void onCreate() override {
    if (onCreateDo == "destroy") runtime().destroy(entity());
    if (onCreateDo == "keep") runtime().keepAcrossLoads(entity());
    if (onCreateDo == "hide") entity().setActive(false);
  }
  static void describe(ClassBuilder<Trickster>& c) {
    c.field("onCreateDo", &Trickster::onCreateDo);
  }
};

/// A script with a required reference, for loader errors.
class Needy : public Script {
 public:
  // Registered without Need::Optional, unlike Recorder's `other`.
  Ref<Entity> panel;
  int count = 0;
  static void describe(ClassBuilder<Needy>& c) {
    c.field("panel", &Needy::panel).field("count", &Needy::count);
  }
};

class EngineTest : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  std::unique_ptr<Runtime> rt;

  void SetUp() override {
    calls().clear();
    // Process id and test name keep tests running side by side out of each other's folders;
    // leftovers under the same name are removed first.
    dir = std::filesystem::temp_directory_path() /
          ("ks-engine-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "prefabs");
  }
  void TearDown() override {
    // The runtime goes before the folder it was given as its asset directory.
    rt.reset();
    std::filesystem::remove_all(dir);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk for the next
  // reader. The parent folder must already exist.
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  /// Writes the build list and scenes {name: json} and starts a runtime.
  void start(const std::vector<std::pair<std::string, std::string>>& scenes) {
    std::string list = "{\"scenes\": [";
    for (size_t i = 0; i < scenes.size(); ++i) {
      list += (i ? ", \"" : "\"") + scenes[i].first + "\"";
      write("scenes/" + scenes[i].first + ".json", scenes[i].second);
    }
    // Has to be written before BuildList::load below reads it; scenes One and Two give {"scenes":
    // ["One", "Two"]}.
    write("build.json", list + "]}");
    RuntimeOptions o;
    o.assetDir = dir.string();
    rt = std::make_unique<Runtime>(std::move(o));
    rt->log().setEcho(false);
    rt->setBuild(BuildList::load(dir.string()));
    registerEngineComponents(rt->types());
    registerScript<Recorder>(rt->types(), "Recorder");
    registerScript<Needy>(rt->types(), "Needy");
    registerScript<Trickster>(rt->types(), "Trickster");
    rt->types().resetGlobals();  // Recorder.starts and the like as a fresh program has them
  }
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) rt->frame(dt);
  }
  // The path must name an existing object, since the result of findPath is used unchecked.
  Recorder* recorder(const std::string& path) { return rt->findPath(path)->get<Recorder>(); }
  size_t countCalls(const std::string& c) {
    return size_t(std::count(calls().begin(), calls().end(), c));
  }
  // Position of the first match, or -1 when the call never came; -1 sorts before every real
  // position, so an order check should also rule it out.
  long indexOf(const std::string& c) {
    auto it = std::find(calls().begin(), calls().end(), c);
    return it == calls().end() ? -1 : long(it - calls().begin());
  }
};

/// A scene of recorders: objects named by labels, optional inactive flag.
inline std::string recorderScene(const std::vector<std::pair<std::string, bool>>& objs,
                                 const std::string& extra = "") {
  std::string s = "{\"objects\": [";
  for (size_t i = 0; i < objs.size(); ++i) {
    s += (i ? "," : "") + std::string("{\"name\": \"") + objs[i].first +
         "\", \"active\": " + (objs[i].second ? "true" : "false") +
         ", \"components\": [{\"type\": \"Recorder\", \"label\": \"" + objs[i].first + "\"}]}";
  }
  // `extra` lands inside the objects array, so after a non-empty `objs` it must start with a
  // comma, as in ,{"name": "X"}.
  return s + extra + "]}";
}

}  // namespace ks::test
