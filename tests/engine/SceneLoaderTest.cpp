/*
 * Checks that scene files build correctly and that damaged ones are refused with an error naming
 * the file, object, field and includer at fault. One test runs over a table of bad scenes: it
 * builds each directly to read the LoadError, then enters it through the runtime to see that the
 * running scene stays. Others cover nesting limits, prefabs made by code, and prefab files with
 * overrides. Prefabs tie these together: an instance merges its own fields over the prefab's, and
 * an error must be laid to whichever of the two texts holds the mistake.
 */
#include <functional>

#include "EngineFixture.h"
#include "engine/SceneBuilder.h"

namespace ks::test {

// One row of the table of damaged scenes. An empty path or field means that the mistake lies
// outside any object or field, as when the text is not JSON. includedBy comes last with a default,
// so rows whose mistake is in the scene file itself can leave it out.
struct BadScene {
  const char* what;
  const char* json;
  const char* file;             // file the error must name
  const char* path;             // object path the error must name
  const char* field;            // field the error must name
  const char* includedBy = "";  // for an error inside a prefab: who included it
};

/// Prefab files the bad scenes below include; some are damaged on purpose.
void writeFixturePrefabs(const std::function<void(const std::string&, const std::string&)>& write) {
  // The sound one: its Lid carries a MeshRenderer and no Collider, so a set on
  // Lid:MeshRenderer.color finds its target and one on Lid:Collider.size does not.
  write("prefabs/box.json", R"({"name": "Box", "children": [{"name": "Lid",
      "components": [{"type": "MeshRenderer"}]}]})");
  // The set in the scene has to find a component by its type name, and here the type is a number;
  // the error then names components, not type.
  write("prefabs/typeless.json", R"({"name": "T", "components": [{"type": 7}]})");
  write("prefabs/oddkids.json", R"({"name": "K", "children": [3, {"name": "Lid"}]})");
  write("prefabs/kidsobject.json", R"({"name": "K", "children": {"name": "Lid"}})");
  write("prefabs/self.json", R"({"prefab": "prefabs/self", "name": "S"})");
  // A circle of two: the scene includes ping, ping includes pong, and pong asks for ping again.
  // The error falls on pong.json, the file that closes the circle, with ping.json as its includer.
  write("prefabs/ping.json", R"({"prefab": "prefabs/pong", "name": "A"})");
  write("prefabs/pong.json", R"({"prefab": "prefabs/ping", "name": "B"})");
  write("prefabs/nest.json",
        R"({"name": "N", "children": [{"name": "In", "prefab": "prefabs/nest"}]})");
  write("prefabs/badlid.json", R"({"name": "B", "children": [{"name": "Lid",
      "components": [{"type": "MeshRenderer", "mesh": "cubee"}]}]})");
  write("prefabs/badroot.json", R"({"name": "R", "position": "here"})");
  // Nothing is wrong here but the request for a file that does not exist, so the error names this
  // prefab and not the scene.
  write("prefabs/asks.json",
        R"({"name": "Q", "children": [{"name": "Gone", "prefab": "prefabs/none"}]})");
}

class SceneErrors : public EngineTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(SceneErrors, NameFileObjectAndFieldAndLeaveTheSceneAsItWas) {
  const BadScene& c = GetParam();
  start({{"Good", recorderScene({{"A", true}})}, {"Bad", c.json}});
  writeFixturePrefabs([this](const std::string& f, const std::string& t) { write(f, t); });
  ASSERT_TRUE(rt->enterSceneNow("Good"));
  // The builder is called directly because enterSceneNow() answers with no more than true or
  // false, while the exception carries the parts of the error one by one.
  SceneBuilder builder(*rt, dir.string());
  try {
    builder.buildFile("scenes/Bad.json");
    // FAIL() returns from the test, so a row that builds without an error skips the checks below.
    FAIL() << c.what << ": no error";
  } catch (const LoadError& e) {
    EXPECT_EQ(e.file, c.file) << c.what << ": " << e.what();
    EXPECT_EQ(e.objectPath, c.path) << c.what << ": " << e.what();
    EXPECT_EQ(e.field, c.field) << c.what << ": " << e.what();
    EXPECT_EQ(e.includedBy, c.includedBy) << c.what << ": " << e.what();
    EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
  }
  EXPECT_FALSE(rt->enterSceneNow("Bad"));
  EXPECT_EQ(rt->sceneName(), "Good");
  EXPECT_NE(rt->findActive("A"), nullptr);
}

// Reading a row: in the badlid case the scene puts the prefab at /P/Q, and the prefab's Lid has
// the mesh cubee. The error names prefabs/badlid.json, object /P/Q/Lid, field MeshRenderer.mesh,
// and scenes/Bad.json at '/P/Q' as the includer. Object paths thus follow the built scene, with
// the instance's name in place of the prefab root's. A bad value under set is laid to the file
// that holds the set. An object whose name cannot be read appears as /?.
INSTANTIATE_TEST_SUITE_P(
    Loader, SceneErrors,
    ::testing::Values(
        BadScene{"unknown type", R"({"objects": [{"name": "P", "children": [{"name": "Q",
            "components": [{"type": "Nope"}]}]}]})",
                 "scenes/Bad.json", "/P/Q", "type"},
        BadScene{"unknown field", R"({"objects": [{"name": "P", "components": [
            {"type": "Text", "colour": [1, 0, 0]}]}]})",
                 "scenes/Bad.json", "/P", "Text.colour"},
        BadScene{"wrong value type", R"({"objects": [{"name": "P", "components": [
            {"type": "Needy", "panel": "/P", "count": "three"}]}]})",
                 "scenes/Bad.json", "/P", "Needy.count"},
        BadScene{"missing required reference", R"({"objects": [{"name": "P", "components": [
            {"type": "Needy"}]}]})",
                 "scenes/Bad.json", "/P", "Needy.panel"},
        BadScene{"reference to no object", R"({"objects": [{"name": "P", "components": [
            {"type": "Needy", "panel": "/Nowhere"}]}]})",
                 "scenes/Bad.json", "/P", "Needy.panel"},
        BadScene{"reference of the wrong kind", R"({"objects": [{"name": "P", "components": [
            {"type": "Image"}, {"type": "Recorder", "label": "x"}]},
            {"name": "W", "components": [{"type": "Button", "onPress": [
            {"target": "/P", "call": "Recorder.Nope"}]}]}]})",
                 "scenes/Bad.json", "/W", "Button.onPress[0]"},
        BadScene{"unknown object field", R"({"objects": [{"name": "P", "postion": [0, 0, 0]}]})",
                 "scenes/Bad.json", "/P", "postion"},
        BadScene{"bad prefab override", R"({"objects": [{"name": "P", "prefab": "prefabs/box",
            "set": {"Lid:Collider.size": [1, 1, 1]}}]})",
                 "scenes/Bad.json", "/P", "set"},
        BadScene{"a bad value under set names the file holding the set", R"({"objects": [
            {"name": "P", "prefab": "prefabs/box", "set": {"Lid:MeshRenderer.color": "red"}}]})",
                 "scenes/Bad.json", "/P/Lid", "MeshRenderer.color"},
        BadScene{"error inside a prefab names the prefab and who included it",
                 R"({"objects": [{"name": "P", "children": [{"name": "Q",
            "prefab": "prefabs/badlid"}]}]})",
                 "prefabs/badlid.json", "/P/Q/Lid", "MeshRenderer.mesh",
                 "scenes/Bad.json at '/P/Q'"},
        BadScene{"a prefab root's own field names the prefab", R"({"objects": [
            {"name": "P", "prefab": "prefabs/badroot"}]})",
                 "prefabs/badroot.json", "/P", "position", "scenes/Bad.json at '/P'"},
        BadScene{"missing prefab names who asked for it", R"({"objects": [{"name": "P",
            "prefab": "prefabs/none"}]})",
                 "scenes/Bad.json", "/P", "prefab"},
        BadScene{"missing prefab asked for by a prefab", R"({"objects": [{"name": "P",
            "prefab": "prefabs/asks"}]})",
                 "prefabs/asks.json", "/P/Gone", "prefab", "scenes/Bad.json at '/P'"},
        BadScene{"unknown mesh", R"({"objects": [{"name": "P", "components": [
            {"type": "MeshRenderer", "mesh": "cubee"}]}]})",
                 "scenes/Bad.json", "/P", "MeshRenderer.mesh"},
        BadScene{"unknown texture", R"({"objects": [{"name": "P", "components": [
            {"type": "MeshRenderer", "texture": "grasss"}]}]})",
                 "scenes/Bad.json", "/P", "MeshRenderer.texture"},
        BadScene{"unknown image texture", R"({"objects": [{"name": "P", "components": [
            {"type": "Image", "texture": "glo"}]}]})",
                 "scenes/Bad.json", "/P", "Image.texture"},
        BadScene{"unknown collider shape", R"({"objects": [{"name": "P", "components": [
            {"type": "Collider", "shape": "cube"}]}]})",
                 "scenes/Bad.json", "/P", "Collider.shape"},
        // Each of these crashed the game before.
        BadScene{"fog start not a number", R"({"fog": {"start": "near"}, "objects": []})",
                 "scenes/Bad.json", "", "fog.start"},
        BadScene{"fog end not a number", R"({"fog": {"end": [1]}, "objects": []})",
                 "scenes/Bad.json", "", "fog.end"},
        BadScene{"number beyond a float", R"({"objects": [{"name": "P",
            "position": [1e300, 0, 0]}]})",
                 "scenes/Bad.json", "/P", "position"},
        BadScene{"a bad field of an instance that changes nothing inside its prefab",
                 R"({"objects": [{"name": "P", "prefab": "prefabs/box", "position": "here"}]})",
                 "scenes/Bad.json", "/P", "position"},
        BadScene{"an unknown field of such an instance",
                 R"({"objects": [{"name": "P", "prefab": "prefabs/box", "postion": [0, 0, 0]}]})",
                 "scenes/Bad.json", "/P", "postion"},
        BadScene{"prefab instance name not a text", R"({"objects": [{"name": 5,
            "prefab": "prefabs/box"}]})",
                 "scenes/Bad.json", "/?", "name"},
        BadScene{"$file not a text", R"({"objects": [{"name": "P", "$file": 1,
            "prefab": "prefabs/box"}]})",
                 "scenes/Bad.json", "/P", "$file"},
        BadScene{"set on a prefab whose component type is not a text", R"({"objects": [
            {"name": "P", "prefab": "prefabs/typeless", "set": {"Text.text": "x"}}]})",
                 "prefabs/typeless.json", "/P", "components", "scenes/Bad.json at '/P'"},
        BadScene{"set with a child path when the children hold a non-object", R"({"objects": [
            {"name": "P", "prefab": "prefabs/oddkids", "set": {"Lid:active": false}}]})",
                 "prefabs/oddkids.json", "/P", "children", "scenes/Bad.json at '/P'"},
        BadScene{"added children when the prefab's children are not an array",
                 R"({"objects": [{"name": "P", "prefab": "prefabs/kidsobject",
            "children": [{"name": "More"}]}]})",
                 "prefabs/kidsobject.json", "/P", "children", "scenes/Bad.json at '/P'"},
        BadScene{"prefab including itself at its root", R"({"objects": [{"name": "P",
            "prefab": "prefabs/self"}]})",
                 "prefabs/self.json", "/P", "prefab", "scenes/Bad.json at '/P'"},
        BadScene{"prefabs including each other at their roots", R"({"objects": [{"name": "P",
            "prefab": "prefabs/ping"}]})",
                 "prefabs/pong.json", "/P", "prefab", "prefabs/ping.json at '/P'"},
        BadScene{"prefab including itself in a child", R"({"objects": [{"name": "P",
            "prefab": "prefabs/nest"}]})",
                 "prefabs/nest.json", "/P/In", "prefab", "scenes/Bad.json at '/P'"},
        BadScene{"reserved field", R"({"objects": [{"name": "P", "$set": {}}]})", "scenes/Bad.json",
                 "/P", "$set"},
        BadScene{"prefab path escaping the assets", R"({"objects": [{"name": "P",
            "prefab": "../../etc/passwd"}]})",
                 "scenes/Bad.json", "/P", "prefab"},
        BadScene{"not JSON", "{\"objects\": [", "scenes/Bad.json", "", ""}));

// Deep nesting is refused before the builder's recursion can overflow the stack, from text as
// from a file.
TEST_F(EngineTest, TextNestedTooDeeplyIsRefusedNamingItsFile) {
  start({});
  // objects is left open after L0 and close gathers the endings. Each turn opens one array and one
  // object and adds the matching ]} to close, so 100 turns give 101 objects inside each other and
  // about 200 levels of JSON.
  std::string objects = R"({"name": "L0")", close = "}";
  for (int i = 1; i <= 100; ++i) {  // deep in objects, not yet in JSON values
    objects += R"(, "children": [{"name": "L)" + std::to_string(i) + R"(")";
    close += "]}";
  }
  // The two limits are told apart by the field: objects nested too deeply are refused at their
  // children, while 1000 nested arrays are refused with no field to name.
  struct Case {
    std::string what, text, field;
  } cases[] = {
      {"objects", R"({"objects": [)" + objects + close + "]}", "children"},
      {"values",
       R"({"objects": [{"name": "A", "components": [{"type": "Text", "text": )" +
           std::string(1000, '[') + std::string(1000, ']') + "}]}]}",
       ""},
  };
  for (const Case& c : cases) {
    SceneBuilder builder(*rt, dir.string());
    try {
      // The second argument is only the name to give in errors; the test writes no such file.
      builder.buildText(c.text, "scenes/Deep.json");
      // Unlike FAIL(), this does not return, so the other case still runs.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const LoadError& e) {
      EXPECT_EQ(e.file, "scenes/Deep.json") << c.what;
      EXPECT_EQ(e.field, c.field) << c.what;
      EXPECT_NE(e.message.find("nested too deeply"), std::string::npos)
          << c.what << ": " << e.what();
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
    }
  }
}

// A prefab made by code is checked once and trusted after; one that fails is refused in every
// build, and a maker set again has its prefabs checked again.
TEST_F(EngineTest, MadePrefabsAreCheckedUntilFoundSoundAndAgainOnceRemade) {
  start({{"Uses", R"({"objects": [{"name": "M", "prefab": "made/thing"}]})"}});
  const Json good = {{"name", "Thing"}, {"components", {{{"type", "Text"}, {"text", "ok"}}}}};
  const Json reserved = {{"name", "Thing"}, {"$file", "elsewhere.json"}};
  const Json noType = {{"name", "Thing"}, {"components", {{{"text", "no type"}}}}};
  // A fresh builder each time, so whatever is remembered between two builds cannot lie in the
  // builder. The result is a single string, the built text or the error, so runs can be compared
  // directly.
  auto outcome = [&] {
    SceneBuilder builder(*rt, dir.string());
    try {
      const std::unique_ptr<Scene> scene = builder.buildFile("scenes/Uses.json");
      const Text* t = scene->roots.at(0)->get<Text>();
      return t ? t->text : "built without its text";
    } catch (const LoadError& e) {
      return std::string("error: ") + e.what();
    }
  };
  // The order is bad, bad, good, good, bad. The second build shows that a failed check is not
  // taken for a passed one, and the last that setting the maker again drops the pass earned by the
  // good prefab.
  for (const Json* bad : {&reserved, &noType}) {
    rt->setPrefabMaker("made/", [&](const std::string&) { return *bad; });
    const std::string first = outcome();
    // rfind() from position 0 can match only at the start, so this tests the beginning of the
    // message. The file name is formed from the prefab's name, though no file is behind it.
    EXPECT_EQ(first.rfind("error: made/thing.json: object '/M'", 0), 0u) << first;
    EXPECT_EQ(outcome(), first);
    rt->setPrefabMaker("made/", [&](const std::string&) { return good; });
    EXPECT_EQ(outcome(), "ok");
    EXPECT_EQ(outcome(), "ok");
    rt->setPrefabMaker("made/", [&](const std::string&) { return *bad; });
    EXPECT_EQ(outcome(), first);
  }
}

TEST_F(EngineTest, PrefabsAreIncludedWithOverridesAndRelativeReferences) {
  // Brain's reference is relative: ../Label goes up from Brain to the widget's root and down to
  // its Label.
  write("prefabs/widget.json", R"({"name": "Widget", "tag": "W", "children": [
      {"name": "Label", "components": [{"type": "Text", "text": "default"}]},
      {"name": "Brain", "components": [{"type": "Needy", "panel": "../Label"}]}]})");
  // A key under set is the path to a child, a colon, and then either Component.field or a field of
  // the object itself, as in Label:active.
  start({{"One", R"({"objects": [
      {"name": "First", "prefab": "prefabs/widget", "position": [1, 2, 3],
       "set": {"Label:Text.text": "changed", "Label:active": false}},
      {"name": "Second", "prefab": "prefabs/widget"},
      {"name": "Third", "prefab": "prefabs/widget", "tag": "T", "active": false,
       "scale": 2}]})"}});
  ASSERT_TRUE(rt->enterSceneNow("One"));
  // An instance changing only its own fields keeps the prefab's others and its children.
  Entity* third = rt->findPath("/Third");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->tag(), "T");
  EXPECT_FALSE(third->activeSelf());
  // A single number for scale stands for all three axes.
  EXPECT_EQ(third->localScale(), (Vec3{2, 2, 2}));
  ASSERT_NE(rt->findPath("/Third/Label"), nullptr);
  EXPECT_EQ(rt->findPath("/Third/Label")->get<Text>()->text, "default");
  EXPECT_EQ(rt->findPath("/Third/Brain")->get<Needy>()->panel.get(), rt->findPath("/Third/Label"));
  Entity* first = rt->findPath("/First");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->tag(), "W");
  EXPECT_EQ(first->localPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(rt->findPath("/First/Label")->get<Text>()->text, "changed");
  EXPECT_FALSE(rt->findPath("/First/Label")->activeSelf());
  // First's changes went into its own copy and not into the prefab that Second is built from.
  EXPECT_EQ(rt->findPath("/Second/Label")->get<Text>()->text, "default");
  // Each instance's relative reference points into itself.
  EXPECT_EQ(rt->findPath("/Second/Brain")->get<Needy>()->panel.get(),
            rt->findPath("/Second/Label"));
  // The reference is found even though set made First's Label inactive.
  EXPECT_EQ(rt->findPath("/First/Brain")->get<Needy>()->panel.get(), rt->findPath("/First/Label"));
}

}  // namespace ks::test
