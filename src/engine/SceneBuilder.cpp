#include "engine/SceneBuilder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <set>
#include <string_view>

#include "engine/ClassBuilder.h"
#include "engine/JsonText.h"
#include "engine/Runtime.h"

namespace ks {

using std::string_view_literals::operator""sv;

namespace {

constexpr int kMaxDepth = 64;       // objects inside objects, prefabs inside prefabs
constexpr int kMaxJsonDepth = 256;  // arrays and objects inside each other in one file

// Keys the builder adds while it expands prefabs; scene files may not use names starting
// with '$'.
// - the file an object or component came from;
// - who included that file: "scenes/X.json at '/A/B'";
// - the prefab files the object came through, outermost first;
// - field -> [file, includedBy] of a value an instance changed.
constexpr std::string_view kFileKey = "$file";
constexpr std::string_view kViaKey = "$via";
constexpr std::string_view kChainKey = "$chain";
constexpr std::string_view kSetKey = "$set";

// What `set` may change on an object itself.
const std::set<std::string> kSettable = {"name", "tag", "active", "position", "rotation", "scale"};

bool internalKey(const std::string& k) { return !k.empty() && k[0] == '$'; }

std::string textAt(const Json& j, std::string_view key, const std::string& fallback) {
  if (!j.is_object()) return fallback;
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace

/// Which file a piece of data came from, and who included that file ("" for a scene file).
struct SceneBuilder::Origin {
  std::string file, includedBy;
  Json mark() const { return Json::array({file, includedBy}); }
};

/// What an instance changes in a prefab that is built straight from the prefab as read.
struct SceneBuilder::Overlay {
  const Json* base = nullptr;      ///< the prefab's object
  const Json* instance = nullptr;  ///< the instance: its own fields go over the base's
  Origin origin;                   ///< where the instance (and so every change) comes from
  const Json* chain = nullptr;     ///< prefab files the instance itself came through
  /// A value `set` puts on a field of an object or a component of the prefab.
  struct Change {
    const Json* target;
    std::string field;
    const Json* value;
  };
  std::vector<Change> changes;  // in the order `set` applies them: the last of a field wins

  const Json* change(const Json& target, const std::string& field) const {
    for (auto c = changes.rbegin(); c != changes.rend(); ++c)
      if (c->target == &target && c->field == field) return c->value;
    return nullptr;
  }
};

namespace {

using Origin = SceneBuilder::Origin;

[[noreturn]] void fail(const Origin& o, const std::string& path, const std::string& field,
                       const std::string& msg) {
  throw LoadError(o.file, path, field, msg, o.includedBy);
}

/// One key of an instance's "set": "Child/Path:setting" for a field of the object, or
/// "Child/Path:Type.field" for a field of its first component of that type; no child path is
/// the instance's own root.
struct SetKey {
  std::string child, setting;
  bool onObject = true;
  std::string type, field;  ///< when not on the object
};

SetKey splitSetKey(const std::string& key) {
  SetKey k;
  size_t colon = key.rfind(':');
  k.child = colon == std::string::npos ? "" : key.substr(0, colon);
  k.setting = colon == std::string::npos ? key : key.substr(colon + 1);
  if (size_t dot = k.setting.find('.'); dot != std::string::npos) {
    k.onObject = false;
    k.type = k.setting.substr(0, dot);
    k.field = k.setting.substr(dot + 1);
  }
  return k;
}

/// Fails unless an instance may set what `k` names (checked once its object is found).
void checkSetKey(const SetKey& k, const Origin& o, const std::string& path) {
  if (k.onObject) {
    if (!kSettable.count(k.setting))
      fail(o, path, "set", "cannot set '" + k.setting + "' of an object");
  } else if (k.field.empty() || k.field == "type"sv || internalKey(k.field)) {
    fail(o, path, "set", "cannot set '" + k.setting + "'");
  }
}

/// The first component of `type` in an object's JSON, or nullptr.
template <class J>
J* componentJson(J& object, const std::string& type) {
  if (auto cs = object.find("components"sv); cs != object.end())
    for (auto& c : *cs)
      if (textAt(c, "type", "") == type) return &c;
  return nullptr;
}

/// Whether an object may carry the builder's marks. Names sort byte by byte, and '$' comes
/// before every letter and digit: an object whose first name starts with a byte past '$'
/// (nearly every object) has no name starting with '$', and no look-up is needed.
bool mayHoldMarks(const Json& j) {
  if (!j.is_object() || j.empty()) return false;
  const std::string& first = j.begin().key();
  return first.empty() || static_cast<unsigned char>(first[0]) <= '$';
}

Origin originOf(const Json& j, const Origin& fallback) {
  if (!mayHoldMarks(j)) return fallback;
  return {textAt(j, kFileKey, fallback.file), textAt(j, kViaKey, fallback.includedBy)};
}

/// originOf without a copy: `fallback` itself when `j` carries no mark, else `store` filled.
const Origin& originIn(const Json& j, const Origin& fallback, Origin& store) {
  if (!mayHoldMarks(j) || !j.contains(kFileKey)) return fallback;
  store = originOf(j, fallback);
  return store;
}

/// The fields of an object the builder reads itself; every other name but the builder's own
/// is unknown.
enum ObjectField { kName, kTag, kActive, kPosition, kRotation, kScale, kObjectFields };
constexpr int kOtherField = -1, kUnknownField = -2;

int objectField(const std::string& k) {
  if (k.empty()) return kUnknownField;
  switch (k[0]) {
    case 'n':
      return k == "name"sv ? kName : kUnknownField;
    case 't':
      return k == "tag"sv ? kTag : kUnknownField;
    case 'a':
      return k == "active"sv ? kActive : kUnknownField;
    case 'p':
      return k == "position"sv ? kPosition : k == "prefab"sv ? kOtherField : kUnknownField;
    case 'r':
      return k == "rotation"sv ? kRotation : kUnknownField;
    case 's':
      return k == "scale"sv ? kScale : k == "set"sv ? kOtherField : kUnknownField;
    case 'c':
      return k == "components"sv || k == "children"sv ? kOtherField : kUnknownField;
    case '$':
      return kOtherField;
    default:
      return kUnknownField;
  }
}

const char* const kObjectFieldNames[kObjectFields] = {"name",     "tag",      "active",
                                                      "position", "rotation", "scale"};

/// What the builder reads of an object, found in one pass over its names.
struct ObjectKeys {
  const Json* field[kObjectFields] = {};
  const Json *components = nullptr, *children = nullptr, *prefab = nullptr, *set = nullptr;
  const Json *file = nullptr, *via = nullptr, *chain = nullptr;  // the builder's marks
  const std::string* unknown = nullptr;                          // the first unknown name
};

ObjectKeys scanKeys(const Json& j) {
  ObjectKeys keys;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const Json* v = &*it;
    int f = objectField(k);
    if (f >= 0) {
      keys.field[f] = v;
    } else if (f == kUnknownField) {
      if (!keys.unknown) keys.unknown = &k;
    } else if (k == "components"sv) {
      keys.components = v;
    } else if (k == "children"sv) {
      keys.children = v;
    } else if (k == "prefab"sv) {
      keys.prefab = v;
    } else if (k == "set"sv) {
      keys.set = v;
    } else if (k == kFileKey) {
      keys.file = v;
    } else if (k == kViaKey) {
      keys.via = v;
    } else if (k == kChainKey) {
      keys.chain = v;
    }
  }
  return keys;
}

/// Where field `key` of an object or component came from: the instance that changed it, or
/// the object's own file.
Origin fieldOrigin(const Json& j, const std::string& key, const Origin& own) {
  if (!mayHoldMarks(j)) return own;
  auto s = j.find(kSetKey);
  if (s == j.end()) return own;
  auto f = s->find(key);
  if (f == s->end()) return own;
  return {(*f)[0].get<std::string>(), (*f)[1].get<std::string>()};
}

bool safeAssetName(const std::string& s) {
  if (s.empty() || s[0] == '/' || s.find("..") != std::string::npos) return false;
  for (char c : s)
    if (!(isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/' || c == '.'))
      return false;
  return true;
}

/// Refuses the builder's own keys in a file as read; `path` follows the objects' names.
void checkRaw(const Json& j, const Origin& o, const std::string& path, int depth = 0) {
  if (depth > kMaxJsonDepth) fail(o, path, "", "values nested too deeply");
  if (j.is_array()) {
    for (auto& v : j) checkRaw(v, o, path, depth + 1);
    return;
  }
  if (!j.is_object()) return;
  for (auto& [k, v] : j.items()) {
    if (internalKey(k)) fail(o, path, k, "names starting with '$' are reserved");
    if ((k == "children"sv || k == "objects"sv) && v.is_array()) {
      for (auto& c : v) checkRaw(c, o, path + "/" + textAt(c, "name", "?"), depth + 2);
    } else {
      checkRaw(v, o, path, depth + 1);
    }
  }
}

void markComponent(Json& c, const Origin& o, const std::string& path, const std::string& field) {
  if (!c.is_object() || !c.contains("type"sv) || !c["type"].is_string())
    fail(o, path, field, "every component needs a \"type\"");
  if (!c.contains(kFileKey)) {
    c[kFileKey] = o.file;
    c[kViaKey] = o.includedBy;
  }
}

/// Checks the shape of an object's tree (components and children) as read from one file.
void checkShape(const Json& obj, const Origin& o, const std::string& path, int depth) {
  if (depth > kMaxDepth) fail(o, path, "children", "objects nested too deeply");
  if (auto c = obj.find("components"sv); c != obj.end()) {
    if (!c->is_array()) fail(o, path, "components", "expected an array");
    for (auto& comp : *c)
      if (!comp.is_object() || !comp.contains("type"sv) || !comp["type"].is_string())
        fail(o, path, "components", "every component needs a \"type\"");
  }
  if (auto c = obj.find("children"sv); c != obj.end()) {
    if (!c->is_array()) fail(o, path, "children", "expected an array");
    for (auto& ch : *c) {
      if (!ch.is_object()) fail(o, path, "children", "every object is a JSON object");
      checkShape(ch, o, path + "/" + textAt(ch, "name", "?"), depth + 1);
    }
  }
}

/// Checks the shape of an object's tree and marks the object, when not marked yet, with its
/// origin and the chain of prefabs it came through. What is inside it carries no marks: it
/// came from the same file, and the builder hands the object's origin and chain down to it.
void adopt(Json& obj, const Origin& from, const Json& chain, const std::string& path, int depth,
           bool checked = false) {
  const Origin o = originOf(obj, from);
  if (!checked) checkShape(obj, o, path, depth);
  if (!obj.contains(kFileKey)) {
    obj[kFileKey] = o.file;
    obj[kViaKey] = o.includedBy;
    obj[kChainKey] = chain;
  }
}

/// Finds the object JSON at a child path "A/B" inside a prefab object (already adopted).
Json* childJson(Json& obj, const std::string& path) {
  Json* cur = &obj;
  size_t start = 0;
  while (start < path.size()) {
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    Json* next = nullptr;
    if (auto c = cur->find("children"); c != cur->end() && c->is_array())
      for (auto& ch : *c)
        if (textAt(ch, "name", "") == part) {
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

/// The object at a child path "A/B" inside a prefab object as read, found as childJson finds
/// it, when no object on the way is a prefab instance; nullptr otherwise.
const Json* plainChild(const Json& obj, const std::string& path) {
  const Json* cur = &obj;
  size_t start = 0;
  while (start < path.size()) {
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Json* next = nullptr;
    if (auto c = cur->find("children"); c != cur->end() && c->is_array())
      for (auto& ch : *c)
        if (textAt(ch, "name", "") == part) {
          next = &ch;
          break;
        }
    if (!next || next->contains("prefab")) return nullptr;
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return cur;
}

bool readNumber(const Json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return false;
  out = float(d);
  return true;
}

}  // namespace

namespace {

/// Parses one file's text; `o` and `path` name it in errors. `reserved` tells whether a name
/// in it may start with '$' (checkRaw then looks for it; a file without one needs no walk).
Json parseJson(const std::string& text, const Origin& o, const std::string& path, bool& reserved) {
  // Most files are read in one quick pass that also finds their nesting and names; text it
  // does not take (bad JSON, nested too deeply) goes the long way below, which names the fault.
  Json quick;
  if (readJsonText(text, kMaxJsonDepth, quick, reserved)) return quick;
  // The parser itself does not recurse, but copying and walking the result do: the nesting is
  // counted first, in one pass over the text (brackets inside strings do not count). That
  // pass also keeps checkRaw's own depth check from ever failing on a file.
  int depth = 0;
  bool inString = false, suspect = false;
  reserved = false;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
        if (suspect) {  // a name is a string followed by ':'
          size_t k = i + 1;
          while (k < n && (text[k] == ' ' || text[k] == '\t' || text[k] == '\n' || text[k] == '\r'))
            ++k;
          reserved = reserved || (k < n && text[k] == ':');
        }
      }
    } else if (c == '"') {
      inString = true;
      // '$' itself, or an escape that may stand for it.
      suspect = i + 1 < n && (text[i + 1] == '$' || text[i + 1] == '\\');
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) fail(o, path, "", "values nested too deeply");
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  try {
    return Json::parse(text);
  } catch (const std::exception& e) {
    fail(o, path, "", std::string("not valid JSON: ") + e.what());
  }
}

}  // namespace

namespace {

/// The whole of a file, read in one go through the system's own calls (setting up a file
/// stream costs more than reading most prefabs takes); false when it cannot be opened. `o`
/// and `path` name it in errors.
bool readWhole(const std::string& name, std::string& text, const Origin& o,
               const std::string& path) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const size_t size = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? size_t(st.st_size) : 0;
  // One byte more than measured, so that the end of the file is seen in the first pass;
  // whatever lies past the size measured (a file still being written) is read as well.
  text.resize(size + 1);
  size_t have = 0;
  for (;;) {
    if (have == text.size()) text.resize(text.size() * 2);
    const ssize_t got = ::read(fd, text.data() + have, text.size() - have);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      fail(o, path, "", "cannot read the file");
    }
    if (got == 0) break;
    have += size_t(got);
  }
  ::close(fd);
  text.resize(have);
  return true;
}

}  // namespace

Json SceneBuilder::readJson(const std::string& file, const Origin& o, const std::string& path,
                            bool& reserved) const {
  std::string text;
  if (!readWhole(!file.empty() && file[0] == '/' ? file : assetDir_ + "/" + file, text, o, path))
    fail(o, path, "", "cannot read the file");
  return parseJson(text, o, path, reserved);
}

std::unique_ptr<Scene> SceneBuilder::buildText(const std::string& text, const std::string& file) {
  bool reserved = false;
  Json root = parseJson(text, Origin{file, ""}, "", reserved);
  std::unique_ptr<Scene> scene = buildRoot(root, file, reserved);
  dropJson(root, kMaxJsonDepth);
  return scene;
}

SceneBuilder::~SceneBuilder() {
  for (auto& [file, json] : files_) dropJson(json, kMaxJsonDepth);
}

std::unique_ptr<Scene> SceneBuilder::buildFile(const std::string& file) {
  bool reserved = false;
  Json root = readJson(file, Origin{file, ""}, "", reserved);
  std::unique_ptr<Scene> scene = buildRoot(root, file, reserved);
  dropJson(root, kMaxJsonDepth);
  return scene;
}

std::unique_ptr<Scene> SceneBuilder::build(const Json& root, const std::string& file) {
  return buildRoot(root, file, true);
}

std::unique_ptr<Scene> SceneBuilder::buildRoot(const Json& root, const std::string& file,
                                               bool reserved) {
  const Origin o{file, ""};
  if (!root.is_object()) fail(o, "", "", "a scene file holds one JSON object");
  if (reserved || noShortcuts_) checkRaw(root, o, "");
  for (auto& [k, v] : root.items())
    if (k != "objects"sv && k != "sky"sv && k != "fog"sv && k != "sun"sv)
      fail(o, "", k, "unknown scene field");
  auto scene = std::make_unique<Scene>();
  scene->file = file;
  if (root.contains("sky"sv)) {
    const Json& s = root["sky"];
    if (!s.is_string()) fail(o, "", "sky", "expected a sky name");
    scene->look.sky = s.get<std::string>();
    bool known = false;
    for (auto& n : skyNames()) known |= n == scene->look.sky;
    if (!known) fail(o, "", "sky", "unknown sky '" + scene->look.sky + "'");
  }
  if (root.contains("fog"sv)) {
    const Json& f = root["fog"];
    if (!f.is_object()) fail(o, "", "fog", "expected {\"color\", \"start\", \"end\"}");
    LoadContext tmp;
    std::string err;
    for (auto& [k, v] : f.items())
      if (k != "color"sv && k != "start"sv && k != "end"sv)
        fail(o, "", "fog." + k, "unknown fog field");
    if (f.contains("color"sv) &&
        !FieldCodec<Color>::read(scene->look.fogColor, f["color"], tmp, "fog", err))
      fail(o, "", "fog.color", err);
    if (f.contains("start"sv) && !readNumber(f["start"], scene->look.fogStart))
      fail(o, "", "fog.start", "expected a distance in metres, found " + showJsonKind(f["start"]));
    if (f.contains("end"sv) && !readNumber(f["end"], scene->look.fogEnd))
      fail(o, "", "fog.end", "expected a distance in metres, found " + showJsonKind(f["end"]));
  }
  if (root.contains("sun"sv)) {
    LoadContext tmp;
    std::string err;
    if (!FieldCodec<Vec3>::read(scene->look.sunDirection, root["sun"], tmp, "sun", err))
      fail(o, "", "sun", err);
  }
  if (!root.contains("objects"sv) || !root["objects"].is_array())
    fail(o, "", "objects", "expected an array of objects");

  LoadContext ctx;
  static const Json kNoChain = Json::array();
  for (auto& obj : root["objects"])
    scene->roots.push_back(buildObject(obj, o, kNoChain, ctx, nullptr, "", 0));
  Scene* s = scene.get();
  ctx.resolveAll([s](const std::string& p) { return s->find(p); });
  ctx.throwIfFailed();
  return scene;
}

Json SceneBuilder::expandPrefab(const Json& j, const Origin& o, const Json& chain,
                                const std::string& path) const {
  const Json& ask = j["prefab"];
  if (!ask.is_string()) fail(o, path, "prefab", "expected a prefab name");
  std::string name = ask.get<std::string>();
  if (!safeAssetName(name)) fail(o, path, "prefab", "bad prefab name '" + name + "'");
  std::string pfile = name + ".json";
  std::string trail;
  for (auto& c : chain) {
    trail += c.get<std::string>() + " -> ";
    if (c.get<std::string>() == pfile)
      fail(o, path, "prefab", "the prefab includes itself: " + trail + pfile);
  }
  if (chain.size() >= size_t(kMaxDepth))
    fail(o, path, "prefab", "prefabs include each other too deeply");
  Json inner = chain;
  inner.push_back(pfile);
  const Origin po{pfile, o.file + " at '" + path + "'"};

  Json p = prefabSource(pfile, name, o, po, path);  // checked as read or made
  if (p.contains("prefab"sv))
    p = expandPrefab(p, po, inner, path);
  else
    adopt(p, po, inner, path, 0, true);

  // The instance's own keys go on top; what it adds keeps its own origin.
  const Json mark = o.mark();
  for (auto& [k, v] : j.items()) {
    if (k == "prefab"sv || k == "set"sv || internalKey(k)) continue;
    if (k == "children"sv || k == "components"sv) {
      if (!v.is_array()) fail(o, path, k, "expected an array");
      Json& to = p[k];
      for (const Json& added : v) {
        Json x = added;
        if (k == "children"sv) {
          if (!x.is_object()) fail(o, path, k, "every object is a JSON object");
          adopt(x, o, chain, path + "/" + textAt(x, "name", "?"), 1);
        } else {
          markComponent(x, o, path, k);
        }
        to.push_back(std::move(x));
      }
    } else {
      // A value an outer instance's `set` put here names that instance's file, not this one.
      const Json* from = &mark;
      if (auto s = j.find(kSetKey); s != j.end())
        if (auto f = s->find(k); f != s->end()) from = &*f;
      p[k] = v;
      p[kSetKey][k] = *from;
    }
  }
  if (auto s = j.find("set"sv); s != j.end()) {
    if (!s->is_object()) fail(o, path, "set", "expected {\"Child/Path:Type.field\": value}");
    for (auto& [key, value] : s->items()) {
      const SetKey k = splitSetKey(key);
      Json* target = k.child.empty() ? &p : childJson(p, k.child);
      if (!target)
        fail(o, path, "set", "the prefab '" + name + "' has no object '" + k.child + "'");
      checkSetKey(k, o, path);
      if (k.onObject) {
        (*target)[k.setting] = value;
        (*target)[kSetKey][k.setting] = mark;
        continue;
      }
      Json* comp = componentJson(*target, k.type);
      if (!comp)
        fail(o, path, "set", "the prefab object '" + k.child + "' has no component " + k.type);
      (*comp)[k.field] = value;
      (*comp)[kSetKey][k.field] = mark;
    }
  }
  return p;
}

const Json* SceneBuilder::overlayPrefab(const Json& j, const Origin& o, const Json& chain,
                                        const std::string& path, Json& inner, Overlay& ov) const {
  const Json& ask = j["prefab"];
  if (!ask.is_string()) return nullptr;  // expandPrefab reports it
  const std::string& name = ask.get_ref<const std::string&>();
  if (!safeAssetName(name)) return nullptr;
  std::string pfile = name + ".json";
  for (auto& c : chain)
    if (c.get_ref<const std::string&>() == pfile) return nullptr;
  if (chain.size() >= size_t(kMaxDepth)) return nullptr;
  // A prefab met before is at hand; only the first instance of one names it in errors.
  auto known = prefabs_.find(pfile);
  const Json& p =
      known != prefabs_.end()
          ? *known->second
          : prefabSource(pfile, name, o, Origin{pfile, o.file + " at '" + path + "'"}, path);
  if (p.contains("prefab"sv)) return nullptr;
  // The instance's changes, checked in the order expandPrefab checks them.
  for (auto& [k, v] : j.items()) {
    if (k != "children"sv && k != "components"sv) continue;
    if (!v.is_array()) fail(o, path, k, "expected an array");
    for (const Json& added : v) {
      if (k == "children"sv) {
        if (!added.is_object()) fail(o, path, k, "every object is a JSON object");
        checkShape(added, originOf(added, o), path + "/" + textAt(added, "name", "?"), 1);
      } else if (!added.is_object() || !added.contains("type"sv) || !added["type"].is_string()) {
        fail(o, path, k, "every component needs a \"type\"");
      }
    }
  }
  ov.changes.clear();
  if (auto s = j.find("set"sv); s != j.end()) {
    if (!s->is_object()) fail(o, path, "set", "expected {\"Child/Path:Type.field\": value}");
    for (auto& [key, value] : s->items()) {
      const SetKey k = splitSetKey(key);
      // What the instance adds, objects made from other prefabs and what they hold, and
      // objects a change renames are only found in a copy.
      const Json* target = k.child.empty() ? &p : plainChild(p, k.child);
      if (!target) return nullptr;
      checkSetKey(k, o, path);
      if (k.onObject) {
        if (k.setting == "name"sv && target != &p) return nullptr;
        ov.changes.push_back({target, k.setting, &value});
        continue;
      }
      const Json* comp = componentJson(*target, k.type);
      if (!comp) return nullptr;
      ov.changes.push_back({comp, k.field, &value});
    }
  }
  inner = chain;
  inner.push_back(pfile);
  ov.base = &p;
  ov.instance = &j;
  ov.origin = o;
  ov.chain = &chain;
  return &p;
}

const Json& SceneBuilder::prefabSource(const std::string& pfile, const std::string& name,
                                       const Origin& o, const Origin& po,
                                       const std::string& path) const {
  // Read (or made), parsed and checked once per build, however many instances use it.
  if (auto it = prefabs_.find(pfile); it != prefabs_.end()) return *it->second;
  // Some prefabs are made by code (a vehicle from its description and model), not read.
  Runtime::MadePrefab* made = rt_.madePrefab(name);
  const Json* p = made ? &made->object : nullptr;
  if (!p) {
    std::string text;
    if (!readWhole(assetDir_ + "/" + pfile, text, po, path))
      fail(o, path, "prefab", "no prefab '" + name + "' (cannot read " + pfile + ")");
    bool reserved = false;
    Json read = parseJson(text, po, path, reserved);
    p = &files_.emplace(pfile, std::move(read)).first->second;
    if (!p->is_object()) fail(po, path, "", "a prefab file holds one object");
    if (reserved || noShortcuts_) checkRaw(*p, po, path);
    if (!p->contains("prefab")) checkShape(*p, po, path, 0);
  } else if (!made->checked || noShortcuts_) {
    // A made prefab stays as it was made: found sound once, it is sound in every build.
    if (!p->is_object()) fail(po, path, "", "a prefab file holds one object");
    checkRaw(*p, po, path);
    if (!p->contains("prefab")) checkShape(*p, po, path, 0);
    made->checked = true;
  }
  return *prefabs_.emplace(pfile, p).first->second;
}

std::unique_ptr<Entity> SceneBuilder::buildObject(const Json& jin, const Origin& from,
                                                  const Json& fromChain, LoadContext& ctx,
                                                  Entity* parent, const std::string& parentPath,
                                                  int depth, const Overlay* ov) {
  if (!jin.is_object()) fail(from, parentPath, "children", "every object is a JSON object");
  const ObjectKeys inKeys = scanKeys(jin);
  Origin marked;
  const Origin* own = &from;
  if (inKeys.file || inKeys.via) {
    marked = originOf(jin, from);
    own = &marked;
  }
  if (depth > kMaxDepth) fail(*own, parentPath, "children", "objects nested too deeply");
  // The prefab files an object came through: its mark, or what it is inside of.
  const Json* chain = inKeys.chain ? inKeys.chain : &fromChain;
  Json expanded, innerChain;
  const Json* jp = &jin;
  ObjectKeys keys;  // of the object built from: the prefab's, when jin is an instance
  // Most instances are built straight from their prefab as read, with what the instance
  // changes laid over it (its own fields over the prefab's, its `set` values over the fields
  // of the prefab's objects and components), without a copy of the prefab.
  Overlay local;
  const Json* over = nullptr;  // the instance, over the prefab's object
  Origin prefabOrigin;
  if (inKeys.prefab) {
    std::string at = parentPath + "/" + textAt(jin, "name", "?");
    const Json* base =
        noShortcuts_ ? nullptr : overlayPrefab(jin, *own, *chain, at, innerChain, local);
    if (base) {
      over = &jin;
      ov = &local;
      jp = base;
      prefabOrigin = {innerChain.back().get<std::string>(), own->file + " at '" + at + "'"};
      own = &prefabOrigin;
      chain = &innerChain;
    } else {
      ov = nullptr;
      expanded = expandPrefab(jin, *own, *chain, at);
      jp = &expanded;
      prefabOrigin = originOf(expanded, *own);
      own = &prefabOrigin;
      if (auto c = expanded.find(kChainKey); c != expanded.end()) chain = &*c;
    }
    keys = scanKeys(*jp);
  } else {
    if (inKeys.set)
      fail(*own, parentPath + "/" + textAt(jin, "name", "?"), "set",
           "only a prefab instance has set");
    keys = inKeys;
  }
  const Json& j = *jp;

  // The object's fields, in the order of a copy's (the instance's over the prefab's), then
  // what the instance's `set` puts on them.
  enum Source : char { kOwn, kOver, kChange };
  const Json* const* field = keys.field;
  const Json* merged[kObjectFields];
  Source source[kObjectFields] = {};
  const std::string* unknownKey = keys.unknown;
  Source unknownSource = kOwn;
  if (over) {
    for (int f = 0; f < kObjectFields; ++f) {
      merged[f] = inKeys.field[f] ? inKeys.field[f] : keys.field[f];
      if (inKeys.field[f]) source[f] = kOver;
    }
    // The first unknown name of both, in name order (the instance's when they are the same).
    if (inKeys.unknown && (!unknownKey || *inKeys.unknown <= *unknownKey)) {
      unknownKey = inKeys.unknown;
      unknownSource = kOver;
    }
    field = merged;
  }
  if (ov)
    for (const Overlay::Change& ch : ov->changes)
      if (ch.target == &j)
        if (int f = objectField(ch.field); f >= 0) {
          if (field != merged) {
            std::copy(keys.field, keys.field + kObjectFields, merged);
            field = merged;
          }
          merged[f] = ch.value;
          source[f] = kChange;
        }
  auto originAt = [&](const std::string& k, Source from) -> Origin {
    if (from == kChange) return ov->origin;
    if (from == kOver) return fieldOrigin(*over, k, local.origin);
    return fieldOrigin(j, k, *own);
  };
  auto at = [&](ObjectField f) { return originAt(kObjectFieldNames[f], source[f]); };
  const Json* nameValue = field[kName];
  if (!nameValue || !nameValue->is_string() || nameValue->get_ref<const std::string&>().empty())
    fail(at(kName), parentPath + "/?", "name", "every object needs a name");
  const std::string& name = nameValue->get_ref<const std::string&>();
  std::string path = parentPath + "/" + name;
  if (unknownKey)
    fail(originAt(*unknownKey, unknownSource), path, *unknownKey, "unknown object field");

  auto e = std::make_unique<Entity>(rt_, name);
  Entity* ep = e.get();
  if (parent) {
    // Attach early so that paths in errors and relative references are right.
    parent->addChild(std::move(e));
  }
  LoadContext tmp;
  std::string err;
  if (const Json* v = field[kTag]) {
    if (!v->is_string()) fail(at(kTag), path, "tag", "expected a text");
    ep->setTag(v->get<std::string>());
  }
  if (const Json* v = field[kActive]) {
    if (!v->is_boolean()) fail(at(kActive), path, "active", "expected true or false");
    if (!v->get<bool>()) ep->setActive(false);
  }
  if (const Json* v = field[kPosition]) {
    Vec3 p;
    if (!FieldCodec<Vec3>::read(p, *v, tmp, "position", err))
      fail(at(kPosition), path, "position", err);
    ep->setLocalPosition(p);
  }
  if (const Json* v = field[kRotation]) {
    Quat q;
    if (!FieldCodec<Quat>::read(q, *v, tmp, "rotation", err))
      fail(at(kRotation), path, "rotation", err);
    ep->setLocalRotation(q);
  }
  if (const Json* v = field[kScale]) {
    Vec3 sc;
    float s = 0;
    if (readNumber(*v, s)) {
      sc = {s, s, s};
    } else if (!FieldCodec<Vec3>::read(sc, *v, tmp, "scale", err)) {
      fail(at(kScale), path, "scale", err);
    }
    ep->setLocalScale(sc);
  }
  // What the instance adds comes after the prefab's own, as in a copy.
  Origin compMarked;
  if (const Json* c = keys.components) {
    if (!c->is_array())
      fail(fieldOrigin(j, "components", *own), path, "components", "expected an array");
    for (auto& comp : *c) buildComponent(*ep, comp, originIn(comp, *own, compMarked), ctx, ov);
  }
  if (over && inKeys.components)
    for (auto& comp : *inKeys.components)
      buildComponent(*ep, comp, originIn(comp, local.origin, compMarked), ctx);
  if (const Json* c = keys.children) {
    if (!c->is_array())
      fail(fieldOrigin(j, "children", *own), path, "children", "expected an array");
    for (auto& child : *c) buildObject(child, *own, *chain, ctx, ep, path, depth + 1, ov);
  }
  if (over && inKeys.children)
    for (auto& child : *inKeys.children)
      buildObject(child, local.origin, *local.chain, ctx, ep, path, depth + 1);
  if (parent) return nullptr;
  return e;
}

void SceneBuilder::buildComponent(Entity& e, const Json& c, const Origin& own, LoadContext& ctx,
                                  const Overlay* ov) {
  auto typeValue = c.find("type"sv);
  if (!c.is_object() || typeValue == c.end() || !typeValue->is_string())
    fail(own, e.path(), "components", "every component needs a \"type\"");
  const std::string& typeName = typeValue->get_ref<const std::string&>();
  const ComponentType* type = rt_.types().find(typeName);
  if (!type) fail(own, e.path(), "type", "unknown component type '" + typeName + "'");
  auto comp = type->create();
  Component& ref = *comp;
  e.addComponent(std::move(comp), *type);
  // Values an instance's `set` puts on this component, by field (the last of a field wins).
  std::vector<const Overlay::Change*> changes;
  if (ov)
    for (const Overlay::Change& ch : ov->changes)
      if (ch.target == &c) {
        auto at = std::lower_bound(
            changes.begin(), changes.end(), ch.field,
            [](const Overlay::Change* a, const std::string& f) { return a->field < f; });
        if (at != changes.end() && (*at)->field == ch.field)
          *at = &ch;
        else
          changes.insert(at, &ch);
      }
  Origin changed;
  const Origin* entered = nullptr;  // what the context was last told (`changed` varies)
  auto load = [&](const std::string& k, const Json& v, const Origin& o) {
    if (&o != entered || &o == &changed) {
      ctx.enter(&e, o.file, o.includedBy);
      entered = &o;
    }
    if (k == "enabled"sv) {
      if (!v.is_boolean()) fail(o, e.path(), typeName + ".enabled", "expected true or false");
      ref.setEnabled(v.get<bool>());
      return;
    }
    const FieldInfo* f = type->field(k);
    if (!f) fail(o, e.path(), typeName + "." + k, "unknown field of " + typeName);
    if (v.is_null()) {
      if (f->required) fail(o, e.path(), typeName + "." + k, "a required reference is missing");
      return;
    }
    f->load(ref, v, ctx);
  };
  auto sets = mayHoldMarks(c) ? c.find(kSetKey) : c.end();
  std::size_t next = 0;  // the next of `changes`, in field order among the component's own
  for (auto& [k, v] : c.items()) {
    for (; next < changes.size() && changes[next]->field < k; ++next)
      load(changes[next]->field, *changes[next]->value, ov->origin);
    if (next < changes.size() && changes[next]->field == k) {
      load(k, *changes[next]->value, ov->origin);  // over the prefab's value
      ++next;
      continue;
    }
    if (k == "type"sv || internalKey(k)) continue;
    const Origin* field = &own;
    if (sets != c.end())
      if (auto f = sets->find(k); f != sets->end()) {
        changed = {(*f)[0].get<std::string>(), (*f)[1].get<std::string>()};
        field = &changed;
      }
    load(k, v, *field);
  }
  for (; next < changes.size(); ++next)
    load(changes[next]->field, *changes[next]->value, ov->origin);
  auto setHere = [&](const std::string& f) {
    for (const Overlay::Change* ch : changes)
      if (ch->field == f) return true;
    return false;
  };
  for (auto& f : type->fields)
    if (f.required && !c.contains(f.name) && !setHere(f.name))
      fail(own, e.path(), typeName + "." + f.name, "a required reference is missing");
  if (!ctx.errors().empty()) throw ctx.errors().front();
}

}  // namespace ks
