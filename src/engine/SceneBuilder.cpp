#include "engine/SceneBuilder.h"

#include <fstream>
#include <set>

#include "engine/ClassBuilder.h"
#include "engine/Runtime.h"

namespace ks {

namespace {

constexpr int kMaxDepth = 64;
const char* kFileKey = "$file";  // origin of an object that came from a prefab

const std::set<std::string> kObjectKeys = {"name",     "tag",   "active",     "position",
                                           "rotation", "scale", "components", "children",
                                           "prefab",   "set",   "$file"};

[[noreturn]] void fail(const std::string& file, const std::string& path, const std::string& field,
                       const std::string& msg) {
  throw LoadError(file, path, field, msg);
}

bool safeAssetName(const std::string& s) {
  if (s.empty() || s[0] == '/' || s.find("..") != std::string::npos) return false;
  for (char c : s)
    if (!(isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/' || c == '.'))
      return false;
  return true;
}

/// Finds the object JSON at a child path "A/B" inside a prefab object.
Json* childJson(Json& obj, const std::string& path) {
  Json* cur = &obj;
  size_t start = 0;
  while (start < path.size()) {
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    Json* next = nullptr;
    if (cur->contains("children"))
      for (auto& ch : (*cur)["children"])
        if (ch.value("name", std::string()) == part) {
          next = &ch;
          break;
        }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return cur;
}

void markOrigin(Json& obj, const std::string& file) {
  if (!obj.is_object()) return;
  if (!obj.contains(kFileKey)) obj[kFileKey] = file;
  if (obj.contains("children") && obj["children"].is_array())
    for (auto& ch : obj["children"]) markOrigin(ch, file);
}

}  // namespace

Json SceneBuilder::readJson(const std::string& file) const {
  std::ifstream in(!file.empty() && file[0] == '/' ? file : assetDir_ + "/" + file);
  if (!in) fail(file, "", "", "cannot read the file");
  try {
    return Json::parse(in);
  } catch (const std::exception& e) {
    fail(file, "", "", std::string("not valid JSON: ") + e.what());
  }
}

std::unique_ptr<Scene> SceneBuilder::buildFile(const std::string& file) {
  return build(readJson(file), file);
}

std::unique_ptr<Scene> SceneBuilder::build(const Json& root, const std::string& file) {
  if (!root.is_object()) fail(file, "", "", "a scene file holds one JSON object");
  for (auto& [k, v] : root.items())
    if (k != "objects" && k != "sky" && k != "fog" && k != "sun")
      fail(file, "", k, "unknown scene field");
  auto scene = std::make_unique<Scene>();
  scene->file = file;
  if (root.contains("sky")) {
    const Json& s = root["sky"];
    if (!s.is_string()) fail(file, "", "sky", "expected a sky name");
    scene->look.sky = s.get<std::string>();
    bool known = false;
    for (auto& n : skyNames()) known |= n == scene->look.sky;
    if (!known) fail(file, "", "sky", "unknown sky '" + scene->look.sky + "'");
  }
  if (root.contains("fog")) {
    const Json& f = root["fog"];
    if (!f.is_object()) fail(file, "", "fog", "expected {\"color\", \"start\", \"end\"}");
    LoadContext tmp;
    std::string err;
    if (f.contains("color") &&
        !FieldCodec<Color>::read(scene->look.fogColor, f["color"], tmp, "fog", err))
      fail(file, "", "fog.color", err);
    if (f.contains("start")) scene->look.fogStart = f["start"].get<float>();
    if (f.contains("end")) scene->look.fogEnd = f["end"].get<float>();
  }
  if (root.contains("sun")) {
    LoadContext tmp;
    std::string err;
    if (!FieldCodec<Vec3>::read(scene->look.sunDirection, root["sun"], tmp, "sun", err))
      fail(file, "", "sun", err);
  }
  if (!root.contains("objects") || !root["objects"].is_array())
    fail(file, "", "objects", "expected an array of objects");

  LoadContext ctx;
  for (auto& o : root["objects"]) scene->roots.push_back(buildObject(o, file, ctx, nullptr, 0));
  Scene* s = scene.get();
  ctx.resolveAll([s](const std::string& p) { return s->find(p); });
  ctx.throwIfFailed();
  return scene;
}

Json SceneBuilder::expandPrefab(const Json& j, const std::string& file, int depth,
                                const std::string& path) const {
  if (!j["prefab"].is_string()) fail(file, path, "prefab", "expected a prefab name");
  std::string name = j["prefab"].get<std::string>();
  if (!safeAssetName(name)) fail(file, path, "prefab", "bad prefab name '" + name + "'");
  std::string pfile = name + ".json";
  Json p = readJson(pfile);
  if (!p.is_object()) fail(pfile, "", "", "a prefab file holds one object");
  if (p.contains("prefab")) p = expandPrefab(p, pfile, depth + 1, path);
  if (depth > kMaxDepth) fail(file, path, "prefab", "prefabs include each other too deeply");
  markOrigin(p, pfile);
  for (auto& [k, v] : j.items()) {
    if (k == "prefab" || k == "set" || k == kFileKey) continue;
    if (k == "children" || k == "components") {
      if (!v.is_array()) fail(file, path, k, "expected an array");
      for (auto& x : v) p[k].push_back(x);
    } else {
      p[k] = v;
    }
  }
  p[kFileKey] = j.value(kFileKey, file);
  if (j.contains("set")) {
    if (!j["set"].is_object())
      fail(file, path, "set", "expected {\"Child/Path:Type.field\": value}");
    for (auto& [key, value] : j["set"].items()) {
      size_t colon = key.rfind(':');
      std::string child = colon == std::string::npos ? "" : key.substr(0, colon);
      std::string handling = colon == std::string::npos ? key : key.substr(colon + 1);
      Json* target = child.empty() ? &p : childJson(p, child);
      if (!target)
        fail(file, path, "set", "the prefab '" + name + "' has no object '" + child + "'");
      size_t dot = handling.find('.');
      if (dot == std::string::npos) {
        if (!kObjectKeys.count(handling) || handling == "children" || handling == "components")
          fail(file, path, "set", "cannot set '" + handling + "' of an object");
        (*target)[handling] = value;
        continue;
      }
      std::string type = handling.substr(0, dot), field = handling.substr(dot + 1);
      bool found = false;
      if (target->contains("components"))
        for (auto& c : (*target)["components"])
          if (c.value("type", std::string()) == type) {
            c[field] = value;
            found = true;
            break;
          }
      if (!found)
        fail(file, path, "set", "the prefab object '" + child + "' has no component " + type);
    }
  }
  return p;
}

std::unique_ptr<Entity> SceneBuilder::buildObject(const Json& jin, const std::string& fileIn,
                                                  LoadContext& ctx, Entity* parent, int depth) {
  std::string parentPath = parent ? parent->path() : "";
  if (!jin.is_object()) fail(fileIn, parentPath, "children", "every object is a JSON object");
  if (depth > kMaxDepth) fail(fileIn, parentPath, "children", "objects nested too deeply");
  Json expanded;
  const Json* jp = &jin;
  if (jin.contains("prefab")) {
    expanded = expandPrefab(jin, jin.value(kFileKey, fileIn), 0,
                            parentPath + "/" + jin.value("name", std::string("?")));
    jp = &expanded;
  }
  const Json& j = *jp;
  std::string file = j.value(kFileKey, fileIn);
  if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
    fail(file, parentPath + "/?", "name", "every object needs a name");
  std::string name = j["name"].get<std::string>();
  std::string path = parentPath + "/" + name;
  for (auto& [k, v] : j.items())
    if (!kObjectKeys.count(k)) fail(file, path, k, "unknown object field");

  auto e = std::make_unique<Entity>(rt_, name);
  Entity* ep = e.get();
  if (parent) {
    // Attach early so that paths in errors and relative references are right.
    parent->addChild(std::move(e));
  }
  LoadContext tmp;
  std::string err;
  if (j.contains("tag")) {
    if (!j["tag"].is_string()) fail(file, path, "tag", "expected a text");
    ep->setTag(j["tag"].get<std::string>());
  }
  if (j.contains("active")) {
    if (!j["active"].is_boolean()) fail(file, path, "active", "expected true or false");
    if (!j["active"].get<bool>()) ep->setActive(false);
  }
  if (j.contains("position")) {
    Vec3 p;
    if (!FieldCodec<Vec3>::read(p, j["position"], tmp, "position", err))
      fail(file, path, "position", err);
    ep->setLocalPosition(p);
  }
  if (j.contains("rotation")) {
    Quat q;
    if (!FieldCodec<Quat>::read(q, j["rotation"], tmp, "rotation", err))
      fail(file, path, "rotation", err);
    ep->setLocalRotation(q);
  }
  if (j.contains("scale")) {
    Vec3 sc;
    if (j["scale"].is_number()) {
      float s = j["scale"].get<float>();
      sc = {s, s, s};
    } else if (!FieldCodec<Vec3>::read(sc, j["scale"], tmp, "scale", err)) {
      fail(file, path, "scale", err);
    }
    ep->setLocalScale(sc);
  }
  if (j.contains("components")) {
    if (!j["components"].is_array()) fail(file, path, "components", "expected an array");
    for (auto& c : j["components"]) buildComponent(*ep, c, file, ctx);
  }
  if (j.contains("children")) {
    if (!j["children"].is_array()) fail(file, path, "children", "expected an array");
    for (auto& c : j["children"]) buildObject(c, file, ctx, ep, depth + 1);
  }
  if (parent) return nullptr;
  return e;
}

void SceneBuilder::buildComponent(Entity& e, const Json& c, const std::string& file,
                                  LoadContext& ctx) {
  std::string path = e.path();
  if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
    fail(file, path, "components", "every component needs a \"type\"");
  std::string typeName = c["type"].get<std::string>();
  const ComponentType* type = rt_.types().find(typeName);
  if (!type) fail(file, path, "type", "unknown component type '" + typeName + "'");
  auto comp = type->create();
  Component& ref = *comp;
  e.addComponent(std::move(comp), *type);
  ctx.enter(&e, file);
  for (auto& [k, v] : c.items()) {
    if (k == "type") continue;
    if (k == "enabled") {
      if (!v.is_boolean()) fail(file, path, typeName + ".enabled", "expected true or false");
      ref.setEnabled(v.get<bool>());
      continue;
    }
    const FieldInfo* f = type->field(k);
    if (!f) fail(file, path, typeName + "." + k, "unknown field of " + typeName);
    if (v.is_null()) {
      if (f->required) fail(file, path, typeName + "." + k, "a required reference is missing");
      continue;
    }
    f->load(ref, v, ctx);
  }
  for (auto& f : type->fields)
    if (f.required && !c.contains(f.name))
      fail(file, path, typeName + "." + f.name, "a required reference is missing");
  if (!ctx.errors().empty()) throw ctx.errors().front();
}

}  // namespace ks
