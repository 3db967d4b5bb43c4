// The scene builder's shortcuts (instances built straight from their prefab as read, with
// their changes laid over it; files with no name starting with '$' not walked for one) must
// build exactly what the long way builds (a copy of the prefab per instance, every file
// walked), object for object and field for field, and fail with the very same error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameLayers.h"
#include "engine/Runtime.h"
#include "engine/SceneBuilder.h"

namespace ks::test {

namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// Every object of a scene, depth first: name, tag, own flag, local pose, and each
/// component's class, switch and every field as the type table shows it.
std::string dump(const Scene& scene) {
  std::ostringstream out;
  out << std::setprecision(9) << "sky " << scene.look.sky << "\n";
  std::function<void(const Entity&, int)> walk = [&](const Entity& e, int depth) {
    const Vec3 &p = e.localPosition(), &s = e.localScale();
    const Quat& q = e.localRotation();
    out << std::string(size_t(depth) * 2, ' ') << e.name() << " tag=" << e.tag()
        << " active=" << e.activeSelf() << " p=" << p.x << "," << p.y << "," << p.z << " q=" << q.x
        << "," << q.y << "," << q.z << "," << q.w << " s=" << s.x << "," << s.y << "," << s.z
        << "\n";
    for (auto& c : e.components()) {
      out << std::string(size_t(depth) * 2 + 2, ' ') << c->type().name
          << " enabled=" << c->enabled();
      for (const FieldInfo& f : c->type().fields) out << " " << f.name << "=" << f.show(*c);
      out << "\n";
    }
    for (size_t i = 0; i < e.childCount(); ++i) walk(e.child(i), depth + 1);
  };
  for (auto& r : scene.roots) walk(*r, 0);
  return out.str();
}

/// The game's asset folder, with the fuzz target's prefabs beside it as "fuzz/..." and the
/// cases' own prefabs as "cases/...": a folder of links and files, removed at the end.
struct AssetTree {
  fs::path dir = fs::temp_directory_path() / ("kerbside-shortcuts-" + std::to_string(::getpid()));
  AssetTree() {
    fs::remove_all(dir);
    fs::create_directories(dir / "cases");
    for (auto& e : fs::directory_iterator(KERBSIDE_ASSET_DIR))
      fs::create_symlink(e.path(), dir / e.path().filename());
    fs::create_directory_symlink(fs::path(KERBSIDE_TEST_DIR) / "fuzz" / "prefabs", dir / "fuzz");
  }
  ~AssetTree() { fs::remove_all(dir); }
  void write(const std::string& file, const std::string& text) const {
    std::ofstream(dir / file) << text;
  }
};

class SceneShortcuts : public ::testing::Test {
 protected:
  AssetTree tree;
  std::unique_ptr<Runtime> rt;
  void SetUp() override {
    RuntimeOptions o;
    o.assetDir = tree.dir.string();
    rt = std::make_unique<Runtime>(std::move(o));
    rt->log().setEcho(false);
    loadGameData(*rt);
    registerAllTypes(rt->types());
    installSystems(*rt, false);
  }
  /// The scene built from `text` (its dump), or its error.
  std::string outcome(const std::string& text, bool shortcuts) {
    SceneBuilder builder(*rt, tree.dir.string());
    builder.noShortcuts(!shortcuts);
    try {
      return dump(*builder.buildText(text, "scenes/Case.json"));
    } catch (const LoadError& e) {
      return std::string("error: ") + e.what();
    }
  }
  /// Both ways end alike; else the first line where they part.
  static void expectSameOutcome(const std::string& what, const std::string& shortcut,
                                const std::string& longWay) {
    if (shortcut == longWay) return;
    std::istringstream a(shortcut), b(longWay);
    std::string la, lb;
    int line = 1;
    while (std::getline(a, la) && std::getline(b, lb) && la == lb) ++line;
    ADD_FAILURE() << what << ": line " << line << "\n  shortcut: " << la << "\n  long way: " << lb;
  }
  void expectSame(const std::string& what, const std::string& text) {
    expectSameOutcome(what, outcome(text, true), outcome(text, false));
  }
};

}  // namespace

TEST_F(SceneShortcuts, EveryGameSceneBuildsAsTheLongWayBuildsIt) {
  int scenes = 0;
  for (auto& e : fs::directory_iterator(fs::path(KERBSIDE_ASSET_DIR) / "scenes")) {
    std::string text = readText(e.path());
    std::string longWay = outcome(text, false);
    EXPECT_EQ(longWay.rfind("error", 0), std::string::npos) << e.path() << ": " << longWay;
    expectSameOutcome(e.path().string(), outcome(text, true), longWay);
    ++scenes;
  }
  EXPECT_GE(scenes, 10);
}

TEST_F(SceneShortcuts, EveryFuzzSeedEndsAsTheLongWayEndsIt) {
  for (auto& e : fs::directory_iterator(fs::path(KERBSIDE_TEST_DIR) / "fuzz" / "seeds"))
    expectSame(e.path().filename().string(), readText(e.path()));
}

// What an instance may change, one by one and together, built or refused.
TEST_F(SceneShortcuts, InstanceChangesBuildAndFailAsTheLongWayDoes) {
  tree.write("cases/kit.json", R"({"name": "Kit", "tag": "K", "position": [1, 0, 0],
      "components": [{"type": "Collider", "size": [1, 1, 1]},
                     {"type": "MeshRenderer", "mesh": "box"}],
      "children": [
        {"name": "Arm", "position": [0, 1, 0],
         "components": [{"type": "MeshRenderer", "mesh": "box", "color": [1, 1, 1]}],
         "children": [{"name": "Hand", "components": [{"type": "Text", "text": "hi"}]}]},
        {"name": "Inner", "prefab": "cases/lid", "position": [0, 0, 2]}]})");
  tree.write("cases/lid.json", R"({"name": "Box", "components": [{"type": "Collider"}],
      "children": [{"name": "Lid", "components": [{"type": "MeshRenderer", "mesh": "box"}]}]})");
  tree.write("cases/escaped.json", R"({"name": "E", "\u0024file": "x"})");
  struct Case {
    const char* what;
    const char* instance;  // the fields of an instance of cases/kit beside its name and prefab
    bool builds;           // else it is refused
  } cases[] = {
      {"nothing", "", true},
      {"own fields", R"("tag": "T", "active": false, "position": [4, 5, 6], "scale": 2)", true},
      {"set on the root and its own fields",
       R"("position": [9, 9, 9], "set": {"position": [3, 3, 3], "rotation": [0, 0.7071068, 0,
       0.7071068], "name": "Renamed", "Collider.center": [0, 1, 0]})",
       true},
      {"set on children and their components",
       R"("set": {"Arm:scale": [2, 2, 2], "Arm/Hand:Text.text": "bye", "Arm:active": false,
       "Arm:MeshRenderer.color": [0, 1, 0], "Arm/Hand:tag": "H"})",
       true},
      {"the same field set twice", R"("set": {"Arm:position": [1, 1, 1],
       "Arm/:position": [2, 2, 2], "Arm:MeshRenderer.mesh": "box",
       "Arm/:MeshRenderer.mesh": "sphere"})",
       true},
      {"a field the prefab's component leaves out",
       R"("set": {"MeshRenderer.textureScale": [2, 3], "Arm/Hand:Text.size": 40})", true},
      {"a component switched off", R"("set": {"Arm:MeshRenderer.enabled": false})", true},
      {"added children and components",
       R"("children": [{"name": "Extra", "components": [{"type": "Text"}]},
       {"name": "Box2", "prefab": "cases/lid"}], "components": [{"type": "Text", "text": "x"}],
       "set": {"Arm:position": [0, 2, 0]})",
       true},
      {"set on an added child", R"("children": [{"name": "Extra",
       "components": [{"type": "Text"}]}], "set": {"Extra:Text.text": "y"})",
       true},
      {"set on an added component", R"("components": [{"type": "Text"}],
       "set": {"Text.text": "z"})",
       true},
      {"set on a prefab the prefab holds",
       R"("set": {"Inner:position": [0, 0, 5], "Inner:active": false})", true},
      {"set inside a prefab the prefab holds",
       R"("set": {"Inner/Lid:MeshRenderer.color": [0, 0, 1]})", false},
      {"a child renamed, then set by its new name",
       R"("set": {"Arm:name": "Leg", "Leg:position": [7, 7, 7]})", true},
      {"a bad value set", R"("set": {"Arm:MeshRenderer.color": "red"})", false},
      {"a bad value set on the root", R"("set": {"scale": "big"})", false},
      {"a bad value set on a prefab the prefab holds", R"("set": {"Inner:position": "here"})",
       false},
      {"an unknown field set", R"("set": {"Arm:MeshRenderer.colour": [1, 0, 0]})", false},
      {"a field that cannot be set", R"("set": {"Arm:components": []})", false},
      {"no such child", R"("set": {"Leg:position": [1, 1, 1]})", false},
      {"no such component", R"("set": {"Arm:Text.text": "x"})", false},
      {"set not an object", R"("set": [1])", false},
      {"added children not an array", R"("children": {"name": "X"})", false},
      {"an added child that is no object", R"("children": [3])", false},
      {"an added component without a type", R"("components": [{"text": "x"}])", false},
      {"an unknown field on the instance", R"("colour": 1, "zebra": 2)", false},
      {"a bad own field", R"("tag": 5)", false},
      {"a value set to nothing", R"("set": {"Arm/Hand:Text.text": null})", true},
      {"a reference set to no object", R"("set": {"Arm:MeshRenderer.material": "../Nowhere"})",
       false},
  };
  for (const Case& c : cases) {
    std::string fields = *c.instance ? std::string(", ") + c.instance : "";
    std::string scene = R"({"objects": [{"name": "I", "prefab": "cases/kit")" + fields + "}]}";
    std::string longWay = outcome(scene, false);
    EXPECT_EQ(longWay.rfind("error", 0) != 0, c.builds) << c.what << ": " << longWay;
    expectSameOutcome(c.what, outcome(scene, true), longWay);
    // The same instance inside a prefab file, included twice.
    tree.write("cases/holder.json", R"({"name": "H", "children": [{"name": "I", "prefab":
        "cases/kit")" + fields + R"(}, {"name": "J", "prefab": "cases/kit")" +
                                        fields + "}]}");
    expectSame(std::string(c.what) + ", in a prefab",
               R"({"objects": [{"name": "A", "prefab": "cases/holder"},
               {"name": "B", "prefab": "cases/holder", "set": {"I:tag": "X"}}]})");
  }
  // A bad value an instance sets on a prefab its prefab holds is the instance's file's to mend.
  std::string bad = outcome(R"({"objects": [{"name": "I", "prefab": "cases/kit",
      "set": {"Inner:position": "here"}}]})",
                            true);
  EXPECT_EQ(bad.rfind("error: scenes/Case.json: object '/I/Inner', field 'position': ", 0), 0u)
      << bad;
  expectSame("a reserved name spelt with an escape",
             R"({"objects": [{"name": "A", "\u0024via": 1}]})");
  expectSame("a prefab with a reserved name spelt with an escape",
             R"({"objects": [{"name": "A", "prefab": "cases/escaped"}]})");
}

}  // namespace ks::test
