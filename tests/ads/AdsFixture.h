#pragma once
// A runtime on the small ad scenes of tests/ads/data, with the game's scripts and a probe
// script that sends ad requests the way menus and levels do.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/sdk/AdOverlay.h"
#include "app/GameLayers.h"
#include "engine/ClassBuilder.h"
#include "engine/Runtime.h"
#include "engine/Script.h"
#include "engine/components/Ui.h"
#include "engine/components/World.h"
#include "game/GameScripts.h"
#include "game/ads/ADManager.h"
#include "game/state/BuildSettings.h"

namespace ks::test {

/// Settings of a made-up build; the ad ids differ per corner.
inline BuildSettings adTestSettings() {
  BuildSettings s;
  s.storeAppPrefix = "https://store.example.org/app?id=";
  s.applicationId = "org.example.kerbside";
  s.publisherPage1 = "https://store.example.org/dev?id=1";
  s.publisherPage2 = "https://example.org/games";
  s.privacyPage1 = "https://example.org/privacy";
  s.privacyPage2 = "https://example.org/privacy-ads";
  for (int i = 0; i < 6; ++i)
    s.siblingGame[size_t(i)] =
        "https://store.example.org/app?id=org.example.game" + std::to_string(i);
  s.adAppId = "ca-app-pub-0000000000000000~0000000000";
  s.adUnitTopLeft = "unit/TL";
  s.adUnitTopRight = "unit/TR";
  s.adUnitBottomLeft = "unit/BL";
  s.adUnitBottomRight = "unit/BR";
  s.adUnitInterstitial = "unit/INT";
  return s;
}

/// Sends named requests to the ad manager on creation and on start (or when told), and notes
/// what the player's input looked like in each frame call.
class AdCaller : public Script {
 public:
  std::string label;
  std::vector<std::string> onCreateRequests;
  std::vector<std::string> onStartRequests;
  std::vector<bool> sawManager;  // per request: Instance() returned a manager
  std::vector<std::string>
      keysSeen;  // per frame: held keys joined, "back" when the back key was held

  void onCreate() override {
    for (auto& r : onCreateRequests) Request(r);
  }
  void onStart() override {
    for (auto& r : onStartRequests) Request(r);
  }
  void onFrame() override {
    std::string k;
    for (auto& key : runtime().input().keysHeld) k += key + " ";
    if (runtime().platform().backKeyHeld()) k += "back";
    keysSeen.push_back(k);
  }
  void Request(const std::string& name) {
    ADManager* m = ADManager::Instance(runtime());
    sawManager.push_back(m != nullptr);
    if (!m) return;
    if (const OperationInfo* op = m->type().operation(name))
      op->call(*m, "");
    else
      ADD_FAILURE() << "ADManager has no request " << name;
  }
  static void describe(ClassBuilder<AdCaller>& c) {
    c.field("label", &AdCaller::label)
        .field("onCreateRequests", &AdCaller::onCreateRequests)
        .field("onStartRequests", &AdCaller::onStartRequests);
    c.operation("Request", &AdCaller::Request);
  }
};

class AdsTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  BuildSettings settings = adTestSettings();  // the runtime's, once started

  void TearDown() override { rt.reset(); }
  /// Settings for the runtime (now, or when it starts).
  void useSettings(const BuildSettings& s) {
    settings = s;
    if (rt) useBuildSettings(*rt, settings);
  }

  void start() {
    RuntimeOptions o;
    o.assetDir = std::string(KERBSIDE_TEST_DIR) + "/ads/data";
    rt = std::make_unique<Runtime>(std::move(o));
    rt->log().setEcho(false);
    rt->setBuild(BuildList::load(rt->assetDir()));
    useBuildSettings(*rt, settings);
    registerAllTypes(rt->types());
    registerScript<AdCaller>(rt->types(), "AdCaller");
    rt->types().resetGlobals();  // every class-level field as a fresh program has it
  }
  void enter(const std::string& buildScene) {
    if (!rt) start();
    ASSERT_TRUE(rt->enterSceneNow(buildScene)) << rt->log().lines().back();
  }
  void enterFile(const std::string& name) {
    if (!rt) start();
    ASSERT_TRUE(rt->enterSceneFile("scenes/" + name + ".json", name));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt->frame(kFrame);
  }
  /// Long enough for every pending ad load to arrive.
  void letAdsLoad() { frames(int(adsdk::MobileAds::kLoadDelay / kFrame) + 2); }

  ADManager* manager() { return ADManager::Instance(*rt); }
  adsdk::MobileAds& sdk() {
    ADManager* m = manager();
    EXPECT_NE(m, nullptr);
    EXPECT_NE(m->ads(), nullptr);
    return *m->ads();
  }
  const adsdk::MobileAds::Banner& view(adsdk::BannerId id) { return *sdk().banner(id); }
  /// An object of the ad overlay: "Interstitial/..." or a banner by its place ("TopLeftLarge").
  Entity* ui(const std::string& rel) {
    bool full = rel.rfind("Interstitial", 0) == 0;
    return rt->findPath("/ADManager/AdLayer/" + std::string(full ? "" : "Banners/") + rel);
  }
  bool shown(const std::string& rel) {
    Entity* e = ui(rel);
    return e && e->activeInScene();
  }
  AdCaller* caller(const std::string& path) { return rt->findPath(path)->get<AdCaller>(); }

  std::unique_ptr<Runtime> rt;
};

}  // namespace ks::test
