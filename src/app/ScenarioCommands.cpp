// The scenario language: every command and expectation, its arguments, what it does and how.
// docs/scenarios.md lists the same rows; a test holds the two together.
#include <cmath>
#include <filesystem>

#include "app/ScenarioRunner.h"
#include "engine/FieldCodec.h"
#include "engine/Math.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/Script.h"
#include "engine/components/Ui.h"
#include "engine/components/World.h"
#include "game/state/Options.h"

namespace ks {

namespace {
// Upper bounds of what one scenario line may ask for: about 46 hours of frames at 60 a second,
// and the same in seconds; anything more is a typo, not a test.
constexpr double kMaxFrames = 1e7;
// About 166,667 s, so `run` at 60 frames a second stays within kMaxFrames.
constexpr double kMaxSeconds = 1e7 / 60;
}  // namespace

namespace {

// Finds the button on an entity for the commands that need one. The code after expectFail() and
// badLine() relies on neither of them returning: here a null `b` would be dereferenced. Throughout
// the table badLine() is for a line that makes no sense as written or in this build, expectFail()
// mostly for a well-formed line the game does not satisfy.
Button& button(Entity& e) {
  auto* b = e.get<Button>();
  if (!b) expectFail("'" + e.path() + "' is not a button");
  return *b;
}

/// A store value: a quoted word is a text, a bare one an integer.
int storeInt(const ScenarioLine& l, size_t i) {
  // A bare word that is no integer is a mistake in the scenario, so it is a bad line and not a
  // failed expectation.
  int v = 0;
  if (!parseIntText(l.arg(i), v)) badLine("'" + l.arg(i) + "' is not an integer (quote a text)");
  return v;
}

}  // namespace

// The table is built on the first call and shared by reference afterwards. Each row holds the
// command's name, the forms its arguments take, a description and the function that carries it
// out. A name may have two words, as in `key set`; arguments are counted after the whole name, so
// arg(0) there is the key. The functions are written inside a member so that they can reach the
// runner's private state through `r`.
const std::vector<ScenarioCommand>& ScenarioRunner::commands() {
  using R = ScenarioRunner;
  using L = ScenarioLine;
  static const std::vector<ScenarioCommand> table = {
      // ---- commands ----
      {"scene",
       {"NAME"},
       "enters a scene of the build at once (`scene file.json`: a fixture beside the scenario)",
       [](R& r, const L& l) {
         const std::string& name = l.arg(0);
         bool ok;
         // The length test leaves a bare ".json" to be looked up as a scene of the build.
         if (name.size() > 5 && name.ends_with(".json")) {
           // A scene file beside the scenario (test fixtures), not one of the build.
           std::filesystem::path p = std::filesystem::path(r.baseDir_) / name;
           // The path is taken from the scenario's folder, not the working directory, and made
           // absolute before it is handed on. The file's stem becomes the scene's name, so `scene
           // lot.json` enters a scene called "lot".
           ok = r.rt_.enterSceneFile(std::filesystem::absolute(p).string(), p.stem().string());
         } else {
           ok = r.rt_.enterSceneNow(name);
         }
         // Both branches end here, so a missing fixture and an unknown scene are reported alike.
         if (!ok) badLine("scene '" + name + "' could not be entered (see log)");
       }},
      {"frames",
       {"N"},
       "runs N frames",
       [](R& r, const L& l) {
         long n = long(l.numberIn(0, "frames", 0, kMaxFrames, true));
         for (long i = 0; i < n; ++i) r.step();
       }},
      {"run",
       {"S"},
       "runs S seconds of unscaled time, frame by frame",
       [](R& r, const L& l) {
         // Rounds to the nearest whole frame: with dt_ at 1/60, 2.5 s is 150 frames, and less than
         // half a frame runs none.
         long n = long(std::llround(l.numberIn(0, "run", 0, kMaxSeconds) / r.dt_));
         for (long i = 0; i < n; ++i) r.step();
       }},
      {"game",
       {"S"},
       "runs frames until S seconds of game time have passed; fails if the time scale stays 0",
       [](R& r, const L& l) {
         std::string err;
         // The number of frames is not fixed beforehand as it is for `run`, since game time
         // depends on the time scale. A run that cannot reach S is a failed expectation, because
         // the line itself was well formed.
         if (!r.runGame(l.numberIn(0, "game", 0, kMaxSeconds), err)) expectFail(err);
       }},
      {"press",
       {"PATH"},
       "a player's press: fails unless the button is active in the scene and pressable",
       [](R& r, const L& l) {
         Entity* e = r.entity(l.arg(0));
         Button& b = button(*e);
         // Tested apart from the button's own state, so that the message tells a hidden button
         // from a disabled one.
         if (!e->activeInScene())
           expectFail("button '" + e->path() + "' is not active in the scene");
         if (!b.enabled() || !b.pressable)
           expectFail("button '" + e->path() + "' is not pressable");
         // The press takes effect within this call and no frame is run. A scenario that checks
         // something the following frames bring about needs a `frames` or `run` line in between.
         b.press();
       }},
      {"call",
       {"PATH Class.Operation [ARG]"},
       "calls a registered operation (or starts a named sequence)",
       [](R& r, const L& l) {
         Entity* e = r.entity(l.arg(0));
         const std::string& classOp = l.arg(1);
         // Splits at the first dot: "GamePlay.Retry" gives the class "GamePlay" and the operation
         // "Retry".
         size_t dot = classOp.find('.');
         if (dot == std::string::npos) badLine("expected Class.Operation");
         std::string cls = classOp.substr(0, dot), op = classOp.substr(dot + 1);
         Component* target = nullptr;
         // The search does not stop at a match, so of several components of that class on one
         // object the last is called.
         for (auto& c : e->components())
           if (c->type().name == cls) target = c.get();
         if (!target) expectFail("'" + e->path() + "' holds no " + cls);
         // Operations are tried before sequences, so an operation hides a sequence of the same
         // name. A sequence can be started only on a component that is a Script, and it takes no
         // ARG: one given is ignored. An operation called without ARG receives an empty string.
         const OperationInfo* info = target->type().operation(op);
         if (info) {
           info->call(*target, l.has(2) ? l.arg(2) : "");
         } else if (auto* s = dynamic_cast<Script*>(target); s && target->type().sequence(op)) {
           s->startSequence(op);
         } else {
           expectFail(cls + " has no operation '" + op + "'");
         }
       }},
      {"key set",
       {"NAME VALUE", "NAME \"TEXT\""},
       "writes the store (bare = integer, quoted = text)",
       [](R& r, const L& l) {
         // The quotes choose the type stored: `key set Coins 50` writes an integer, `key set Coins
         // "50"` a text.
         if (l.isQuoted(1))
           r.rt_.prefs().setString(l.arg(0), l.arg(1));
         else
           r.rt_.prefs().setInt(l.arg(0), storeInt(l, 1));
       }},
      {"key copy",
       {"NAME NAME"},
       "copies a store value (its text, or else its integer) to a second key",
       [](R& r, const L& l) {
         PrefStore& p = r.rt_.prefs();
         // An empty text counts as no text, so the value is then copied as an integer. An integer
         // key therefore keeps its type in the copy.
         const std::string text = p.getString(l.arg(0));
         if (!text.empty())
           p.setString(l.arg(1), text);
         else
           p.setInt(l.arg(1), p.getInt(l.arg(0)));
       }},
      {"global set",
       {"Class.field VALUE"},
       "writes a class-level field",
       [](R& r, const L& l) {
         const GlobalInfo* g = r.rt_.types().global(l.arg(0));
         // The name must match a registered field, and set() must accept the text as that field's
         // kind; either failure is a bad line.
         if (!g) badLine("no class-level field '" + l.arg(0) + "'");
         if (!g->set(l.arg(1))) badLine("'" + l.arg(1) + "' is not a value of " + g->kind);
       }},
      {"drive",
       {"throttle=T brake=B steer=S handbrake=H"},
       "holds the player's drive inputs until changed",
       [](R& r, const L& l) {
         if (!r.hooks_.drive) badLine("drive: no car package in this build");
         // Inputs the line leaves out are zero, not kept from the line before: `drive throttle=1`
         // followed by `drive steer=0.5` lets the throttle go.
         float in[4] = {0, 0, 0, 0};
         static const char* names[4] = {"throttle", "brake", "steer", "handbrake"};
         for (const std::string& word : l.words) {
           size_t eq = word.find('=');
           if (eq == std::string::npos) badLine("expected name=value, found '" + word + "'");
           std::string k = word.substr(0, eq);
           // The position in `names` is also the index into `in`: "steer" is found at 2 and fills
           // in[2]. The order of the names must therefore match the order of the arguments passed
           // to the drive hook below.
           auto* at = std::find(std::begin(names), std::end(names), k);
           if (at == std::end(names)) badLine("unknown drive input '" + k + "'");
           in[at - std::begin(names)] = float(scenarioNumber(word.substr(eq + 1), k));
         }
         r.hooks_.drive(in[0], in[1], in[2], in[3]);
       }},
      {"teleport",
       {"PATH"},
       "puts the player's car at that object's pose",
       [](R& r, const L& l) {
         // Hooks are optional. One that was not installed makes the line a bad one, so a scenario
         // cannot pass by skipping a command this build does not support. Hooks that can fail
         // return a message, and an empty one means success.
         if (!r.hooks_.teleport) badLine("teleport: no car package in this build");
         std::string err = r.hooks_.teleport(*r.entity(l.arg(0)));
         if (!err.empty()) expectFail(err);
       }},
      {"bot",
       {"[S]"},
       "the autopilot drives the current level's route to its end within S game seconds",
       [](R& r, const L& l) {
         if (!r.hooks_.bot) badLine("bot: no autopilot in this build");
         // Without an argument the autopilot gets 300 seconds.
         std::string err = r.hooks_.bot(l.has(0) ? l.numberIn(0, "bot", 0, kMaxSeconds) : 300.0);
         if (!err.empty()) expectFail(err);
       }},
      {"roam",
       {"S", "S drive"},
       "plays S seconds of frames like a restless player: random drive inputs, presses of random "
       "live buttons and of the back key (`drive`: drive inputs only), from the seeded random "
       "generator",
       [](R& r, const L& l) {
         // The second word is checked here because roam() is told only whether there is one; a
         // misspelled `drive` would otherwise be taken for it.
         if (l.has(1) && l.arg(1) != "drive") badLine("expected roam S or roam S drive");
         r.roam(l.numberIn(0, "roam", 0, kMaxSeconds), l.has(1));
       }},
      {"mark memory",
       {""},
       "notes the peak resident memory so far, for `expect memory`",
       [](R& r, const L&) {
         // The mark is in kilobytes and is divided by 1024 for the log, so 204800 is shown as 200
         // MB. Until this line runs the mark is negative, which is how `expect memory within`
         // knows that it is missing.
         r.memoryMarkKb_ = r.notePeakMemory();
         r.rt_.log().info("scenario: peak memory " + formatFloat(double(r.memoryMarkKb_) / 1024) +
                          " MB at the mark");
       }},
      {"back",
       {""},
       "holds the back key (Escape) for one frame",
       [](R& r, const L&) {
         // The key has to stay held across the step, or no frame would see it. It is let go
         // without a further frame, so the release is first seen by whatever frame comes next.
         r.rt_.platform().setBackKeyHeld(true);
         r.step();
         r.rt_.platform().setBackKeyHeld(false);
       }},
      {"seed",
       {"N"},
       "reseeds the random generator",
       [](R& r, const L& l) {
         // The upper bound is the largest 32-bit unsigned value, so the conversion cannot go out
         // of range.
         r.rt_.seed(unsigned(l.numberIn(0, "seed", 0, 4294967295.0, true)));
       }},
      {"timescale",
       {"X"},
       "sets the time scale (as a script would)",
       [](R& r, const L& l) {
         // The range is checked here against the runtime's own maximum, so a larger value is
         // reported and never reaches setTimeScale().
         r.rt_.setTimeScale(l.numberIn(0, "timescale", 0, Runtime::kMaxTimeScale));
       }},
      {"log",
       {"\"TEXT\""},
       "writes a line to the debug log",
       [](R& r, const L& l) { r.rt_.log().info("scenario: " + l.arg(0)); }},
      {"screenshot",
       {"FILE"},
       "writes a PNG (windowed runs only)",
       [](R& r, const L& l) {
         if (!r.hooks_.screenshot) badLine("screenshot: only in a windowed run");
         std::string err = r.hooks_.screenshot(l.arg(0));
         if (!err.empty()) expectFail(err);
       }},
      {"click",
       {"X Y"},
       "a pointer press and release at window pixel X, Y, a frame each (windowed runs only)",
       [](R& r, const L& l) {
         // A real click through the window's input: press, one frame, release, one frame.
         if (!r.hooks_.click) badLine("click: only in a windowed run");
         // Both coordinates are read before the press, so a bad Y cannot leave the pointer held
         // down.
         float x = float(l.number(0, "click")), y = float(l.number(1, "click"));
         r.hooks_.click(x, y, true);
         r.step();
         r.hooks_.click(x, y, false);
         r.step();
       }},
      {"keydown",
       {"NAME"},
       "a key goes down through the input layer (`keydown up`, `keydown \"left shift\"`), held "
       "until "
       "`keyup`",
       [](R& r, const L& l) {
         if (!r.hooks_.key) badLine("keydown: no input layer in this build");
         // The hook's message makes this a bad line, unlike the message from `teleport` or
         // `screenshot`, which is a failed expectation. No frame is run, so several keys can go
         // down before the next one and be held together.
         std::string err = r.hooks_.key(l.arg(0), true);
         if (!err.empty()) badLine(err);
       }},
      {"keyup",
       {"NAME"},
       "that key is let go",
       [](R& r, const L& l) {
         if (!r.hooks_.key) badLine("keyup: no input layer in this build");
         std::string err = r.hooks_.key(l.arg(0), false);
         if (!err.empty()) badLine(err);
       }},
      {"option set",
       {"NAME VALUE"},
       "sets an option as the options screen would (a binding swaps or is refused, logged)",
       [](R& r, const L& l) {
         const OptionKey* k = Options::find(l.arg(0));
         if (!k) badLine("no option '" + l.arg(0) + "'");
         std::string why;
         // canonical() serves as a check here: an empty result means the value was refused, and
         // `why` completes the message. What is stored below is the word as written in the
         // scenario, not the canonical form.
         if (Options::canonical(*k, l.arg(1), why).empty()) badLine("'" + l.arg(1) + "' is " + why);
         Options& o = Options::of(r.rt_);
         // Key and pad bindings go through bind(), because a control already in use has to be
         // swapped or refused; the other options have no such conflict and are simply set.
         if (k->type == OptionType::Key || k->type == OptionType::Pad)
           o.bind(l.arg(0), l.arg(1));
         else
           o.set(l.arg(0), l.arg(1));
       }},
      {"option reload",
       {""},
       "reads every option from the store again, as a start does",
       [](R& r, const L&) { Options::of(r.rt_).reload(); }},

      {"sounds count",
       {""},
       "starts counting the sounds started from now on (`expect sounds`)",
       [](R& r, const L&) {
         if (!r.hooks_.soundsStarted) badLine("sounds: no sound in this build");
         // Keeps the counts as they stand now; soundsSinceMark() measures against them, so a
         // second `sounds count` starts the counting afresh.
         r.soundMark_ = r.hooks_.soundsStarted();
       }},

      // ---- expectations ----
      {"expect active",
       {"PATH"},
       "the object is active in the scene",
       [](R& r, const L& l) {
         Entity* e = r.entity(l.arg(0));
         if (!e->activeInScene()) expectFail("'" + e->path() + "' is inactive");
       }},
      {"expect inactive",
       {"PATH"},
       "the object is not active in the scene, or was released; a path that names nothing fails",
       [](R& r, const L& l) {
         std::string err;
         bool gone = false;
         // resolve() is used in place of entity() because finding no object can still be a pass
         // here. `gone` separates an object that was released, which passes, from a path that
         // names nothing, which fails so that a misspelling cannot look like success.
         Entity* e = r.resolve(l.arg(0), err, gone);
         if (!e && !gone) expectFail(err);
         if (e && e->activeInScene()) expectFail("'" + e->path() + "' is active");
       }},
      {"expect text",
       {"PATH \"TEXT\""},
       "the object's text reads exactly TEXT",
       [](R& r, const L& l) {
         Entity* e = r.entity(l.arg(0));
         auto* t = e->get<Text>();
         if (!t) expectFail("'" + e->path() + "' has no text");
         // The comparison is exact, with case and spaces counting, and the failure shows the text
         // that was found.
         if (t->text != l.arg(1)) expectFail("text is \"" + t->text + "\"");
       }},
      {"expect fill",
       {"PATH X"},
       "the object's image fill amount is X",
       [](R& r, const L& l) {
         Entity* e = r.entity(l.arg(0));
         auto* im = e->get<Image>();
         if (!im) expectFail("'" + e->path() + "' has no image");
         // The tolerance absorbs float rounding: 0.4996 passes for 0.5, while 0.51 fails.
         if (std::fabs(im->fill - l.number(1, "fill")) > 1e-3)
           expectFail("fill is " + std::to_string(im->fill));
       }},
      {"expect pressable",
       {"PATH"},
       "the button is live and pressable",
       [](R& r, const L& l) {
         Entity* e = r.entity(l.arg(0));
         Button& b = button(*e);
         // Only asks, where `press` acts: the button is left untouched, so a scenario can check it
         // without setting anything off.
         if (!(b.live() && b.pressable)) expectFail("button '" + e->path() + "' is not pressable");
       }},
      {"expect key",
       {"NAME VALUE", "NAME \"TEXT\""},
       "the store holds that integer / text",
       [](R& r, const L& l) {
         const std::string& key = l.arg(0);
         // As in `key set`, the quotes decide whether the key is read as a text or as an integer,
         // so the expectation has to use the type the value was written with.
         if (l.isQuoted(1)) {
           std::string seen = r.rt_.prefs().getString(key);
           if (seen != l.arg(1)) expectFail("key '" + key + "' holds \"" + seen + "\"");
         } else {
           int want = storeInt(l, 1);
           int seen = r.rt_.prefs().getInt(key);
           if (seen != want) expectFail("key '" + key + "' holds " + std::to_string(seen));
         }
       }},
      {"expect global",
       {"Class.field VALUE"},
       "the class-level field shows VALUE (`none` for no object)",
       [](R& r, const L& l) {
         const GlobalInfo* g = r.rt_.types().global(l.arg(0));
         if (!g) badLine("no class-level field '" + l.arg(0) + "'");
         // The field is read as text and compared through sameScenarioValue(), not by plain string
         // equality.
         std::string seen = g->get();
         if (!sameScenarioValue(seen, l.arg(1))) expectFail(l.arg(0) + " is " + seen);
       }},
      {"expect timescale",
       {"X"},
       "the time scale is X",
       [](R& r, const L& l) {
         double want = l.number(0, "timescale");
         // A difference of up to a millionth passes, so a scale that went through arithmetic need
         // not match to the last bit.
         if (std::fabs(r.rt_.timeScale() - want) > 1e-6)
           expectFail("time scale is " + formatFloat(r.rt_.timeScale()));
       }},
      {"expect log",
       {"\"TEXT\""},
       "a log line containing TEXT was written since the scenario began",
       [](R& r, const L& l) {
         const Log& log = r.rt_.log();
         // The search begins at the scenario's mark, so lines logged earlier do not count. The log
         // keeps a limited number of lines; once it has dropped more than the mark, some of the
         // scenario's own lines are gone, and the message then says that only the kept ones were
         // searched.
         if (!log.contains(l.arg(0), r.logMark_))
           expectFail("the log has no line \"" + l.arg(0) + "\"" +
                      (log.dropped() > r.logMark_
                           ? " among the last " + std::to_string(log.lines().size()) +
                                 " lines (older ones are not kept)"
                           : ""));
       }},
      {"expect nolog",
       {"\"TEXT\""},
       "no log line containing TEXT was written since the scenario began",
       [](R& r, const L& l) {
         if (r.rt_.log().contains(l.arg(0), r.logMark_))
           expectFail("the log has the line \"" + l.arg(0) + "\"");
       }},
      {"expect memory within",
       {"MB"},
       "the peak resident memory grew by at most MB megabytes since `mark memory`; the log gets "
       "both figures",
       [](R& r, const L& l) {
         const double allowed = l.numberIn(0, "memory", 0, 1e6);
         // Checked ahead of the sanitizer case below, so a scenario without its mark is rejected
         // in every build and not just in those that measure.
         if (r.memoryMarkKb_ < 0) badLine("expect memory needs a `mark memory` line before it");
         if (!kChecksMemory) {
           r.rt_.log().info("scenario: memory not checked (built with the address sanitizer)");
           return;
         }
         const long now = r.notePeakMemory();
         // With the mark at 204800 KB and the peak now at 215040 KB the growth is 10 MB. `expect
         // memory within 10` still passes, since only more than the allowed amount fails.
         const double grown = double(now - r.memoryMarkKb_) / 1024;
         r.rt_.log().info("scenario: peak memory " + formatFloat(double(now) / 1024) + " MB, " +
                          formatFloat(grown) + " MB more than at the mark");
         if (grown > allowed)
           expectFail("peak memory grew by " + formatFloat(grown) + " MB since the mark");
       }},
      {"expect scene",
       {"NAME"},
       "the current scene is NAME",
       [](R& r, const L& l) {
         if (r.rt_.sceneName() != l.arg(0)) expectFail("the scene is '" + r.rt_.sceneName() + "'");
       }},
      {"expect link",
       {"\"URL\""},
       "that link was opened",
       [](R& r, const L& l) {
         bool found = false;
         // The whole list of opened links is searched for an exact match; no mark narrows it, as
         // one does for `expect log`.
         for (auto& link : r.rt_.platform().openedLinks()) found |= link == l.arg(0);
         if (!found) expectFail("the link \"" + l.arg(0) + "\" was not opened");
       }},
      {"expect listener",
       {"volume X", "paused true"},
       "the global listener state",
       [](R& r, const L& l) {
         const std::string& prop = l.arg(0);
         if (prop == "volume") {
           if (std::fabs(r.rt_.listener().volume - l.number(1, "volume")) > 1e-6)
             expectFail("listener volume is " + formatFloat(r.rt_.listener().volume));
         } else if (prop == "paused") {
           bool want = l.arg(1) == "true";
           // The message is reached only when the state differs from `want`, so the opposite of
           // `want` is what the listener really holds.
           if (r.rt_.listener().paused != want)
             expectFail(std::string("listener paused is ") + (want ? "false" : "true"));
         } else {
           badLine("expect listener volume X | paused true|false");
         }
       }},
      {"expect speed",
       {"above V", "below V"},
       "the player's car's speed along its facing, km/h, is above / below V (negative while "
       "reversing)",
       [](R& r, const L& l) {
         const std::string& how = l.arg(0);
         // The word is checked before the car is asked, so a misspelling is reported as a bad line
         // even where there is no car to measure.
         if (how != "above" && how != "below") badLine("expect speed above|below V");
         double v = l.number(1, "speed");
         if (!r.hooks_.carSpeed) badLine("speed: no car package in this build");
         float kmh = 0;
         std::string err = r.hooks_.carSpeed(kmh);
         if (!err.empty()) expectFail(err);
         // Both bounds are strict: a car at exactly 20 km/h fails `above 20` and `below 20` alike.
         // Writing the tests as negated comparisons also makes a speed that is not a number fail
         // both.
         if (how == "above" ? !(kmh > v) : !(kmh < v)) expectFail("speed is " + formatFloat(kmh));
       }},
      {"expect layout",
       {"Buttons|Tilt|Wheel"},
       "the car package's control layout is that one",
       [](R& r, const L& l) {
         const std::string& want = l.arg(0);
         // Checked against the three names first, so a misspelled layout is a bad line and not a
         // mismatch with the current one.
         if (want != "Buttons" && want != "Tilt" && want != "Wheel")
           badLine("expect layout Buttons|Tilt|Wheel");
         if (!r.hooks_.layout) badLine("layout: no car package in this build");
         std::string seen = r.hooks_.layout();
         if (seen != want) expectFail("the control layout is " + seen);
       }},
      {"expect option",
       {"NAME VALUE"},
       "the option holds VALUE (`on` / `off`, a number, a word, a key or control name)",
       [](R& r, const L& l) {
         const OptionKey* k = Options::find(l.arg(0));
         if (!k) badLine("no option '" + l.arg(0) + "'");
         std::string why;
         // The expected value is put into canonical form before it is compared with the option's
         // word, so the scenario need not spell it the way the options hold it. A value the option
         // could never take is a bad line.
         std::string want = Options::canonical(*k, l.arg(1), why);
         if (want.empty()) badLine("'" + l.arg(1) + "' is " + why);
         const std::string& seen = Options::of(r.rt_).word(l.arg(0));
         if (!sameScenarioValue(seen, want)) expectFail(l.arg(0) + " is " + seen);
       }},
      {"expect color",
       {"PATH R G B"},
       "the object's mesh (or else image) colour is R G B, each within 0.01",
       [](R& r, const L& l) {
         Entity* e = r.entity(l.arg(0));
         Color c;
         // The mesh is looked for first, so on an object with both a mesh and an image the image's
         // colour is ignored.
         if (auto* m = e->get<MeshRenderer>())
           c = m->color;
         else if (auto* im = e->get<Image>())
           c = im->color;
         else
           expectFail("'" + e->path() + "' has no mesh or image");
         // All three numbers are read before any is compared, so a malformed blue is reported even
         // when red already differs.
         double want[3] = {l.number(1, "red"), l.number(2, "green"), l.number(3, "blue")};
         double seen[3] = {c.r, c.g, c.b};
         // Each channel is judged by itself: 0.505 passes for 0.5 and 0.52 does not. One channel
         // out of range is enough to fail, and the message shows all three.
         for (int i = 0; i < 3; ++i)
           if (std::fabs(seen[i] - want[i]) > 0.01)
             expectFail("colour is " + formatFloat(c.r) + " " + formatFloat(c.g) + " " +
                        formatFloat(c.b));
       }},
      {"expect number",
       {"Class.field above X", "Class.field below X"},
       "the class-level number field is above / below X",
       [](R& r, const L& l) {
         const GlobalInfo* g = r.rt_.types().global(l.arg(0));
         if (!g) badLine("no class-level field '" + l.arg(0) + "'");
         const std::string& how = l.arg(1);
         if (how != "above" && how != "below") badLine("expect number Class.field above|below X");
         double bound = l.number(2, "number");
         float seen = 0;
         std::string shown = g->get();
         // The field is read as text and must parse as a number. One that does not is a failed
         // expectation, because the line was sound and only the field's content was not.
         if (!parseFloatText(shown, seen)) expectFail(l.arg(0) + " is " + shown + ", no number");
         if (how == "above" ? !(seen > bound) : !(seen < bound))
           expectFail(l.arg(0) + " is " + shown);
       }},
      {"expect sounds",
       {"CLIP above N", "CLIP below N"},
       "the clip was started more / fewer than N times since `sounds count` (or the start)",
       [](R& r, const L& l) {
         if (!r.hooks_.soundsStarted) badLine("sounds: no sound in this build");
         const std::string& how = l.arg(1);
         if (how != "above" && how != "below") badLine("expect sounds CLIP above|below N");
         double bound = l.number(2, "sounds");
         long seen = r.soundsSinceMark(l.arg(0));
         // Both bounds are strict, so `above 0` means started at least once and `below 1` not at
         // all.
         if (how == "above" ? !(double(seen) > bound) : !(double(seen) < bound))
           expectFail("'" + l.arg(0) + "' started " + std::to_string(seen) + " times");
       }},
      {"expect near",
       {"PATH PATH METRES"},
       "the two objects' positions are within METRES of each other",
       [](R& r, const L& l) {
         Entity* a = r.entity(l.arg(0));
         Entity* b = r.entity(l.arg(1));
         double metres = l.number(2, "near");
         float d = length(a->position() - b->position());
         // The limit itself passes: objects exactly 3 m apart satisfy `expect near` with 3. The
         // distance is the straight line between the two positions, height included, and takes no
         // account of the objects' size.
         if (d > metres)
           expectFail("'" + a->path() + "' and '" + b->path() + "' are " + formatFloat(d) +
                      " m apart");
       }},
      {"expect apart",
       {"PATH PATH METRES"},
       "the two objects' positions are more than METRES apart",
       [](R& r, const L& l) {
         Entity* a = r.entity(l.arg(0));
         Entity* b = r.entity(l.arg(1));
         double metres = l.number(2, "apart");
         float d = length(a->position() - b->position());
         // The counterpart of `expect near`: a distance of exactly METRES passes there and fails
         // here, so for the same two objects and limit the two never both hold.
         if (!(d > metres))
           expectFail("'" + a->path() + "' and '" + b->path() + "' are " + formatFloat(d) +
                      " m apart");
       }},
  };
  return table;
}

}  // namespace ks
