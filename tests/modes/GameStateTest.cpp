// The game's shared state has one home: the store's key rows and the class-level fields'
// registration, whose reset every fixture uses.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/GameLayers.h"
#include "engine/Runtime.h"
#include "engine/TypeRegistry.h"
#include "game/levels/parking/Parkingg.h"
#include "game/menus/MainMenu.h"
#include "game/state/BuildSettings.h"
#include "game/state/StoreKeys.h"
#include "physics/PhysicsSystem.h"
#include "vehicle/VehicleLayer.h"

namespace ks {
namespace {

TEST(StoreKeys, NamesAreUniqueAndAFreshStoreReadsTheirDefaults) {
  auto store = PrefStore::inMemory();
  std::set<std::string> names;
  for (const IntKey& k : intStoreKeys()) {
    EXPECT_TRUE(names.insert(k.name).second) << k.name;
    EXPECT_EQ(k.read(*store), k.fallback) << k.name;
    EXPECT_NE(std::string(k.writers), "") << k.name;
  }
  EXPECT_EQ(keys::kControl.read(*store), keys::kControl.fallback);
  // A numbered family never spells a single key: "lvl" + N is no other row's name.
  for (const char* prefix :
       {keys::kLevelDone.prefix, keys::kCarOwned.prefix, keys::kMode2Level.prefix,
        keys::kBestTime.prefix, keys::kBestAccuracy.prefix, keys::kBestRun.prefix})
    for (const std::string& n : names) EXPECT_NE(n.rfind(prefix, 0), 0u) << n << " vs " << prefix;
  keys::kLevelDone.write(*store, 23, 1);
  EXPECT_EQ(store->getInt("lvl23"), 1);
}

TEST(ClassLevelFields, ResetPutsBackWhatAFreshProgramStartsWith) {
  TypeRegistry types;
  registerAllTypes(types);
  ASSERT_GT(types.globalNames().size(), 20u);
  // This process has changed nothing yet: what the fields show now is their starting value.
  std::map<std::string, std::string> start;
  for (const auto& n : types.globalNames()) start[n] = types.global(n)->get();
  MainMenu::levelNo2 = 7;
  Parkingg::Coinss = 40;
  ASSERT_TRUE(types.global("SceneLink.levelScene")->set("Level3"));
  types.resetGlobals("Parkingg");
  EXPECT_EQ(Parkingg::Coinss, 0);
  EXPECT_EQ(MainMenu::levelNo2, 7) << "a class's reset leaves the other classes";
  types.resetGlobals();
  for (const auto& n : types.globalNames()) EXPECT_EQ(types.global(n)->get(), start[n]) << n;
}

TEST(RuntimeServices, EveryRuntimeHasASetOfItsOwn) {
  auto make = [] {
    RuntimeOptions o;
    o.assetDir = KERBSIDE_ASSET_DIR;
    auto rt = std::make_unique<Runtime>(std::move(o));
    rt->log().setEcho(false);
    loadGameData(*rt);
    registerAllTypes(rt->types());
    return rt;
  };
  auto a = make(), b = make();
  EXPECT_EQ(PhysicsSystem::of(*a), nullptr) << "nothing is found before it is installed";
  GameSystems sa = installSystems(*a, false);
  GameSystems sb = installSystems(*b, false);
  EXPECT_EQ(PhysicsSystem::of(*a), sa.physics);
  EXPECT_EQ(VehicleLayer::of(*b), sb.vehicle);
  EXPECT_NE(sa.physics, sb.physics);
  setAdsEnabled(*a, false);
  EXPECT_TRUE(buildSettings(*b).adsEnabled) << "settings are the runtime's own";
  a.reset();  // releases a's set with it
  ASSERT_TRUE(b->enterSceneNow("ParkingMode1"));
  for (int i = 0; i < 5; ++i) b->frame(1.0 / 60);
  EXPECT_EQ(PhysicsSystem::of(*b), sb.physics);
}

}  // namespace
}  // namespace ks
