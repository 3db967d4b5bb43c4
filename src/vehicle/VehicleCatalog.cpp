/*
 * Reads vehicle descriptions from JSON into CarHandling values and refuses a file at its first
 * problem by throwing LoadError. The text is parsed once, then walked through nested Section
 * objects that note which keys were read, so that missing and unknown keys both fail. Checks
 * between fields follow the reads they depend on. Loading fills the list in number order, and the
 * lookups by number rely on that order.
 */
#include "vehicle/VehicleCatalog.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/FieldCodec.h"
#include "engine/LoadContext.h"

namespace ks {

namespace {

/// One object of a description file and what its reader has taken from it: every key must
/// be taken, so a misspelt field is an error rather than a silent default.
class Section {
 public:
  // Keeps a reference to the JSON, not a copy, so the parsed document must outlive the section and
  // its children.
  Section(const Json& j, std::string file, std::string path)
      : j_(j), file_(std::move(file)), path_(std::move(path)) {
    if (!j_.is_object()) throw LoadError(file_, path_, "", "expected an object");
  }

  [[noreturn]] void fail(const std::string& field, const std::string& msg) const {
    throw LoadError(file_, path_, field, msg);
  }

  // Marks the key as taken, which done() later relies on. Reading a key any other way would make
  // done() report it as unknown.
  const Json& need(const std::string& key) {
    if (!j_.contains(key)) fail(key, "missing");
    taken_.push_back(key);
    return j_[key];
  }

  template <class T>
  void read(const std::string& key, T& out) {
    // Going through need() makes the field required: a missing key throws before the codec runs,
    // so no default is kept silently.
    const Json& v = need(key);
    LoadContext ctx;
    std::string err;
    if (!FieldCodec<T>::read(out, v, ctx, key, err)) fail(key, err);
  }

  /// A length or a force: a number above zero.
  void positive(const std::string& key, float& out) {
    read(key, out);
    // Written as a negation so that NaN is refused along with zero and negative numbers.
    if (!(out > 0)) fail(key, "must be above 0");
  }

  void text(const std::string& key, std::string& out) {
    const Json& v = need(key);
    if (!v.is_string() || v.get<std::string>().empty()) fail(key, "expected a text");
    out = v.get<std::string>();
  }

  // The path grows with each level, so the head lamps inside "lights" report errors under
  // "/lights/head".
  Section child(const std::string& key) { return Section(need(key), file_, path_ + "/" + key); }

  /// Fails on the first key no reader took.
  void done() const {
    // Must come after the last read of the section. Nothing calls it automatically, so a section
    // that skips it lets unknown keys through.
    for (auto& [k, v] : j_.items())
      if (std::find(taken_.begin(), taken_.end(), k) == taken_.end()) fail(k, "unknown field");
  }

 private:
  const Json& j_;
  std::string file_, path_;
  std::vector<std::string> taken_;
};

// Reads one lamp pair as a child of "lights". Only the right lamp is described, which is why its x
// has to be positive.
void readLamps(Section& lights, const std::string& key, LampPair& out) {
  Section s = lights.child(key);
  s.read("at", out.at);
  s.read("size", out.size);
  if (out.at.x <= 0) s.fail("at", "the right lamp's x must be above 0 (the left one mirrors it)");
  if (!(out.size.x > 0 && out.size.y > 0)) s.fail("size", "must be above 0");
  s.done();
}

/// The handling fields, named as CarHandling names them.
struct NumberField {
  const char* key;
  float CarHandling::*field;
};
// Each row makes its key required in every description file. A new row therefore needs the key
// added to all the files, and a value above 0 unless mayBeZero() lists it.
constexpr NumberField kHandling[] = {
    {"mass", &CarHandling::mass},
    {"centerOfMassHeight", &CarHandling::centerOfMassHeight},
    {"suspensionRest", &CarHandling::suspensionRest},
    {"suspensionStiffness", &CarHandling::suspensionStiffness},
    {"dampingCompression", &CarHandling::dampingCompression},
    {"dampingRelaxation", &CarHandling::dampingRelaxation},
    {"rollInfluence", &CarHandling::rollInfluence},
    {"powerKw", &CarHandling::powerKw},
    {"maxDriveForce", &CarHandling::maxDriveForce},
    {"topSpeedKmh", &CarHandling::topSpeedKmh},
    {"reverseTopSpeedKmh", &CarHandling::reverseTopSpeedKmh},
    {"brakeForce", &CarHandling::brakeForce},
    {"handbrakeForce", &CarHandling::handbrakeForce},
    {"coastForce", &CarHandling::coastForce},
    {"dragCoefficient", &CarHandling::dragCoefficient},
    {"grip", &CarHandling::grip},
    {"handbrakeGrip", &CarHandling::handbrakeGrip},
    {"maxSteerDeg", &CarHandling::maxSteerDeg},
    {"highSpeedSteerDeg", &CarHandling::highSpeedSteerDeg},
    {"steerFadeKmh", &CarHandling::steerFadeKmh},
    {"steerRateDeg", &CarHandling::steerRateDeg},
};
// Fields that may be zero (a bus without engine braking would still be a bus).
bool mayBeZero(const std::string& key) { return key == "rollInfluence" || key == "coastForce"; }

}  // namespace

// Fields are checked in reading order, so only the first problem is reported. The result is
// returned only after every section has passed done().
CarHandling VehicleCatalog::parse(const std::string& text, const std::string& file, int number) {
  Json j;
  try {
    j = Json::parse(text);
  } catch (const std::exception& e) {
    throw LoadError(file, "", "", std::string("not valid JSON: ") + e.what());
  }
  CarHandling c;
  c.number = number;
  c.file = file;
  Section top(j, file, "");
  top.text("name", c.name);
  top.text("model", c.model);
  // Looking at the first character is fine here because text() has already refused an empty
  // string.
  if (c.model.find("..") != std::string::npos || c.model[0] == '/')
    top.fail("model", "must name a file inside the assets");
  Vec3 size;
  top.read("size", size);
  if (!(size.x > 0 && size.y > 0 && size.z > 0)) top.fail("size", "must be above 0");

  Section body = top.child("body");
  float belt = 0;
  body.read("bottom", c.bodyBottom);
  body.positive("belt", belt);
  if (c.bodyBottom < 0 || belt <= c.bodyBottom) body.fail("belt", "must be above 'bottom'");
  if (belt > size.y) body.fail("belt", "must not be above the height in 'size'");
  // The belt line splits the height. With bottom 0.3, belt 0.9 and a height of 1.4, the body is
  // 0.6 tall and the cabin gets the remaining 0.5.
  c.bodySize = {size.x, belt - c.bodyBottom, size.z};
  c.cabinSize = {0, 0, 0};
  c.cabinOffsetZ = 0;
  // When the belt equals the full height there is no cabin and its size stays zero. The cabin keys
  // are then not read, so done() refuses them if the file has them.
  if (belt < size.y) {  // a car: a cabin on the lower body up to the roof
    body.positive("cabinWidth", c.cabinSize.x);
    body.positive("cabinLength", c.cabinSize.z);
    body.read("cabinOffsetZ", c.cabinOffsetZ);
    c.cabinSize.y = size.y - belt;
    if (c.cabinSize.x > size.x) body.fail("cabinWidth", "wider than the car");
    // The cabin's far end is its offset plus half its length. On a car 4 long, a cabin of 2 fits
    // with an offset of 0.9 (1.9 against 2) but not with 1.1. The small margin allows for float
    // rounding.
    if (std::abs(c.cabinOffsetZ) + 0.5f * c.cabinSize.z > 0.5f * size.z + 1e-4f)
      body.fail("cabinLength", "the cabin reaches past the car's ends");
  }
  body.done();

  Section wheels = top.child("wheels");
  wheels.positive("radius", c.wheelRadius);
  wheels.positive("width", c.wheelWidth);
  wheels.positive("base", c.wheelBase);
  wheels.positive("track", c.track);
  if (c.wheelBase >= size.z) wheels.fail("base", "the axles must sit within the car's length");
  // Track runs between wheel centres, so half a wheel's width is added on each side, one whole
  // width in all.
  if (c.track + c.wheelWidth > size.x + 1e-4f)
    wheels.fail("track", "the wheels stick out past the car's width");
  wheels.done();

  Section h = top.child("handling");
  for (const NumberField& f : kHandling) {
    if (mayBeZero(f.key)) {
      h.read(f.key, c.*f.field);
      if (c.*f.field < 0) h.fail(f.key, "must not be below 0");
    } else {
      h.positive(f.key, c.*f.field);
    }
  }
  std::string drive;
  h.text("drive", drive);
  if (drive == "front")
    c.drive = DriveWheels::Front;
  else if (drive == "rear")
    c.drive = DriveWheels::Rear;
  else if (drive == "all")
    c.drive = DriveWheels::All;
  else
    h.fail("drive", "expected \"front\", \"rear\" or \"all\", found \"" + drive + "\"");
  // Needs both angles, so it waits until the table has been read. Equal angles are allowed and
  // mean no fade with speed.
  if (c.highSpeedSteerDeg > c.maxSteerDeg) h.fail("highSpeedSteerDeg", "above maxSteerDeg");
  h.done();

  Section colours = top.child("colours");
  colours.read("body", c.bodyColour);
  colours.read("trim", c.trimColour);
  colours.read("glass", c.glassColour);
  colours.read("tyres", c.tyreColour);
  colours.read("hubs", c.hubColour);
  colours.done();

  Section lights = top.child("lights");
  readLamps(lights, "head", c.headLights);
  readLamps(lights, "brake", c.brakeLights);
  readLamps(lights, "reverse", c.reverseLights);
  lights.done();
  top.done();
  return c;
}

CarHandling VehicleCatalog::readFile(const std::string& assetDir, const std::string& file,
                                     int number) {
  std::ifstream in(assetDir + "/" + file);
  if (!in) throw LoadError(file, "", "", "cannot read the file");
  std::stringstream text;
  text << in.rdbuf();
  return parse(text.str(), file, number);
}

// Only the exact bus number gives the bus file. Other numbers are clamped to the cars, so 0 gives
// car 1 and 9 gives car 4.
std::string VehicleCatalog::fileOf(int number) {
  if (number == kBusNumber) return "vehicles/bus.json";
  return "vehicles/car" + std::to_string(std::clamp(number, 1, kCars)) + ".json";
}

VehicleCatalog VehicleCatalog::load(const std::string& assetDir) {
  VehicleCatalog cat;
  // Vehicle n lands at index n - 1 with the bus last, which car() and bus() depend on. One bad
  // file throws and no catalog is returned.
  for (int n = 1; n <= kBusNumber; ++n) cat.vehicles_.push_back(readFile(assetDir, fileOf(n), n));
  return cat;
}

// The bus is out of reach here: asking for 5 gives car 4.
const CarHandling& VehicleCatalog::car(int number) const {
  return vehicles_[static_cast<size_t>(std::clamp(number, 1, kCars) - 1)];
}

CarRatings ratingsOf(const CarHandling& c) {
  // Scales that put the fastest, grippiest and best-braking of our cars near the full bar.
  CarRatings r;
  r.speed = std::clamp(c.topSpeedKmh / 140.0f, 0.05f, 1.0f);
  r.grip = std::clamp(c.grip / 3.0f, 0.05f, 1.0f);
  // Force over mass is the deceleration, and 10 fills the bar: 9600 on a mass of 1200 gives 8, so
  // 0.8. The lower limit keeps a sliver of bar visible.
  r.brakes = std::clamp(c.brakeForce / c.mass / 10.0f, 0.05f, 1.0f);
  return r;
}

}  // namespace ks
