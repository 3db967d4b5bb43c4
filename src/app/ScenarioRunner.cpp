#include "app/ScenarioRunner.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/ClassBuilder.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/Script.h"
#include "engine/components/Ui.h"

namespace ks {

namespace {

struct Failed {
  int code;
  std::string why;
};

[[noreturn]] void expectFail(const std::string& why) { throw Failed{1, why}; }
[[noreturn]] void badLine(const std::string& why) { throw Failed{2, why}; }

double number(const std::string& s, const char* what) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end) badLine(std::string(what) + ": '" + s + "' is not a number");
  return v;
}

bool sameValue(const std::string& seen, const std::string& want) {
  if (seen == want) return true;
  char* e1 = nullptr;
  char* e2 = nullptr;
  double a = std::strtod(seen.c_str(), &e1), b = std::strtod(want.c_str(), &e2);
  if (!seen.empty() && !want.empty() && !*e1 && !*e2)
    return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(b));
  return false;
}

}  // namespace

bool splitScenarioLine(const std::string& line, std::vector<std::string>& words,
                       std::vector<bool>& quoted) {
  words.clear();
  quoted.clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    if (line[i] == '"') {
      std::string w;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '\\' && i < line.size()) {
          w += line[i++];
          continue;
        }
        if (c == '"') {
          closed = true;
          break;
        }
        w += c;
      }
      if (!closed) return false;
      words.push_back(w);
      quoted.push_back(true);
    } else {
      size_t s = i;
      while (i < line.size() && !isspace(static_cast<unsigned char>(line[i]))) ++i;
      words.push_back(line.substr(s, i - s));
      quoted.push_back(false);
    }
  }
  return true;
}

int ScenarioRunner::runFile(const std::string& file) {
  std::ifstream in(file);
  if (!in) {
    failure_ = file + ": cannot read the scenario";
    return 2;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  baseDir_ = std::filesystem::path(file).parent_path().string();
  return runText(ss.str(), file);
}

int ScenarioRunner::runText(const std::string& text, const std::string& name) {
  logMark_ = rt_.log().lines().size();
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::string trimmed = line;
    size_t first = trimmed.find_first_not_of(" \t\r");
    if (first == std::string::npos || trimmed[first] == '#') continue;
    trimmed = trimmed.substr(first);
    while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == ' '))
      trimmed.pop_back();
    std::vector<std::string> words;
    std::vector<bool> quoted;
    if (!splitScenarioLine(trimmed, words, quoted)) {
      failure_ = name + ":" + std::to_string(lineNo) + ": unterminated quote";
      return 2;
    }
    try {
      runLine(words, quoted);
    } catch (const Failed& f) {
      failure_ = name + ":" + std::to_string(lineNo) + ": " + trimmed + ": " + f.why;
      return f.code;
    }
  }
  return 0;
}

void ScenarioRunner::step() {
  rt_.frame(dt_);
  if (hooks_.afterFrame) hooks_.afterFrame();
}

bool ScenarioRunner::runGame(double seconds, std::string& error) {
  double target = rt_.clock().time + seconds;
  double frozenFor = 0;
  while (rt_.clock().time + 1e-9 < target) {
    step();
    frozenFor = rt_.timeScale() == 0 ? frozenFor + dt_ : 0;
    if (frozenFor > 30) {
      error = "game time stands still (time scale 0) for 30 s of real time";
      return false;
    }
  }
  return true;
}

Entity* ScenarioRunner::resolve(const std::string& pathIn, std::string& error) const {
  std::string path = pathIn, rest;
  auto splitRest = [&](size_t from) {
    size_t slash = path.find('/', from);
    if (slash != std::string::npos) {
      rest = path.substr(slash + 1);
      path = path.substr(0, slash);
    }
  };
  Entity* base = nullptr;
  if (path.rfind("tag:", 0) == 0) {
    splitRest(4);
    base = rt_.findActiveByTag(path.substr(4));
    if (!base) {
      error = "no active object tagged '" + path.substr(4) + "'";
      return nullptr;
    }
  } else if (path.rfind("script:", 0) == 0) {
    splitRest(7);
    Component* c = rt_.findComponentOfType(path.substr(7));
    if (!c) {
      error = "no object holds a " + path.substr(7);
      return nullptr;
    }
    base = &c->entity();
  } else if (path.rfind("field:", 0) == 0) {
    splitRest(6);
    std::string handling = path.substr(6);
    size_t index = 0;
    size_t br = handling.find('[');
    if (br != std::string::npos) {
      if (handling.back() != ']') {
        error = "bad index in '" + handling + "'";
        return nullptr;
      }
      index = size_t(std::atol(handling.substr(br + 1).c_str()));
      handling = handling.substr(0, br);
    }
    size_t dot = handling.find('.');
    if (dot == std::string::npos) {
      error = "expected field:Class.field";
      return nullptr;
    }
    std::string cls = handling.substr(0, dot), fld = handling.substr(dot + 1);
    Component* c = rt_.findComponentOfType(cls);
    if (!c) {
      error = "no object holds a " + cls;
      return nullptr;
    }
    const FieldInfo* f = c->type().field(fld);
    if (!f || !f->refAt) {
      error = cls + " has no reference field '" + fld + "'";
      return nullptr;
    }
    base = f->refAt(*c, index);
    if (!base) {
      error = cls + "." + fld + " refers to nothing";
      return nullptr;
    }
  } else {
    if (path.empty() || path[0] != '/') {
      error = "a path starts with /, tag:, script: or field:";
      return nullptr;
    }
    base = rt_.findPath(path);
    if (!base) {
      error = "no object at '" + path + "'";
      return nullptr;
    }
  }
  if (rest.empty()) return base;
  Entity* e = base->findChild(rest);
  if (!e) error = "'" + base->path() + "' has no child '" + rest + "'";
  return e;
}

int ScenarioRunner::runLine(const std::vector<std::string>& w, const std::vector<bool>& quoted) {
  const std::string& cmd = w[0];
  auto arg = [&](size_t i) -> const std::string& {
    if (i >= w.size()) badLine("missing argument " + std::to_string(i));
    return w[i];
  };
  auto entity = [&](const std::string& p) {
    std::string err;
    Entity* e = resolve(p, err);
    if (!e) expectFail(err);
    return e;
  };

  if (cmd == "scene") {
    const std::string& name = arg(1);
    bool ok;
    if (name.size() > 5 && name.ends_with(".json")) {
      // A scene file beside the scenario (test fixtures), not one of the build.
      std::filesystem::path p = std::filesystem::path(baseDir_) / name;
      ok = rt_.enterSceneFile(std::filesystem::absolute(p).string(), p.stem().string());
    } else {
      ok = rt_.enterSceneNow(name);
    }
    if (!ok) badLine("scene '" + name + "' could not be entered (see log)");
  } else if (cmd == "frames") {
    long n = long(number(arg(1), "frames"));
    for (long i = 0; i < n; ++i) step();
  } else if (cmd == "run") {
    double s = number(arg(1), "run");
    long n = long(std::llround(s / dt_));
    for (long i = 0; i < n; ++i) step();
  } else if (cmd == "game") {
    std::string err;
    if (!runGame(number(arg(1), "game"), err)) expectFail(err);
  } else if (cmd == "press") {
    Entity* e = entity(arg(1));
    auto* b = e->get<Button>();
    if (!b) expectFail("'" + e->path() + "' is not a button");
    if (!e->activeInScene()) expectFail("button '" + e->path() + "' is not active in the scene");
    if (!b->enabled() || !b->pressable) expectFail("button '" + e->path() + "' is not pressable");
    b->press();
  } else if (cmd == "call") {
    Entity* e = entity(arg(1));
    std::string handling = arg(2);
    size_t dot = handling.find('.');
    if (dot == std::string::npos) badLine("expected Class.Operation");
    std::string cls = handling.substr(0, dot), op = handling.substr(dot + 1);
    Component* target = nullptr;
    for (auto& c : e->components())
      if (c->type().name == cls) target = c.get();
    if (!target) expectFail("'" + e->path() + "' holds no " + cls);
    const OperationInfo* info = target->type().operation(op);
    if (info) {
      info->call(*target, w.size() > 3 ? w[3] : "");
    } else if (auto* s = dynamic_cast<Script*>(target); s && target->type().sequence(op)) {
      s->startSequence(op);
    } else {
      expectFail(cls + " has no operation '" + op + "'");
    }
  } else if (cmd == "key") {
    if (arg(1) != "set") badLine("expected 'key set NAME VALUE'");
    const std::string& key = arg(2);
    const std::string& value = arg(3);
    // A quoted value is a text; a bare one an integer.
    if (quoted[3]) {
      rt_.prefs().setString(key, value);
    } else {
      int v = 0;
      if (!parseIntText(value, v)) badLine("'" + value + "' is not an integer (quote a text)");
      rt_.prefs().setInt(key, v);
    }
  } else if (cmd == "global") {
    if (arg(1) != "set") badLine("expected 'global set Class.field VALUE'");
    const GlobalInfo* g = rt_.types().global(arg(2));
    if (!g) badLine("no class-level field '" + w[2] + "'");
    if (!g->set(arg(3))) badLine("'" + w[3] + "' is not a value of " + g->kind);
  } else if (cmd == "drive") {
    if (!hooks_.drive) badLine("drive: no car package in this build");
    float t = 0, b = 0, s = 0, h = 0;
    for (size_t i = 1; i < w.size(); ++i) {
      size_t eq = w[i].find('=');
      if (eq == std::string::npos) badLine("expected name=value, found '" + w[i] + "'");
      std::string k = w[i].substr(0, eq);
      float v = float(number(w[i].substr(eq + 1), k.c_str()));
      if (k == "throttle")
        t = v;
      else if (k == "brake")
        b = v;
      else if (k == "steer")
        s = v;
      else if (k == "handbrake")
        h = v;
      else
        badLine("unknown drive input '" + k + "'");
    }
    hooks_.drive(t, b, s, h);
  } else if (cmd == "teleport") {
    if (!hooks_.teleport) badLine("teleport: no car package in this build");
    std::string err = hooks_.teleport(*entity(arg(1)));
    if (!err.empty()) expectFail(err);
  } else if (cmd == "bot") {
    if (!hooks_.bot) badLine("bot: no autopilot in this build");
    std::string err = hooks_.bot(w.size() > 1 ? number(w[1], "bot") : 300.0);
    if (!err.empty()) expectFail(err);
  } else if (cmd == "back") {
    // The back key held for one frame.
    rt_.platform().setBackKeyHeld(true);
    step();
    rt_.platform().setBackKeyHeld(false);
  } else if (cmd == "screenshot") {
    if (!hooks_.screenshot) badLine("screenshot: only in a windowed run");
    std::string err = hooks_.screenshot(arg(1));
    if (!err.empty()) expectFail(err);
  } else if (cmd == "click") {
    // A real click through the window's input: press, one frame, release, one frame.
    if (!hooks_.click) badLine("click: only in a windowed run");
    float x = float(number(arg(1), "click")), y = float(number(arg(2), "click"));
    hooks_.click(x, y, true);
    step();
    hooks_.click(x, y, false);
    step();
  } else if (cmd == "timescale") {
    double v = number(arg(1), "timescale");
    if (v < 0) badLine("a time scale is 0 or more");
    rt_.setTimeScale(v);
  } else if (cmd == "seed") {
    rt_.seed(unsigned(number(arg(1), "seed")));
  } else if (cmd == "log") {
    rt_.log().info("scenario: " + arg(1));
  } else if (cmd == "expect") {
    const std::string& what = arg(1);
    if (what == "active" || what == "inactive") {
      std::string err;
      Entity* e = resolve(arg(2), err);
      bool active = e && e->activeInScene();
      if (what == "active" && !active) expectFail(e ? "'" + e->path() + "' is inactive" : err);
      if (what == "inactive" && active) expectFail("'" + e->path() + "' is active");
    } else if (what == "text") {
      Entity* e = entity(arg(2));
      auto* t = e->get<Text>();
      if (!t) expectFail("'" + e->path() + "' has no text");
      if (t->text != arg(3)) expectFail("text is \"" + t->text + "\"");
    } else if (what == "fill") {
      Entity* e = entity(arg(2));
      auto* im = e->get<Image>();
      if (!im) expectFail("'" + e->path() + "' has no image");
      if (std::fabs(im->fill - number(arg(3), "fill")) > 1e-3)
        expectFail("fill is " + std::to_string(im->fill));
    } else if (what == "key") {
      const std::string& key = arg(2);
      const std::string& value = arg(3);
      if (quoted[3]) {
        std::string seen = rt_.prefs().getString(key);
        if (seen != value) expectFail("key '" + key + "' holds \"" + seen + "\"");
      } else {
        int want = 0;
        if (!parseIntText(value, want)) badLine("'" + value + "' is not an integer (quote a text)");
        int seen = rt_.prefs().getInt(key);
        if (seen != want) expectFail("key '" + key + "' holds " + std::to_string(seen));
      }
    } else if (what == "global") {
      const GlobalInfo* g = rt_.types().global(arg(2));
      if (!g) badLine("no class-level field '" + w[2] + "'");
      std::string seen = g->get();
      if (!sameValue(seen, arg(3))) expectFail(w[2] + " is " + seen);
    } else if (what == "timescale") {
      double want = number(arg(2), "timescale");
      if (std::fabs(rt_.timeScale() - want) > 1e-6)
        expectFail("time scale is " + formatFloat(rt_.timeScale()));
    } else if (what == "log") {
      if (!rt_.log().contains(arg(2), logMark_)) expectFail("the log has no line \"" + w[2] + "\"");
    } else if (what == "nolog") {
      if (rt_.log().contains(arg(2), logMark_)) expectFail("the log has the line \"" + w[2] + "\"");
    } else if (what == "scene") {
      if (rt_.sceneName() != arg(2)) expectFail("the scene is '" + rt_.sceneName() + "'");
    } else if (what == "link") {
      bool found = false;
      for (auto& l : rt_.platform().openedLinks()) found |= l == arg(2);
      if (!found) expectFail("the link \"" + w[2] + "\" was not opened");
    } else if (what == "listener") {
      const std::string& prop = arg(2);
      if (prop == "volume") {
        if (std::fabs(rt_.listener().volume - number(arg(3), "volume")) > 1e-6)
          expectFail("listener volume is " + formatFloat(rt_.listener().volume));
      } else if (prop == "paused") {
        bool want = arg(3) == "true";
        if (rt_.listener().paused != want)
          expectFail(std::string("listener paused is ") + (want ? "false" : "true"));
      } else {
        badLine("expect listener volume X | paused true|false");
      }
    } else if (what == "speed") {
      // expect speed above|below V: the player's car, km/h, negative while reversing.
      const std::string& how = arg(2);
      if (how != "above" && how != "below") badLine("expect speed above|below V");
      double v = number(arg(3), "speed");
      if (!hooks_.carSpeed) badLine("speed: no car package in this build");
      float kmh = 0;
      std::string err = hooks_.carSpeed(kmh);
      if (!err.empty()) expectFail(err);
      if (how == "above" ? !(kmh > v) : !(kmh < v)) expectFail("speed is " + formatFloat(kmh));
    } else if (what == "layout") {
      const std::string& want = arg(2);
      if (want != "Buttons" && want != "Tilt" && want != "Wheel")
        badLine("expect layout Buttons|Tilt|Wheel");
      if (!hooks_.layout) badLine("layout: no car package in this build");
      std::string seen = hooks_.layout();
      if (seen != want) expectFail("the control layout is " + seen);
    } else if (what == "near") {
      // expect near PATH PATH METRES: the two objects' positions within that distance.
      Entity* a = entity(arg(2));
      Entity* b = entity(arg(3));
      double metres = number(arg(4), "near");
      float d = length(a->position() - b->position());
      if (d > metres)
        expectFail("'" + a->path() + "' and '" + b->path() + "' are " + formatFloat(d) +
                   " m apart");
    } else if (what == "pressable") {
      Entity* e = entity(arg(2));
      auto* b = e->get<Button>();
      if (!b) expectFail("'" + e->path() + "' is not a button");
      if (!(b->live() && b->pressable)) expectFail("button '" + e->path() + "' is not pressable");
    } else {
      badLine("unknown expectation '" + what + "'");
    }
  } else {
    badLine("unknown command '" + cmd + "'");
  }
  return 0;
}

}  // namespace ks
