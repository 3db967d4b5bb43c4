// The DrawList and UI layout built from a running scene, and the pointer on its buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "engine/components/World.h"
#include "render/MaterialNames.h"
#include "render/SceneDrawer.h"
#include "render/UiInput.h"

namespace ks::render {
namespace {

// Runs a real Runtime on scenes written as JSON. enter() loads a scene, draw() lays it out and
// refills the same list, and the tests then read list for what would be drawn and drawer.ui() for
// rectangles and hit areas. Changes to an entity show up in these after another draw().
class SceneDrawerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side from overwriting each other's
    // scene file.
    dir = std::filesystem::temp_directory_path() /
          ("kerbside_scene_drawer_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    RuntimeOptions o;
    o.assetDir = dir.string();
    rt = std::make_unique<Runtime>(std::move(o));
    rt->log().setEcho(false);
    // Must come before enter(), since scene files refer to components by their type names.
    registerEngineComponents(rt->types());
  }
  void TearDown() override {
    // The runtime goes before the directory it was given for its assets.
    rt.reset();
    std::filesystem::remove_all(dir);
  }
  // May be called again within a test to start from a fresh scene. A failed ASSERT here leaves
  // this helper only, not the test that called it.
  void enter(const std::string& json) {
    auto file = dir / "scene.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // runtime reads it.
    std::ofstream(file) << json;
    ASSERT_TRUE(rt->enterSceneFile(file.string(), "Test")) << rt->log().lines().back();
  }
  /// A scene with one canvas holding `children` (JSON objects).
  void enterUi(const std::string& children, const std::string& more = "") {
    // The text in `more` is put straight before the canvas object, so it has to bring its own
    // trailing comma.
    enter(R"({"objects": [)" + more +
          R"({"name": "Canvas", "components": [{"type": "Canvas", "referenceSize": [1280, 720]}],
              "children": [)" +
          children + "]}]}");
  }
  // The default size equals the canvas reference size, so one canvas unit is one pixel and the
  // tests can use scene numbers directly.
  void draw(int w = 1280, int h = 720) { drawer.build(*rt, w, h, list); }
  // An entity that was not laid out gives an empty rectangle. The result refers to the drawer's
  // own layout, so fetch it again after a draw().
  const Rect& rectOf(const std::string& path) {
    Entity* e = rt->findPath(path);
    EXPECT_NE(e, nullptr) << path;
    static Rect none;
    auto it = drawer.ui().rects.find(e);
    return it == drawer.ui().rects.end() ? none : it->second;
  }
  // Gives null past the end of the list and for a text item, whose quad holds nothing useful.
  const UiQuad* quadAt(size_t i) {
    return i < list.ui.size() && list.ui[i].kind == UiKind::Quad ? &list.ui[i].quad : nullptr;
  }
  void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.w, w);
    EXPECT_FLOAT_EQ(r.h, h);
  }
  // The press position defaults to the current one. A test in which the pointer moved between
  // press and release sets pressX and pressY itself.
  PointerState pointer(float x, float y, bool down, bool pressed, bool released) {
    PointerState p;
    p.x = p.pressX = x;
    p.y = p.pressY = y;
    p.down = down;
    p.pressed = pressed;
    p.released = released;
    return p;
  }

  std::filesystem::path dir;
  std::unique_ptr<Runtime> rt;
  SceneDrawer drawer;
  DrawList list;
};

// The anchor is a point of the parent as a fraction, and the pivot is the point of the item placed
// there, with y running down. BottomRight starts from (1280, 720), moves by the offset to (1270,
// 700) and, with its pivot at its own far corner, begins at (1170, 650). Centre gives neither and
// lands in the middle.
constexpr const char* kCornerImages = R"(
  {"name": "TopLeft", "components": [
     {"type": "UiRect", "anchor": [0, 0], "pivot": [0, 0], "offset": [10, 20], "size": [100, 50]},
     {"type": "Image"}]},
  {"name": "BottomRight", "components": [
     {"type": "UiRect", "anchor": [1, 1], "pivot": [1, 1], "offset": [-10, -20], "size": [100, 50]},
     {"type": "Image"}]},
  {"name": "Centre", "components": [{"type": "UiRect", "size": [200, 100]}, {"type": "Image"}]})";

TEST_F(SceneDrawerTest, CanvasScalesToTheWindowAndAnchorsReachItsCorners) {
  enterUi(kCornerImages);
  struct Case {
    int w, h;
    Rect topLeft, bottomRight, centre;
  };
  // The scale is the smaller of width / 1280 and height / 720. At 640x720 that is 0.5, which makes
  // the canvas 1440 units high, so BottomRight starts at (1440 - 20 - 50) * 0.5 = 685 from the
  // top.
  const Case cases[] = {
      {1280, 720, {10, 20, 100, 50}, {1170, 650, 100, 50}, {540, 310, 200, 100}},
      {2560, 1440, {20, 40, 200, 100}, {2340, 1300, 200, 100}, {1080, 620, 400, 200}},
      // Wider than the reference: scale by height, the canvas widens.
      {1920, 720, {10, 20, 100, 50}, {1810, 650, 100, 50}, {860, 310, 200, 100}},
      // Taller: scale by width (0.5), the canvas grows downwards.
      {640, 720, {5, 10, 50, 25}, {585, 685, 50, 25}, {270, 335, 100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    draw(c.w, c.h);
    const Rect& a = rectOf("/Canvas/TopLeft");
    expectRect(a, c.topLeft.x, c.topLeft.y, c.topLeft.w, c.topLeft.h);
    const Rect& b = rectOf("/Canvas/BottomRight");
    expectRect(b, c.bottomRight.x, c.bottomRight.y, c.bottomRight.w, c.bottomRight.h);
    const Rect& m = rectOf("/Canvas/Centre");
    expectRect(m, c.centre.x, c.centre.y, c.centre.w, c.centre.h);
  }
}

TEST_F(SceneDrawerTest, StretchInsetAndChildrenWithoutRectTakeTheParents) {
  enterUi(R"(
    {"name": "Panel", "components": [{"type": "UiRect", "stretch": true, "inset": 40}, {"type": "Image"}],
     "children": [
       {"name": "Fill", "components": [{"type": "Image", "color": [1, 0, 0, 1]}]},
       {"name": "Corner", "components": [
          {"type": "UiRect", "anchor": [1, 0], "pivot": [1, 0], "size": [30, 30]}, {"type": "Image"}]}]})");
  draw();
  // The inset is taken off at both ends: 1280 - 80 = 1200 and 720 - 80 = 640. Fill has no UiRect
  // and takes all of it. Corner hangs from the panel's right edge at 40 + 1200 = 1240, so it
  // starts at 1210.
  expectRect(rectOf("/Canvas/Panel"), 40, 40, 1200, 640);
  expectRect(rectOf("/Canvas/Panel/Fill"), 40, 40, 1200, 640);
  expectRect(rectOf("/Canvas/Panel/Corner"), 1210, 40, 30, 30);
}

TEST_F(SceneDrawerTest, ImagesAndTextsCarryTheirLook) {
  enterUi(R"(
    {"name": "Bar", "components": [{"type": "UiRect", "size": [300, 20]},
       {"type": "Image", "color": [0, 1, 0, 0.5], "fill": 0.25, "fillMethod": "radial",
        "texture": "ring", "corner": 8}]},
    {"name": "Label", "components": [{"type": "UiRect", "size": [300, 40]},
       {"type": "Text", "text": "Level 3", "size": 30, "align": "right", "bold": true,
        "color": [1, 1, 0, 1]}]})");
  // Twice the reference size, so that lengths which miss the canvas scale show up: the corner of 8
  // must become 16 and the text size of 30 must become 60.
  draw(2560, 1440);
  // Items follow the order of the children, the bar first and the label second. The canvas itself
  // adds none.
  ASSERT_EQ(list.ui.size(), 2u);
  const UiQuad* q = quadAt(0);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->fillMethod, FillMethod::Radial360);
  EXPECT_FLOAT_EQ(q->fill, 0.25f);
  EXPECT_EQ(q->texture, TextureKind::Ring);
  EXPECT_FLOAT_EQ(q->cornerRadius, 16) << "corners scale with the canvas";
  EXPECT_FLOAT_EQ(q->color.a, 0.5f);
  // The kind tells which half of the item is filled in, so it is checked before the text is read.
  ASSERT_EQ(list.ui[1].kind, UiKind::Text);
  const UiText& t = list.ui[1].text;
  EXPECT_EQ(t.text, "Level 3");
  EXPECT_FLOAT_EQ(t.size, 60) << "text size scales with the canvas";
  EXPECT_EQ(t.align, HAlign::Right);
  EXPECT_TRUE(t.bold);
}

TEST_F(SceneDrawerTest, HiddenObjectsAreLeftOutAndCanvasOrderStacks) {
  // The canvas with the higher order is listed first in the file, so file order alone would give
  // the wrong stacking. Inner is active itself but sits below an inactive parent, which leaves two
  // items.
  enter(R"({"objects": [
    {"name": "Top", "components": [{"type": "Canvas", "order": 5}],
     "children": [{"name": "A", "components": [{"type": "Image", "color": [1, 0, 0, 1]}]}]},
    {"name": "Bottom", "components": [{"type": "Canvas", "order": 1}],
     "children": [{"name": "B", "components": [{"type": "Image", "color": [0, 0, 1, 1]}]},
                  {"name": "Gone", "active": false, "components": [{"type": "Image"}],
                   "children": [{"name": "Inner", "components": [{"type": "Image"}]}]}]}]})");
  draw();
  ASSERT_EQ(list.ui.size(), 2u);
  EXPECT_FLOAT_EQ(quadAt(0)->color.b, 1) << "order 1 first";
  EXPECT_FLOAT_EQ(quadAt(1)->color.r, 1) << "order 5 on top";
  rt->findPath("/Top")->setActive(false);
  draw();
  EXPECT_EQ(list.ui.size(), 1u);
}

// Close covers (100, 100) to (300, 180), and its Icon covers the first 40 by 40 units of that
// without a Button of its own. Clicking Close hides Panel, so the tests read Panel's active flag
// to learn whether the binding ran. Panel has no image, which makes Close's image the first quad.
constexpr const char* kButtons = R"(
  {"name": "Panel", "components": [{"type": "ActiveSwitch"}]},
  {"name": "Close", "components": [
     {"type": "UiRect", "anchor": [0, 0], "pivot": [0, 0], "offset": [100, 100], "size": [200, 80]},
     {"type": "Image", "color": [1, 1, 1, 1]},
     {"type": "Button", "onPress": [{"target": "/Canvas/Panel", "call": "ActiveSwitch.Hide"}]}],
   "children": [{"name": "Icon", "components": [
     {"type": "UiRect", "anchor": [0, 0], "pivot": [0, 0], "size": [40, 40]}, {"type": "Image"}]}]})";

TEST_F(SceneDrawerTest, ClickOnAButtonRunsItsBindingOnRelease) {
  enterUi(kButtons);
  draw();
  UiInput in;
  // Kept as a reference, so that the update after the second draw() sees the new layout.
  const auto& hits = drawer.ui().hits;
  // update() returns a button when a click completes, so a press alone gives null and just marks
  // the button as held.
  EXPECT_EQ(in.update(pointer(150, 150, true, true, false), hits), nullptr);
  Button* b = rt->findPath("/Canvas/Close")->get<Button>();
  EXPECT_TRUE(b->held);
  EXPECT_TRUE(rt->findPath("/Canvas/Panel")->activeSelf()) << "nothing happens before release";
  draw();
  // The image is plain white in the scene, so a red value below 1 comes from the held look.
  EXPECT_LT(quadAt(0)->color.r, 1) << "held buttons look pressed";
  // The pointer moved 10 pixels since the press. What counts is that both ends are on the same
  // button.
  EXPECT_EQ(in.update(pointer(160, 150, false, false, true), hits), b);
  EXPECT_FALSE(b->held);
  EXPECT_FALSE(rt->findPath("/Canvas/Panel")->activeSelf());
}

TEST_F(SceneDrawerTest, PressesThatDoNotEndOnTheButtonDoNothing) {
  struct Case {
    const char* what;
    float pressX, pressY, releaseX, releaseY;
    bool pressed;
  };
  const Case cases[] = {
      {"tap within one frame", 150, 150, 150, 150, true},
      {"child image presses its button", 110, 110, 110, 110, true},
      {"released outside", 150, 150, 500, 500, false},
      {"began outside, released on it", 500, 500, 150, 150, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Loaded anew for each case, because a click that works leaves Panel hidden. The fresh UiInput
    // likewise carries no press over from the case before.
    enterUi(kButtons);
    draw();
    UiInput in;
    // Press and release arrive in one update with the button already up, so the outcome rests on
    // the two positions. The second case presses on Icon, whose clicks belong to the button above
    // it in the tree.
    PointerState p = pointer(c.releaseX, c.releaseY, false, true, true);
    p.pressX = c.pressX;
    p.pressY = c.pressY;
    in.update(p, drawer.ui().hits);
    EXPECT_EQ(!rt->findPath("/Canvas/Panel")->activeSelf(), c.pressed);
  }
}

TEST_F(SceneDrawerTest, HeldOnlyWhileOverAndNeverWhenNotPressable) {
  enterUi(kButtons);
  draw();
  UiInput in;
  Button* b = rt->findPath("/Canvas/Close")->get<Button>();
  in.update(pointer(150, 150, true, true, false), drawer.ui().hits);
  EXPECT_TRUE(b->held);
  // Sliding off clears the held look but not the memory of where the press began, which is why
  // sliding back turns it on again. The binding depends on where the pointer is let go.
  in.update(pointer(600, 150, true, false, false), drawer.ui().hits);
  EXPECT_FALSE(b->held) << "slid off";
  in.update(pointer(150, 150, true, false, false), drawer.ui().hits);
  EXPECT_TRUE(b->held) << "slid back";
  in.update(pointer(600, 150, false, false, true), drawer.ui().hits);
  EXPECT_FALSE(b->held);
  EXPECT_TRUE(rt->findPath("/Canvas/Panel")->activeSelf()) << "let go off the button";

  // There is no draw() after this change, so the hit areas are those of the old layout. The flag
  // is therefore looked up on the button at the time of the hit, and an update between two draws
  // respects it.
  b->pressable = false;
  in.update(pointer(150, 150, true, true, true), drawer.ui().hits);
  EXPECT_FALSE(b->held);
  EXPECT_TRUE(rt->findPath("/Canvas/Panel")->activeSelf());
  EXPECT_EQ(UiInput::hitTest(drawer.ui().hits, 150, 150), nullptr);
}

TEST_F(SceneDrawerTest, PanelsAboveAButtonShieldIt) {
  enterUi(std::string(kButtons) + R"(,
    {"name": "Overlay", "components": [{"type": "UiRect", "stretch": true},
       {"type": "Image", "color": [0, 0, 0, 0.5]}]})");
  draw();
  // The overlay comes last among the children and so lies on top. Its image has no button, yet it
  // ends the search; null means that nothing can be pressed here, not that nothing is there.
  EXPECT_EQ(UiInput::hitTest(drawer.ui().hits, 150, 150), nullptr);
  rt->findPath("/Canvas/Overlay")->setActive(false);
  // The hit areas are rebuilt by draw(), so hiding the overlay takes effect after it.
  draw();
  EXPECT_EQ(UiInput::hitTest(drawer.ui().hits, 150, 150),
            rt->findPath("/Canvas/Close")->get<Button>());
}

TEST_F(SceneDrawerTest, AnimatorsMoveScaleFadeAndSpinWhileEnabled) {
  enterUi(R"(
    {"name": "Slide", "components": [{"type": "UiRect", "size": [100, 100]}, {"type": "Image"},
       {"type": "Animator", "animation": "slide", "speed": 1, "slideFrom": [-400, 0]}]},
    {"name": "Fade", "components": [{"type": "UiRect", "size": [100, 100]}, {"type": "Image"},
       {"type": "Animator", "animation": "fade", "speed": 2}]},
    {"name": "Pulse", "components": [{"type": "UiRect", "size": [100, 100]}, {"type": "Image"},
       {"type": "Animator", "animation": "pulse", "speed": 1, "amount": 0.2}]},
    {"name": "Spin", "components": [{"type": "UiRect", "size": [100, 100]}, {"type": "Image"},
       {"type": "Animator", "animation": "spin", "speed": 0.5}]})");
  // At 0.25 seconds, fade at speed 2 has reached 0.25 * 2 = 0.5. Pulse is a quarter through its
  // cycle, at the peak of 100 * (1 + 0.2) = 120. Spin has turned 0.5 * 360 * 0.25 = 45 degrees. A
  // resting item of width 100 starts at (1280 - 100) / 2 = 590.
  for (int i = 0; i < 15; ++i) rt->frame(1.0 / 60);  // a quarter second
  draw();
  EXPECT_LT(rectOf("/Canvas/Slide").x, 590 - 100) << "still sliding in from the left";
  EXPECT_GT(rectOf("/Canvas/Slide").x, 590 - 400);
  EXPECT_GT(quadAt(1)->color.a, 0.3f);
  EXPECT_LT(quadAt(1)->color.a, 0.7f) << "half faded in at speed 2";
  EXPECT_NEAR(rectOf("/Canvas/Pulse").w, 120, 1) << "a quarter cycle: full pulse";
  EXPECT_NEAR(rectOf("/Canvas/Pulse").x + rectOf("/Canvas/Pulse").w / 2, 640, 1e-3f)
      << "about its centre";
  EXPECT_NEAR(quadAt(3)->rotation, 45, 1);
  // Now at 1.25 seconds: slide and fade have run out and must stay at their end values instead of
  // overshooting or starting over.
  for (int i = 0; i < 60; ++i) rt->frame(1.0 / 60);
  draw();
  EXPECT_FLOAT_EQ(rectOf("/Canvas/Slide").x, 590) << "arrived";
  EXPECT_FLOAT_EQ(quadAt(1)->color.a, 1);
  // Time stands at a quarter cycle again, where a running pulse would give 120. A width of 100
  // therefore shows that the disabled animator is ignored, not that the pulse happened to pass its
  // middle.
  rt->findPath("/Canvas/Pulse")->get<Animator>()->setEnabled(false);
  draw();
  EXPECT_FLOAT_EQ(rectOf("/Canvas/Pulse").w, 100) << "a disabled animator stops";
}

TEST_F(SceneDrawerTest, UiObjectRollTurnsItsImage) {
  enterUi(R"({"name": "Wheel", "rotation": [0, 0, -30], "components": [{"type": "Image"}]})");
  draw();
  // The sign flips on the way from the scene's roll to the quad's rotation, which counts clockwise
  // as positive.
  EXPECT_NEAR(quadAt(0)->rotation, 30, 1e-3f) << "a negative roll turns clockwise on screen";
}

TEST_F(SceneDrawerTest, WorldItemsCameraSkyAndFlares) {
  enter(R"({"sky": "night", "objects": [
    {"name": "Ground", "scale": [50, 0.1, 50], "components": [
       {"type": "MeshRenderer", "mesh": "box", "texture": "asphalt", "static": true,
        "textureScale": [10, 10]}]},
    {"name": "Cone", "position": [2, 0.5, 3], "components": [
       {"type": "MeshRenderer", "mesh": "cone", "texture": "stripes", "color": [1, 0.5, 0, 1]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "MeshRenderer", "mesh": "sphere"}]},
    {"name": "Ramp", "components": [{"type": "MeshRenderer", "mesh": "ramp", "static": true}]},
    {"name": "Far", "position": [0, 9, 0], "components": [{"type": "Camera", "fov": 40, "priority": 1}]},
    {"name": "Near", "position": [0, 2, -5], "components": [{"type": "Camera", "fov": 70}]},
    {"name": "Flare", "position": [1, 1, 9], "components": [{"type": "LensFlare", "brightness": 0.5}]}]})");
  draw();
  // Four of the five mesh objects named in the scene would be one too many: Hidden is inactive, so
  // Ground, Cone and Ramp remain, in file order.
  ASSERT_EQ(list.meshes.size(), 3u);
  EXPECT_EQ(list.meshes[0].mesh, MeshKind::Box);
  EXPECT_TRUE(list.meshes[0].isStatic);
  EXPECT_EQ(list.meshes[0].texture, TextureKind::Asphalt);
  EXPECT_FLOAT_EQ(list.meshes[0].uvScale.x, 10);
  // at() takes the row and then the column, so (0, 0) holds the x scale and, below, (0, 3) holds
  // the x position.
  EXPECT_FLOAT_EQ(list.meshes[0].model.at(0, 0), 50) << "world matrix with scale";
  EXPECT_EQ(list.meshes[1].mesh, MeshKind::Cone);
  EXPECT_FLOAT_EQ(list.meshes[1].model.at(0, 3), 2);
  EXPECT_FALSE(list.meshes[1].isStatic);
  // "ramp" is another name for the wedge mesh.
  EXPECT_EQ(list.meshes[2].mesh, MeshKind::Wedge);
  // Both cameras are active, but a single one is passed on. The field of view and the height of 9
  // identify it as Far.
  ASSERT_EQ(list.cameras.size(), 1u);
  EXPECT_FLOAT_EQ(list.cameras[0].fovY, 40) << "highest priority wins";
  EXPECT_FLOAT_EQ(list.cameras[0].eye.y, 9);
  EXPECT_EQ(list.sky.kind, SkyKind::Night);
  // The scene sets no fog of its own, just the night sky.
  EXPECT_LT(list.fog.color.r + list.fog.color.g + list.fog.color.b, 1) << "night haze is dark";
  ASSERT_EQ(list.flares.size(), 1u);
  EXPECT_FLOAT_EQ(list.flares[0].brightness, 0.5f);
  EXPECT_FLOAT_EQ(list.flares[0].position.z, 9);
}

TEST_F(SceneDrawerTest, StaticVersionFollowsTheStaticSetOnly) {
  enter(R"({"objects": [
    {"name": "Kerb", "components": [{"type": "MeshRenderer", "mesh": "box", "static": true}]},
    {"name": "Car", "components": [{"type": "MeshRenderer", "mesh": "box"}]}]})");
  draw();
  uint64_t v = list.staticVersion;
  rt->findPath("/Car")->setLocalPosition({5, 0, 0});
  draw();
  EXPECT_EQ(list.staticVersion, v) << "moving things leave the batches alone";
  rt->findPath("/Kerb")->setActive(false);
  draw();
  EXPECT_NE(list.staticVersion, v);
  rt->findPath("/Kerb")->setActive(true);
  draw();
  // Bringing the kerb back restores the earlier value, so the version is derived from what the
  // static set holds and is not a running counter. Compare it for equality; a larger number does
  // not mean a newer set.
  EXPECT_EQ(list.staticVersion, v);
}

TEST(MaterialNamesTest, EveryNameSceneFilesMayUseIsDrawn) {
  MeshKind mesh;
  TextureKind texture;
  // The loader's lists of names and the renderer's lookup are separate, so a name added to the
  // first without the second fails here.
  for (auto& n : meshNames()) EXPECT_TRUE(meshKindFromName(n, mesh)) << n;
  for (auto& n : textureNames()) EXPECT_TRUE(textureKindFromName(n, texture)) << n;
}

TEST_F(SceneDrawerTest, UnknownNamesSetByCodeAreReportedOnce) {
  // Scene files cannot name an unknown mesh (the loader refuses it); code still can.
  enter(R"({"objects": [
    {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "box"}]},
    {"name": "B", "components": [{"type": "MeshRenderer", "mesh": "box"}]}]})");
  // Writing to the component directly goes round the check made on loading.
  rt->findPath("/A")->get<MeshRenderer>()->mesh = "teapot";
  rt->findPath("/B")->get<MeshRenderer>()->texture = "marble";
  // Drawn twice, because a report made on each draw would fill the log.
  draw();
  draw();
  size_t teapot = 0, marble = 0;
  for (const auto& l : rt->log().lines()) {
    // Adds 1 for a line that contains the word, since the comparison converts to 0 or 1.
    teapot += l.find("teapot") != std::string::npos;
    marble += l.find("marble") != std::string::npos;
  }
  EXPECT_EQ(teapot, 1u);
  EXPECT_EQ(marble, 1u);
  ASSERT_EQ(list.meshes.size(), 1u) << "an unknown mesh is left out";
  // The object with the unknown mesh is gone, so the one entry left is B, which keeps its box.
  EXPECT_EQ(list.meshes[0].texture, TextureKind::None) << "an unknown texture draws plain";
}

}  // namespace
}  // namespace ks::render
