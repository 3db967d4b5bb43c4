// The vehicle descriptions: what the shipped files hold and how a bad one is reported.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/LoadContext.h"
#include "engine/TypeRegistry.h"
#include "vehicle/VehicleCatalog.h"

namespace ks {
namespace {

// Gives the raw JSON of a shipped vehicle, so that a test can compare parsed values with their
// source or spoil one field before parsing.
Json shipped(const std::string& name) {
  std::ifstream in(std::string(KERBSIDE_ASSET_DIR) + "/vehicles/" + name + ".json");
  return Json::parse(in);
}

TEST(VehicleCatalog, EveryVehicleReadsFromItsDescription) {
  VehicleCatalog cat = VehicleCatalog::load(KERBSIDE_ASSET_DIR);
  // The four cars checked in the loop below, plus the bus.
  ASSERT_EQ(cat.all().size(), 5u);
  for (int n = 1; n <= 4; ++n) {
    const CarHandling& c = cat.car(n);
    EXPECT_EQ(c.number, n);
    EXPECT_EQ(c.file, "vehicles/car" + std::to_string(n) + ".json");
    EXPECT_FALSE(c.name.empty());
    // The sizes the levels are laid out for: 1.8 x 4.4 m up to 2.0 x 5.0 m.
    EXPECT_GE(c.width(), 1.75f);
    EXPECT_LE(c.width(), 2.0f);
    EXPECT_GE(c.length(), 4.3f);
    EXPECT_LE(c.length(), 5.0f);
  }
  EXPECT_NEAR(cat.bus().width(), 2.5f, 0.1f);
  EXPECT_NEAR(cat.bus().length(), 11.0f, 0.3f);
  EXPECT_EQ(cat.bus().number, VehicleCatalog::kBusNumber);
  // Heavier, bigger cars are not the same car under another name.
  EXPECT_LT(cat.car(1).mass, cat.car(4).mass);
  EXPECT_NE(cat.car(2).name, cat.car(3).name);
  // The showroom's bars tell the cars apart the way their handling does.
  EXPECT_GT(ratingsOf(cat.car(3)).speed, ratingsOf(cat.car(1)).speed);
  // Only the order of the ratings is fixed here, so handling can be tuned without touching the
  // test as long as the order holds.
  EXPECT_GT(ratingsOf(cat.car(3)).grip, ratingsOf(cat.car(4)).grip);
}

TEST(VehicleCatalog, TheSizeGivesTheBodyAndTheCabin) {
  Json j = shipped("car1");
  // The expected values come from the same JSON that is parsed, so resizing the car in its file
  // does not break the test.
  CarHandling c = VehicleCatalog::parse(j.dump(), "vehicles/car1.json", 1);
  auto size = j["size"];
  EXPECT_FLOAT_EQ(c.width(), size[0].get<float>());
  EXPECT_FLOAT_EQ(c.height(), size[1].get<float>());
  EXPECT_FLOAT_EQ(c.length(), size[2].get<float>());
  // The body runs from its underside up to the belt: a bottom at 0.3 and a belt at 0.9, for
  // instance, call for a body 0.6 high.
  EXPECT_FLOAT_EQ(c.bodyBottom + c.bodySize.y, j["body"]["belt"].get<float>());
  // The bus has no cabin: its body reaches the roof.
  CarHandling bus = VehicleCatalog::parse(shipped("bus").dump(), "vehicles/bus.json", 5);
  EXPECT_EQ(bus.cabinSize.y, 0);
  EXPECT_FLOAT_EQ(bus.height(), shipped("bus")["size"][1].get<float>());
}

TEST(VehicleCatalog, ABadDescriptionNamesTheFileTheObjectAndTheField) {
  struct Case {
    const char* what;
    // Empty for the row that is not JSON at all; the loop tests it before the call, as calling an
    // empty std::function throws.
    std::function<void(Json&)> spoil;
    const char* says;
  } cases[] = {
      {"not JSON", nullptr, "vehicles/car2.json: object '/': not valid JSON"},
      {"missing field", [](Json& j) { j["handling"].erase("mass"); },
       "object '/handling', field 'mass': missing"},
      {"misspelt field", [](Json& j) { j["wheels"]["raduis"] = 0.3; },
       "object '/wheels', field 'raduis': unknown field"},
      {"wrong kind", [](Json& j) { j["handling"]["grip"] = "sticky"; },
       "object '/handling', field 'grip': expected a number"},
      {"zero size", [](Json& j) { j["wheels"]["radius"] = 0; },
       "object '/wheels', field 'radius': must be above 0"},
      {"unknown drive", [](Json& j) { j["handling"]["drive"] = "both"; },
       "field 'drive': expected \"front\", \"rear\" or \"all\""},
      {"wheels wider than the car", [](Json& j) { j["wheels"]["track"] = 2.4; },
       "object '/wheels', field 'track': the wheels stick out"},
      {"bad colour", [](Json& j) { j["colours"]["body"] = "red"; },
       "object '/colours', field 'body':"},
      {"lamp on the wrong side", [](Json& j) { j["lights"]["brake"]["at"][0] = -0.5; },
       "object '/lights/brake', field 'at':"},
      {"model outside the assets", [](Json& j) { j["model"] = "../../etc/car.gltf"; },
       "object '/', field 'model': must name a file inside the assets"},
      {"cabin longer than the car", [](Json& j) { j["body"]["cabinLength"] = 9; },
       "field 'cabinLength': the cabin reaches past"},
  };
  for (auto& c : cases) {
    std::string text = "{ not json";
    if (c.spoil) {
      // Read afresh for each row, so one row's damage does not carry over into the next.
      Json j = shipped("car2");
      c.spoil(j);
      text = j.dump();
    }
    try {
      VehicleCatalog::parse(text, "vehicles/car2.json", 2);
      // Records the failure without ending the test, so the remaining rows still run.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const LoadError& e) {
      std::string msg = e.what();
      // A substring is enough: rows such as the cabin one give only the start of the reason.
      EXPECT_NE(msg.find(c.says), std::string::npos) << c.what << ": " << msg;
      EXPECT_EQ(msg.find('\n'), std::string::npos) << c.what << ": one line";
      // Searching backwards from position 0 can match only at the very start, so this is a
      // starts-with check; a prefix found further on gives npos, not 0.
      EXPECT_EQ(msg.rfind("vehicles/car2.json: object '", 0), 0u) << c.what << ": " << msg;
    }
  }
}

}  // namespace
}  // namespace ks
