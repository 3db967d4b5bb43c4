#include "EngineFixture.h"
#include "engine/SceneBuilder.h"

namespace ks::test {

struct BadScene {
  const char* what;
  const char* json;
  const char* file;   // file the error must name
  const char* path;   // object path the error must name
  const char* field;  // field the error must name
};

class SceneErrors : public EngineTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(SceneErrors, NameFileObjectAndFieldAndLeaveTheSceneAsItWas) {
  const BadScene& c = GetParam();
  start({{"Good", recorderScene({{"A", true}})}, {"Bad", c.json}});
  write("prefabs/box.json", R"({"name": "Box", "children": [{"name": "Lid",
      "components": [{"type": "MeshRenderer"}]}]})");
  ASSERT_TRUE(rt->enterSceneNow("Good"));
  SceneBuilder builder(*rt, dir.string());
  try {
    builder.buildFile("scenes/Bad.json");
    FAIL() << c.what << ": no error";
  } catch (const LoadError& e) {
    EXPECT_EQ(e.file, c.file) << c.what << ": " << e.what();
    EXPECT_EQ(e.objectPath, c.path) << c.what << ": " << e.what();
    EXPECT_EQ(e.field, c.field) << c.what << ": " << e.what();
  }
  EXPECT_FALSE(rt->enterSceneNow("Bad"));
  EXPECT_EQ(rt->sceneName(), "Good");
  EXPECT_NE(rt->findActive("A"), nullptr);
}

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
        BadScene{"error inside a prefab names the prefab", R"({"objects": [{"name": "P",
            "prefab": "prefabs/box", "set": {"Lid:MeshRenderer.color": "red"}}]})",
                 "prefabs/box.json", "/P/Lid", "MeshRenderer.color"},
        BadScene{"missing prefab", R"({"objects": [{"name": "P", "prefab": "prefabs/none"}]})",
                 "prefabs/none.json", "", ""},
        BadScene{"prefab path escaping the assets", R"({"objects": [{"name": "P",
            "prefab": "../../etc/passwd"}]})",
                 "scenes/Bad.json", "/P", "prefab"},
        BadScene{"not JSON", "{\"objects\": [", "scenes/Bad.json", "", ""}));

TEST_F(EngineTest, PrefabsAreIncludedWithOverridesAndRelativeReferences) {
  write("prefabs/widget.json", R"({"name": "Widget", "tag": "W", "children": [
      {"name": "Label", "components": [{"type": "Text", "text": "default"}]},
      {"name": "Brain", "components": [{"type": "Needy", "panel": "../Label"}]}]})");
  start({{"One", R"({"objects": [
      {"name": "First", "prefab": "prefabs/widget", "position": [1, 2, 3],
       "set": {"Label:Text.text": "changed", "Label:active": false}},
      {"name": "Second", "prefab": "prefabs/widget"}]})"}});
  ASSERT_TRUE(rt->enterSceneNow("One"));
  Entity* first = rt->findPath("/First");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->tag(), "W");
  EXPECT_EQ(first->localPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(rt->findPath("/First/Label")->get<Text>()->text, "changed");
  EXPECT_FALSE(rt->findPath("/First/Label")->activeSelf());
  EXPECT_EQ(rt->findPath("/Second/Label")->get<Text>()->text, "default");
  // Each instance's relative reference points into itself.
  EXPECT_EQ(rt->findPath("/Second/Brain")->get<Needy>()->panel.get(),
            rt->findPath("/Second/Label"));
  EXPECT_EQ(rt->findPath("/First/Brain")->get<Needy>()->panel.get(), rt->findPath("/First/Label"));
}

}  // namespace ks::test
