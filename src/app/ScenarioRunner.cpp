/*
 * Plays a line-based scenario against a Runtime and turns the outcome into an exit status. Text
 * enters through runFile or runText and meets in runStream, which bounds, trims and splits each
 * line before runLine matches its first words to an entry of commands() and runs that. Commands
 * report trouble by throwing ScenarioFailure; runStream catches it, stores the message in failure_
 * and stops at that line. Frames advance through step(), which runGame and roam share. Path
 * lookups go through resolve, which asks released_ whether a missing object once existed, so that
 * watcher stays registered with the runtime for the runner's whole life.
 */
#include "app/ScenarioRunner.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/ClassBuilder.h"
#include "engine/FieldCodec.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/Script.h"
#include "engine/components/Ui.h"

namespace ks {

double scenarioNumber(const std::string& s, const std::string& what) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // strtod stops at the first character it cannot use, so "5x" leaves *end at 'x' and is refused.
  // Empty text leaves *end at the terminator and needs its own test; isfinite refuses "inf", "nan"
  // and overflows such as "1e999".
  if (s.empty() || *end || !std::isfinite(v)) badLine(what + ": '" + s + "' is not a number");
  return v;
}

double scenarioNumberIn(const std::string& s, const std::string& what, double low, double high,
                        bool whole) {
  const double v = scenarioNumber(s, what);
  // Both bounds are inclusive. With `whole`, 2.5 fails because its floor is 2, while -3 passes.
  if (v < low || v > high || (whole && v != std::floor(v)))
    badLine(what + ": '" + s + "' is not " + (whole ? "a whole number " : "a number ") + "from " +
            formatFloat(low) + " to " + formatFloat(high));
  return v;
}

// The tolerance follows the wanted value but never drops below 1e-4: a wanted 200 accepts a
// difference of 0.02, a wanted 0.5 one of 0.0001. Texts that are not numbers to their last
// character must match exactly.
bool sameScenarioValue(const std::string& seen, const std::string& want) {
  if (seen == want) return true;
  char* e1 = nullptr;
  char* e2 = nullptr;
  double a = std::strtod(seen.c_str(), &e1), b = std::strtod(want.c_str(), &e2);
  if (!seen.empty() && !want.empty() && !*e1 && !*e2)
    return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(b));
  return false;
}

std::string ScenarioCommand::usage() const {
  std::string u;
  for (const auto& f : forms)
    u += (u.empty() ? "`" : " / `") + name + (f.empty() ? "" : " ") + f + "`";
  return u;
}

ScenarioRunner::ScenarioRunner(Runtime& rt, ScenarioHooks hooks, double frameTime)
    : rt_(rt), hooks_(std::move(hooks)), dt_(frameTime) {
  // The runtime is handed the address of a member, so the runner must not move and the runtime
  // must outlive it; the destructor takes the watcher out again.
  rt_.addSystem(&released_);
}

ScenarioRunner::~ScenarioRunner() { rt_.removeSystem(&released_); }

// Records the whole subtree, since a child can later be asked for by its own path. The lambda is a
// std::function so that it can call itself.
void ScenarioRunner::ReleaseWatch::objectReleasing(Runtime&, Entity& e) {
  std::function<void(Entity&)> note = [&](Entity& x) {
    paths.insert(x.path());
    for (size_t i = 0; i < x.childCount(); ++i) note(x.child(i));
  };
  note(e);
}

// Tries the path and then each ancestor: "/A/B/C", "/A/B", "/A", stopping when the last slash is
// at 0. Paths are not removed here when a new object takes the same place, so resolve asks only
// after its own lookup has failed.
bool ScenarioRunner::ReleaseWatch::holds(const std::string& path) const {
  // Whatever stood under a released object went with it.
  for (size_t end = path.size(); end != std::string::npos && end > 0;
       end = path.rfind('/', end - 1))
    if (paths.count(path.substr(0, end))) return true;
  return false;
}

void ScenarioRunner::ReleaseWatch::sceneReleasing(Runtime& rt) {
  rt.forEachEntity([&](Entity& e) { paths.insert(e.path()); });
}

// A quote opens a quoted word only at the word's start: a"b c" splits into a"b and c". An empty
// pair of quotes still yields a word, and `quoted` stays index for index with `words`.
bool splitScenarioLine(const std::string& line, std::vector<std::string>& words,
                       std::vector<bool>& quoted) {
  words.clear();
  quoted.clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isspace(static_cast<unsigned char>(line[i]))) ++i;
    // Without this break, trailing blanks would add an empty word.
    if (i >= line.size()) break;
    if (line[i] == '"') {
      std::string w;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        // The character after a backslash is taken as it is, so an escaped quote does not close
        // the word and \n gives a plain n.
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
  std::error_code ec;
  // On Linux a directory may open as a stream and then read as nothing, which would pass as an
  // empty scenario.
  if (std::filesystem::is_directory(file, ec)) {
    failure_ = file + ": is a directory, not a scenario";
    return 2;
  }
  std::ifstream in(file);
  if (!in) {
    failure_ = file + ": cannot read the scenario";
    return 2;
  }
  baseDir_ = std::filesystem::path(file).parent_path().string();
  return runStream(in, file);
}

int ScenarioRunner::runText(const std::string& text, const std::string& name) {
  std::istringstream in(text);
  return runStream(in, name);
}

int ScenarioRunner::runStream(std::istream& in, const std::string& name) {
  logMark_ = rt_.log().written();
  std::string line;
  int lineNo = 0;
  size_t total = 0;
  // Line by line, each line and the whole file bounded: a scenario is a short text, and
  // something like /dev/zero must end in a clear error rather than fill the memory.
  for (;;) {
    line.clear();
    int c;
    while ((c = in.get()) != EOF && c != '\n') {
      // Tested before appending, so a line of exactly kMaxLineBytes is accepted. lineNo is raised
      // only after the line is complete, hence the + 1 in the message.
      if (line.size() >= kMaxLineBytes) {
        failure_ = name + ":" + std::to_string(lineNo + 1) + ": line longer than " +
                   std::to_string(kMaxLineBytes) + " bytes";
        return 2;
      }
      line += char(c);
    }
    // A last line without a newline still runs; the next round then reads EOF with nothing
    // collected and ends the loop.
    if (c == EOF && line.empty()) break;
    total += line.size() + 1;
    if (total > kMaxFileBytes) {
      failure_ = name + ": longer than " + std::to_string(kMaxFileBytes) + " bytes";
      return 2;
    }
    // Blank and comment lines are counted too, so reported numbers match the file.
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
    } catch (const ScenarioFailure& f) {
      failure_ = name + ":" + std::to_string(lineNo) + ": " + trimmed + ": " + f.why;
      return f.code;
    }
  }
  return 0;
}

// A clip absent from either map counts as 0: 5 starts now and 2 at the mark give 3.
long ScenarioRunner::soundsSinceMark(const std::string& clip) {
  const auto now = hooks_.soundsStarted();
  auto count = [&clip](const std::map<std::string, long>& m) {
    auto it = m.find(clip);
    return it == m.end() ? 0L : it->second;
  };
  return count(now) - count(soundMark_);
}

void ScenarioRunner::step() {
  rt_.frame(dt_);
  if (hooks_.afterFrame) hooks_.afterFrame();
  // The system's own peak lags behind (it may even read lower later), so the runner keeps the
  // highest it has seen, looked at once a second of frames.
  if (++framesRun_ % 60 == 0) notePeakMemory();
}

long ScenarioRunner::notePeakMemory() {
  peakMemoryKb_ = std::max(peakMemoryKb_, peakResidentKb());
  return peakMemoryKb_;
}

// Each round of the loop runs exactly one frame, whichever move it picks, so 20 s at 1/60 s is
// 1200 frames.
void ScenarioRunner::roam(double seconds, bool driveOnly) {
  const long frames = std::lround(seconds / dt_);
  const auto percent = [this] { return rt_.randomRange(0, 100); };
  // The upper bound of randomRange is exclusive, as the index into `live` below relies on, so 1001
  // lets this reach exactly 1.0.
  const auto unit = [this] { return float(rt_.randomRange(0, 1001)) / 1000.0f; };
  long nextAction = 0;
  for (long i = 0; i < frames; ++i) {
    if (i < nextAction) {
      step();
      continue;
    }
    nextAction = i + rt_.randomRange(6, 46);  // a new move every 0.1 to 0.75 s
    // Out of 100, 60 go to driving, 35 to a button and 5 to the back key; a fixed 0 always drives.
    const int move = driveOnly ? 0 : percent();
    if (move < 60) {
      if (hooks_.drive) {
        const float throttle = percent() < 75 ? unit() : 0;
        const float brake = percent() < 15 ? unit() : 0;
        hooks_.drive(throttle, brake, unit() * 2 - 1, percent() < 8 ? 1.0f : 0.0f);
      }
    } else if (move < 95) {
      // Buttons are gathered first and pressed after the walk, so whatever a press changes cannot
      // disturb the traversal.
      std::vector<Button*> live;
      rt_.forEachEntity([&](Entity& e) {
        if (!e.activeInScene()) return;
        for (auto& c : e.components())
          if (auto* b = dynamic_cast<Button*>(c.get()); b && b->live() && b->pressable)
            live.push_back(b);
      });
      if (!live.empty()) live[size_t(rt_.randomRange(0, int(live.size())))]->press();
    } else {
      rt_.platform().setBackKeyHeld(true);
      step();
      rt_.platform().setBackKeyHeld(false);
      // The key was held for one frame already run above; falling through would run a second one.
      continue;
    }
    step();
  }
}

long peakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

bool ScenarioRunner::runGame(double seconds, std::string& error) {
  // Counts on the runtime's clock rather than in frames. The 1e-9 in the loop absorbs rounding in
  // the summed frame times, which could otherwise cost an extra frame.
  double target = rt_.clock().time + seconds;
  double frozenFor = 0;
  while (rt_.clock().time + 1e-9 < target) {
    step();
    // Any frame with a non-zero time scale resets the count, so only an unbroken freeze gives up.
    frozenFor = rt_.timeScale() == 0 ? frozenFor + dt_ : 0;
    if (frozenFor > 30) {
      error = "game time stands still (time scale 0) for 30 s of real time";
      return false;
    }
  }
  return true;
}

Entity* ScenarioRunner::resolve(const std::string& path, std::string& error) const {
  bool gone = false;
  return resolve(path, error, gone);
}

Entity* ScenarioRunner::entity(const std::string& path) const {
  std::string err;
  Entity* e = resolve(path, err);
  if (!e) expectFail(err);
  return e;
}

// For "field:Car.wheels[2]/Hub/Cap", splitRest leaves "Hub/Cap" in `rest`, then the index 2, class
// "Car" and field "wheels" are cut from the remainder. Paths starting with / are looked up whole
// and leave `rest` empty.
Entity* ScenarioRunner::resolve(const std::string& pathIn, std::string& error, bool& gone) const {
  gone = false;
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
      gone = true;  // the form names active objects only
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
    std::string fieldName = path.substr(6);
    size_t index = 0;
    size_t br = fieldName.find('[');
    if (br != std::string::npos) {
      if (fieldName.back() != ']') {
        error = "bad index in '" + fieldName + "'";
        return nullptr;
      }
      // atol stops at the closing bracket, so "2]" reads as 2.
      index = size_t(std::atol(fieldName.substr(br + 1).c_str()));
      fieldName = fieldName.substr(0, br);
    }
    size_t dot = fieldName.find('.');
    if (dot == std::string::npos) {
      error = "expected field:Class.field";
      return nullptr;
    }
    std::string cls = fieldName.substr(0, dot), fld = fieldName.substr(dot + 1);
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
      gone = true;  // a reference reads as none once its object is released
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
      gone = released_.holds(path);
      error = "no object at '" + path + "'";
      return nullptr;
    }
  }
  if (rest.empty()) return base;
  Entity* e = base->findChild(rest);
  if (!e) {
    // Rebuilt as a full path because released_ stores paths from the root.
    gone = released_.holds(base->path() + "/" + rest);
    error = "'" + base->path() + "' has no child '" + rest + "'";
  }
  return e;
}

void ScenarioRunner::runLine(const std::vector<std::string>& w, const std::vector<bool>& quoted) {
  // The longest name that starts the line: "expect text" before "expect".
  const ScenarioCommand* found = nullptr;
  size_t used = 0;
  for (const auto& c : commands()) {
    size_t n = size_t(std::count(c.name.begin(), c.name.end(), ' ')) + 1;
    // Skipping names no longer than the best so far makes the result independent of table order,
    // except that the first of two equal names wins.
    if (n > w.size() || n <= used) continue;
    std::string start = w[0];
    for (size_t i = 1; i < n; ++i) start += " " + w[i];
    if (start == c.name) found = &c, used = n;
  }
  if (!found) {
    if (w[0] == "expect") badLine("unknown expectation '" + (w.size() > 1 ? w[1] : "") + "'");
    std::string forms;
    // Reached when the first word only begins longer names; the message then lists their forms.
    // badLine throws, so `found` is set below.
    for (const auto& c : commands())
      if (c.name.rfind(w[0] + " ", 0) == 0) forms += (forms.empty() ? "" : " or ") + c.usage();
    if (!forms.empty()) badLine("expected " + forms);
    badLine("unknown command '" + w[0] + "'");
  }
  // Both lists drop the same `used` words, which keeps arg(i) and isQuoted(i) about the same
  // argument.
  ScenarioLine line{{w.begin() + long(used), w.end()},
                    {quoted.begin() + long(used), quoted.end()},
                    found->usage()};
  found->run(*this, line);
}

}  // namespace ks
