/*
 * Builds the options menu as a prefab and runs it. A table of rows describes what the tabs hold,
 * and refresh() maps the current tab's rows onto a fixed set of slot entities, starting at first_,
 * and paints values, focus and listening state. Input arrives two ways: readInput() turns keys and
 * controller presses into navigate(), activate() or listenFor(), while on-screen buttons call
 * Press() with a string that names them. Both paths change focus_, column_, tab_ or the stored
 * options and then repaint. Press() does nothing until Open() has run.
 */
#include "game/menus/OptionsScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ControlNames.h"
#include "engine/LoadContext.h"
#include "engine/Platform.h"
#include "engine/components/Ui.h"
#include "game/state/BuildSettings.h"
#include "game/state/Options.h"
#include "game/state/StoreKeys.h"

namespace ks {

namespace {

using K = OptionRowKind;

// Reference pixels of the screen (a 1280 x 720 canvas).
constexpr float kCardW = 1180, kCardH = 680;
constexpr float kRowsTop = 190, kRowsH = 400, kRowsW = 1100;
// A row is a 470 px label, a 10 px gap and a 604 px control area, which holds either three cells
// (3 * 196 + 2 * 8) or less, value and more. Both layouts start at the same x, so changing one
// width shifts both.
constexpr float kLabelW = 470, kCellW = 196, kCellGap = 8, kStepW = 56;
constexpr float kTextSize = 24;

const Color kCard{0.09f, 0.11f, 0.16f, 1};
const Color kButton{0.2f, 0.25f, 0.36f, 1};
const Color kFocus{1, 0.78f, 0.2f, 1};
const Color kSelectedTab{0.17f, 0.47f, 0.92f, 1};
const Color kListening{0.95f, 0.45f, 0.2f, 1};
const Color kLight{1, 1, 1, 1};
const Color kDark{0.08f, 0.08f, 0.1f, 1};
const Color kDim{0.75f, 0.8f, 0.9f, 1};

Json rect(Json anchor, Json size, Json offset, Json pivot) {
  return {
      {"type", "UiRect"}, {"anchor", anchor}, {"size", size}, {"offset", offset}, {"pivot", pivot}};
}

Json text(const std::string& t, float size, const std::string& align = "center",
          bool bold = false) {
  return {{"type", "Text"}, {"text", t},    {"size", size},
          {"align", align}, {"bold", bold}, {"color", {1, 1, 1, 1}}};
}

Json image(const Color& c, float corner = 10) {
  return {{"type", "Image"}, {"color", {c.r, c.g, c.b, c.a}}, {"corner", corner}};
}

/// A button whose press calls OptionsScreen.Press(`what`) on the screen `up` levels above.
Json button(const std::string& name, const std::string& label, Json r, int up,
            const std::string& what, float size = kTextSize) {
  std::string target = "..";
  for (int i = 1; i < up; ++i) target += "/..";
  return {{"name", name},
          {"components",
           {r,
            image(kButton),
            {{"type", "Button"},
             {"onPress", {{{"target", target}, {"call", "OptionsScreen.Press"}, {"arg", what}}}}}}},
          {"children", {{{"name", "Label"}, {"components", {text(label, size)}}}}}};
}

// Turns a stored number into the text of the value button: 0.75 as "%" gives "75%", 1.1 as "x"
// gives "x1.10", 60 as "fps" gives "60 FPS", and 0 or less as "fps" gives "NO CAP". Rounding, not
// truncation, keeps 0.29 * 100, which is slightly under 29 in binary, from showing as 28%.
std::string formatValue(const OptionRow& row, double v) {
  char buf[32];
  if (std::string(row.format) == "%")
    std::snprintf(buf, sizeof buf, "%d%%", static_cast<int>(std::lround(v * 100)));
  else if (std::string(row.format) == "fps")
    return v <= 0 ? "NO CAP" : std::to_string(static_cast<int>(std::lround(v))) + " FPS";
  else
    std::snprintf(buf, sizeof buf, "x%.2f", v);
  return buf;
}

// Splits the option's '|' separated list: "a|b" gives "a" and "b". An empty list still yields one
// empty word, so the result has at least one element and step() can take a remainder by its size.
std::vector<std::string> choicesOf(const OptionKey& k) {
  std::vector<std::string> out;
  std::string all = k.choices;
  for (size_t start = 0; start <= all.size();) {
    size_t bar = all.find('|', start);
    if (bar == std::string::npos) bar = all.size();
    out.push_back(all.substr(start, bar - start));
    // After the last word this is size + 1, which ends the loop; the `<=` in the condition lets a
    // trailing '|' produce a final empty word.
    start = bar + 1;
  }
  return out;
}

void setText(Entity* e, const std::string& t, const Color& c) {
  if (!e) return;
  if (Text* tx = e->get<Text>()) {
    tx->text = t;
    tx->color = c;
  }
}

// Recolours a button and its caption in place. A null entity or an absent Image is skipped, so
// refresh() can pass findChild() results straight in.
void setLook(Entity* e, const Color& back, const std::string& label, const Color& fore) {
  if (!e) return;
  if (Image* im = e->get<Image>()) im->color = back;
  setText(e->findChild("Label"), label, fore);
}

// Both arrays are indexed by column 0 to 2 and must stay in step: the first names the cell entity,
// the second the suffix added to the action's name to form the option that stores that binding.
const char* const kSlotCells[] = {"Cell0", "Cell1", "Cell2"};
const char* const kBindingSlots[] = {"Key", "Key2", "Pad"};

}  // namespace

// The order matters beyond display: tab_ is an index into this list, and refresh() tests for 0
// (the binding column headings) and 2 (the ads notice). Moving an entry means changing those tests
// too.
const std::vector<const char*>& optionTabs() {
  static const std::vector<const char*> tabs = {"CONTROLS", "GRAPHICS", "ADS", "SOUND",
                                                "ACCESSIBILITY"};
  return tabs;
}

// Built once on first use and not changed afterwards, so the pointers handed out by rows() stay
// valid. The order here is the order on screen, and the tab text must match an entry of
// optionTabs() or the row shows on no tab.
const std::vector<OptionRow>& optionRows() {
  static const std::vector<OptionRow> rows = [] {
    std::vector<OptionRow> r;
    for (const DriveActionInfo& a : driveActions())
      r.push_back({"CONTROLS", a.label, a.name, K::Binding});
    // Reset and Ads rows carry an empty option name; step(), activate() and refresh() handle them
    // by kind, before a name would be needed.
    r.push_back({"CONTROLS", "RESET CONTROLS TO DEFAULTS", "", K::Reset});
    r.push_back({"CONTROLS", "STEERING SENSITIVITY", "steerSensitivity", K::Number, 0.1, "x"});
    r.push_back({"CONTROLS", "STEERING RETURN SPEED", "steerReturn", K::Number, 0.1, "x"});
    r.push_back({"CONTROLS", "STICK DEAD ZONE", "padDeadZone", K::Number, 0.05, "%"});
    r.push_back({"CONTROLS", "INVERT STICK STEERING", "invertSteering", K::Switch});
    r.push_back({"CONTROLS", "ON-SCREEN CONTROLS", "onScreenControls", K::Switch});
    r.push_back({"GRAPHICS", "FULLSCREEN", "fullscreen", K::Switch});
    r.push_back({"GRAPHICS", "RESOLUTION", "resolution", K::Choice});
    r.push_back({"GRAPHICS", "VSYNC", "vsync", K::Switch});
    r.push_back({"GRAPHICS", "FRAME-RATE CAP", "frameRateCap", K::Number, 30, "fps"});
    r.push_back({"GRAPHICS", "RENDER SCALE", "renderScale", K::Number, 0.25, "%"});
    r.push_back({"GRAPHICS", "SHADOWS", "shadows", K::Switch});
    r.push_back({"GRAPHICS", "FOG", "fog", K::Switch});
    r.push_back({"ADS", "HOUSE ADS", "", K::Ads});
    r.push_back({"SOUND", "MASTER VOLUME", "masterVolume", K::Number, 0.1, "%"});
    r.push_back({"SOUND", "MUSIC VOLUME", "musicVolume", K::Number, 0.1, "%"});
    r.push_back({"SOUND", "EFFECTS VOLUME", "effectsVolume", K::Number, 0.1, "%"});
    r.push_back({"ACCESSIBILITY", "TEXT SIZE", "textSize", K::Number, 0.25, "%"});
    r.push_back({"ACCESSIBILITY", "COLOUR-BLIND PALETTE", "colourBlind", K::Switch});
    r.push_back({"ACCESSIBILITY", "REDUCED CAMERA MOTION", "reducedMotion", K::Switch});
    r.push_back({"ACCESSIBILITY", "PARKING SENSORS", "parkingSensors", K::Switch});
    r.push_back({"ACCESSIBILITY", "GUIDE LINES", "guideLines", K::Switch});
    r.push_back({"ACCESSIBILITY", "GHOST CAR", "ghostCar", K::Switch});
    return r;
  }();
  return rows;
}

Json optionsScreenPrefab() {
  Json tabs = Json::array();
  const auto& names = optionTabs();
  // The tabs share the width left after the gaps: with five tabs, (1100 - 8 * 4) / 5 = 213.6 px
  // each.
  const float tabW = (kRowsW - 8 * (names.size() - 1)) / names.size();
  for (size_t i = 0; i < names.size(); ++i)
    tabs.push_back(button("Tab" + std::to_string(i), names[i],
                          rect({0, 0}, {tabW, 52}, {i * (tabW + 8), 0}, {0, 0}), 4,
                          "tab:" + std::to_string(i)));
  Json slots = Json::array();
  // Each slot gets the parts for every kind of row, less / value / more and the three cells,
  // stacked in the same space. refresh() switches on the set that fits the row, so scrolling or
  // changing tab creates no entities.
  for (int s = 0; s < OptionsScreen::kSlots; ++s) {
    std::string id = "slot:" + std::to_string(s) + ":";
    Json parts = Json::array();
    parts.push_back({{"name", "Label"},
                     {"components",
                      {rect({0, 0}, {kLabelW, 40}, {0, 0}, {0, 0}), text("", kTextSize, "left")}}});
    auto at = [](float x, float w) { return rect({0, 0}, {w, 40}, {x, 0}, {0, 0}); };
    const float x0 = kLabelW + 10;
    // What remains of the 604 px control area after the two step buttons and their gaps: 604 - 2 *
    // (56 + 8) = 476 px.
    const float valueW = 3 * kCellW + 2 * kCellGap - 2 * (kStepW + kCellGap);
    parts.push_back(button("Less", "<", at(x0, kStepW), 5, id + "less"));
    parts.push_back(button("Value", "", at(x0 + kStepW + kCellGap, valueW), 5, id + "value"));
    parts.push_back(button("More", ">", at(x0 + kStepW + kCellGap + valueW + kCellGap, kStepW), 5,
                           id + "more"));
    for (int c = 0; c < 3; ++c)
      parts.push_back(button(kSlotCells[c], "", at(x0 + c * (kCellW + kCellGap), kCellW), 5,
                             id + "cell" + std::to_string(c), 20));
    slots.push_back({{"name", "Slot" + std::to_string(s)},
                     {"components", {rect({0, 0}, {kRowsW, 40}, {0, s * 44.0f}, {0, 0})}},
                     {"children", parts}});
  }
  Json card = {
      {"name", "Card"},
      {"components", {rect({0.5, 0.5}, {kCardW, kCardH}, {0, 0}, {0.5, 0.5}), image(kCard, 18)}},
      {"children",
       {{{"name", "Title"},
         {"components",
          {rect({0.5, 0}, {600, 56}, {0, 18}, {0.5, 0}), text("OPTIONS", 40, "center", true)}}},
        {{"name", "Tabs"},
         {"components", {rect({0, 0}, {kRowsW, 52}, {40, 84}, {0, 0})}},
         {"children", tabs}},
        {{"name", "Columns"},
         {"components", {rect({0, 0}, {kRowsW, 32}, {40, 150}, {0, 0})}},
         {"children",
          {{{"name", "Key"},
            {"components",
             {rect({0, 0}, {kCellW, 32}, {kLabelW + 10, 0}, {0, 0}), text("KEY", 20)}}},
           {{"name", "Key2"},
            {"components",
             {rect({0, 0}, {kCellW, 32}, {kLabelW + 10 + kCellW + kCellGap, 0}, {0, 0}),
              text("SECOND KEY", 20)}}},
           {{"name", "Pad"},
            {"components",
             {rect({0, 0}, {kCellW, 32}, {kLabelW + 10 + 2 * (kCellW + kCellGap), 0}, {0, 0}),
              text("CONTROLLER", 20)}}}}}},
        {{"name", "Rows"},
         {"components", {rect({0, 0}, {kRowsW, kRowsH}, {40, kRowsTop}, {0, 0})}},
         {"children", slots}},
        {{"name", "Notice"},
         {"components",
          {rect({0.5, 1}, {kRowsW, 34}, {0, -78}, {0.5, 1}), text("", 22, "center", true)}}},
        {{"name", "Hint"},
         {"components",
          {rect({0, 1}, {820, 30}, {40, -24}, {0, 1}),
           text("ARROWS / D-PAD MOVE   ENTER / A CHANGES   ESC / B GOES BACK", 18, "left")}}},
        button("Back", "BACK", rect({1, 1}, {200, 52}, {-40, -16}, {1, 1}), 3, "back")}}};
  // The script sits on the root and only the child Panel starts inactive. Open() and Close()
  // toggle that panel, so the script's own entity is not switched off along with the picture.
  return {{"name", "Options"},
          {"components", {{{"type", "Canvas"}, {"order", 100}}, {{"type", "OptionsScreen"}}}},
          {"children",
           {{{"name", "Panel"},
             {"active", false},
             {"components", {{{"type", "UiRect"}, {"stretch", true}}, image({0, 0, 0, 0.72f}, 0)}},
             {"children", {card}}}}}};
}

void installOptionsScreenPrefab(Runtime& rt) {
  // The maker is given the whole name, prefix included. Any name but "ui/options" throws, so a
  // misspelt screen name surfaces as a load error.
  rt.setPrefabMaker("ui/", [](const std::string& name) -> Json {
    if (name == "ui/options") return optionsScreenPrefab();
    throw LoadError(name + ".json", "", "", "no such screen (ui/options is the only one)");
  });
}

// ---- the screen ------------------------------------------------------------------------------

void OptionsScreen::describe(ClassBuilder<OptionsScreen>& c) {
  c.operation("Open", &OptionsScreen::Open)
      .operation("Close", &OptionsScreen::Close)
      .operation("Press", &OptionsScreen::Press);
}

// gate_ needs its back pointer before it is registered, since frameBegins() uses it without a null
// check.
void OptionsScreen::onCreate() {
  gate_.screen = this;
  runtime().addSystem(&gate_);
  gateAdded_ = true;
}

OptionsScreen::~OptionsScreen() {
  // The runtime was given the address of a member, so it must drop it before this object goes. The
  // flag covers a screen destroyed without onCreate() having run.
  if (gateAdded_) runtime().removeSystem(&gate_);
}

Options& OptionsScreen::options() { return Options::of(runtime()); }

// Returns pointers into the static table of optionRows(). That is why callers may keep a reference
// from `*rows()[focus_]` after the temporary vector is gone.
std::vector<const OptionRow*> OptionsScreen::rows() const {
  std::vector<const OptionRow*> out;
  // The tab names are C strings, so one side is made a std::string to compare the text and not the
  // addresses.
  for (const OptionRow& r : optionRows())
    if (std::string(r.tab) == optionTabs()[tab_]) out.push_back(&r);
  return out;
}

void OptionsScreen::Open() {
  if (Entity* p = entity().findChild("Panel")) p->setActive(true);
  open_ = true;
  tab_ = 0;
  // Focus starts on the tab bar, where column_ mirrors tab_; both are 0 here.
  focus_ = -1;
  column_ = 0;
  first_ = 0;
  listening_ = false;
  backWasHeld_ = true;  // the back key may still be down from the press that opened us
  options().clearNotice();
  refresh();
}

void OptionsScreen::Close() {
  if (Entity* p = entity().findChild("Panel")) p->setActive(false);
  open_ = false;
  listening_ = false;
  // Set whichever way the screen closes. If the back key is not held, as after a mouse press, the
  // next readInput() clears it again.
  swallowBack_ = true;
}

void OptionsScreen::Press(const std::string& what) {
  if (!open_) return;
  // Any press on the screen drops a pending rebind; a cell press starts a new one through
  // activate() below.
  listening_ = false;
  if (what == "back") {
    Close();
    return;
  }
  if (what.starts_with("tab:")) {
    tab_ = std::clamp(std::atoi(what.c_str() + 4), 0, static_cast<int>(optionTabs().size()) - 1);
    focus_ = -1;
    column_ = tab_;
    first_ = 0;
    refresh();
    return;
  }
  if (!what.starts_with("slot:")) return;
  size_t colon = what.find(':', 5);
  if (colon == std::string::npos) return;
  // Buttons know only their slot, so the scroll position is added: "slot:3:more" with first_ = 2
  // means row 5. atoi stops at the second colon.
  int row = first_ + std::atoi(what.c_str() + 5);
  std::string part = what.substr(colon + 1);
  // The press may name a slot beyond the tab's rows; this check keeps focus_ within the range that
  // step() and activate() index with.
  if (row < 0 || row >= rowCount()) return;
  focus_ = row;
  if (part == "less") {
    step(-1);
  } else if (part == "more") {
    step(1);
  } else if (part.starts_with("cell")) {
    // The column must be set before activate(), because it decides which of the three bindings
    // will listen.
    column_ = std::clamp(part[4] - '0', 0, 2);
    activate();
  } else {
    activate();
  }
  refresh();
}

// Moves the focus without repainting; readInput() calls refresh() afterwards. A vertical move
// ignores dCol, and any move ends listening.
void OptionsScreen::navigate(int dRow, int dCol) {
  listening_ = false;
  int n = rowCount();
  if (dRow != 0) {
    // The range is one wider than the rows on both ends: -1 is the tab bar and n the back button.
    // It stops at the ends and does not wrap.
    focus_ = std::clamp(focus_ + dRow, -1, n);
    column_ = focus_ == -1 ? tab_ : 0;
    scrollToFocus();
    return;
  }
  if (focus_ == -1) {
    int tabs = static_cast<int>(optionTabs().size());
    // Tabs do wrap: left from tab 0 gives (0 - 1 + 5) % 5 = 4. Adding the count first keeps the
    // remainder from going negative.
    tab_ = (tab_ + dCol + tabs) % tabs;
    column_ = tab_;
    first_ = 0;
    return;
  }
  if (focus_ >= n) return;
  const OptionRow& r = *rows()[focus_];
  if (r.kind == K::Binding)
    column_ = std::clamp(column_ + dCol, 0, 2);
  else
    step(dCol);
}

// Changes the focused row's value by one step; dir is -1 or 1. A switch flips for either
// direction, and Binding and Reset rows are left alone, so left or right cannot reset the controls
// by accident.
void OptionsScreen::step(int dir) {
  if (focus_ < 0 || focus_ >= rowCount()) return;
  const OptionRow& r = *rows()[focus_];
  Options& o = options();
  switch (r.kind) {
    case K::Switch:
      o.setNumber(r.option, o.on(r.option) ? 0 : 1);
      break;
    case K::Number:
      o.setNumber(r.option, o.number(r.option) + dir * r.step);
      break;
    case K::Choice: {
      const OptionKey* k = Options::find(r.option);
      if (!k) break;
      std::vector<std::string> words = choicesOf(*k);
      auto at = std::find(words.begin(), words.end(), o.word(r.option));
      // A stored word that is not in the list counts as the first entry, so the next step lands on
      // a valid one. With three words, -1 from index 0 gives (0 - 1 + 3) % 3 = 2.
      int i = at == words.end() ? 0 : static_cast<int>(at - words.begin());
      int n = static_cast<int>(words.size());
      o.set(r.option, words[(i + dir + n) % n]);
      break;
    }
    case K::Ads:
      // Ads and this function refer to each other's kinds: activate() handles Ads itself and sends
      // only the kinds it has no case for back to step(), so the calls do not loop.
      activate();
      break;
    default:
      break;
  }
}

// Performs Enter or a click on the focused item. Nothing happens on the tab bar, where left and
// right already change the tab, and a focus past the last row is the back button.
void OptionsScreen::activate() {
  int n = rowCount();
  if (focus_ == -1) return;
  if (focus_ >= n) {
    Close();
    return;
  }
  const OptionRow& r = *rows()[focus_];
  Options& o = options();
  switch (r.kind) {
    case K::Binding:
      // Only arms the capture. The control is taken by a later readInput(), so the Enter press
      // that got here is not itself bound.
      listening_ = true;
      break;
    case K::Reset:
      o.resetBindings();
      break;
    case K::Ads: {
      Runtime& rt = runtime();
      // The stored flag is inverted: 1 means no ads. `on` is the new state, so a stored 1 gives on
      // = true and 0 is written back.
      bool on = keys::kNoAds.read(rt.prefs()) == 1;  // off now: turn on
      keys::kNoAds.write(rt.prefs(), on ? 0 : 1);
      setAdsEnabled(rt, on);
      o.setNotice(on ? "HOUSE ADS COME BACK FROM THE NEXT SCENE"
                     : "NO HOUSE ADS FROM THE NEXT SCENE");
      break;
    }
    case K::Number: {
      // Enter steps up and comes round to the lowest value after the highest.
      const OptionKey* k = Options::find(r.option);
      if (!k) break;
      double v = o.number(r.option) + r.step;
      // The small tolerance lets a sum that exceeds the top by mere floating-point error stay
      // there and not jump to the lowest value.
      o.setNumber(r.option, v > k->high + 1e-9 ? k->low : v);
      break;
    }
    default:
      step(1);
      break;
  }
}

void OptionsScreen::listenFor(const std::string& control) {
  if (focus_ < 0 || focus_ >= rowCount()) return;
  const OptionRow& r = *rows()[focus_];
  // The option name is the action's prefix plus the column's suffix, so column 1 writes the option
  // ending in "Key2".
  options().bind(std::string(r.option) + kBindingSlots[column_], control);
  listening_ = false;
}

void OptionsScreen::scrollToFocus() {
  // At text size 1 a row takes 30 + 14 = 44 px, and 400 / 44 gives 9 rows. Smaller text fits more,
  // but never more than the kSlots entities that exist.
  const int visible = std::min(kSlots, static_cast<int>(kRowsH / (options().textSize() * 30 + 14)));
  // Tab bar focus (-1) counts as the first row and back button focus (n) as the last, so going to
  // either end scrolls the list there.
  int row = std::clamp(focus_, 0, std::max(0, rowCount() - 1));
  if (row < first_) first_ = row;
  // Puts the focused row in the last visible slot: with 9 visible and first_ = 0, focus on row 9
  // gives first_ = 1.
  if (row >= first_ + visible) first_ = row - visible + 1;
  // Keeps the last page full when rows or visible slots change, and gives 0 when the whole tab
  // fits.
  first_ = std::clamp(first_, 0, std::max(0, rowCount() - visible));
}

// Runs at the start of the frame through the gate. It carries out at most one action, then empties
// the input so that scripts running later do not react to the same keys.
void OptionsScreen::readInput(Runtime& rt) {
  Platform& platform = rt.platform();
  const bool backHeld = platform.backKeyHeld();
  // A press is the change from up to held. The previous state is recorded even while the screen is
  // closed, so the comparison is with the last frame.
  const bool backEdge = backHeld && !backWasHeld_;
  backWasHeld_ = backHeld;
  if (!open_) {
    // The back key that closed the screen is not a press for the panel beneath.
    if (swallowBack_ && backHeld) {
      platform.setBackKeyHeld(false);
      auto& p = rt.input().keysPressed;
      std::erase(p, std::string("escape"));
    } else {
      // With the key released, the next back press goes through to the scene beneath.
      swallowBack_ = false;
    }
    return;
  }
  InputFrame& in = rt.input();
  const std::vector<std::string> pressed = in.keysPressed;
  auto any = [&](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (std::find(pressed.begin(), pressed.end(), n) != pressed.end()) return true;
    return false;
  };
  const bool back = backEdge || any({"escape", "pad b", "pad back"});
  // Tested before navigation, so arrows, Enter and space can be bound like other keys. The back
  // controls cancel instead and therefore cannot be captured here.
  if (listening_) {
    if (back) {
      listening_ = false;
    } else {
      for (const std::string& name : pressed) {
        // Columns 0 and 1 take keyboard keys and column 2 controller controls. A press of the
        // other sort is ignored and listening goes on; the first match in the frame wins.
        bool wanted = column_ < 2 ? isKeyName(name) : isPadControlName(name);
        if (wanted) {
          listenFor(name);
          break;
        }
      }
    }
  } else if (back) {
    Close();
  } else if (any({"up", "pad dpad up", "pad stick up"})) {
    navigate(-1, 0);
  } else if (any({"down", "pad dpad down", "pad stick down", "tab"})) {
    navigate(1, 0);
  } else if (any({"left", "pad dpad left", "pad stick left"})) {
    navigate(0, -1);
  } else if (any({"right", "pad dpad right", "pad stick right"})) {
    navigate(0, 1);
  } else if (any({"return", "space", "pad a"})) {
    activate();
  }
  // Nothing under the screen sees this frame's keys.
  in.keysPressed.clear();
  in.keysHeld.clear();
  platform.setBackKeyHeld(false);
  if (!open_) swallowBack_ = true;
  refresh();
}

void OptionsScreen::onFrame() {
  // Repaints without waiting for input, so an option or notice changed elsewhere shows up while
  // the screen is open.
  if (open_) refresh();
}

// Repaints the whole screen from the current state and keeps no record of what was drawn, so it
// can be called after any change.
void OptionsScreen::refresh() {
  Entity* card = entity().findChild("Panel/Card");
  if (!card) return;
  Options& o = options();
  const float textScale = o.textSize();
  const float rowH = std::round(textScale * 30 + 14);
  const int visible = std::min(kSlots, static_cast<int>(kRowsH / rowH));
  const auto tabRows = rows();
  const int n = static_cast<int>(tabRows.size());
  // Must come before the slot loop, which reads first_: a larger text size or a shorter tab can
  // leave the old scroll position out of range.
  scrollToFocus();

  for (size_t t = 0; t < optionTabs().size(); ++t) {
    Entity* tabButton = card->findChild("Tabs/Tab" + std::to_string(t));
    bool selected = static_cast<int>(t) == tab_;
    bool focused = focus_ == -1 && selected;
    setLook(tabButton,
            focused    ? kFocus
            : selected ? kSelectedTab
                       : kButton,
            optionTabs()[t], focused ? kDark : kLight);
  }
  if (Entity* cols = card->findChild("Columns")) cols->setActive(tab_ == 0);

  for (int s = 0; s < kSlots; ++s) {
    Entity* slot = card->findChild("Rows/Slot" + std::to_string(s));
    if (!slot) continue;
    int row = first_ + s;
    // Slots past the visible count or the end of the tab are hidden; this test also guards the
    // tabRows[row] access below.
    bool shown = s < visible && row < n;
    slot->setActive(shown);
    if (!shown) continue;
    if (UiRect* r = slot->get<UiRect>()) {
      r->offset = {0, s * rowH};
      r->size = {kRowsW, rowH - 4};
    }
    const OptionRow& r = *tabRows[row];
    const bool focusedRow = focus_ == row;
    setText(slot->findChild("Label"), r.label, focusedRow ? kFocus : kLight);
    Entity* less = slot->findChild("Less");
    Entity* value = slot->findChild("Value");
    Entity* more = slot->findChild("More");
    for (Entity* e : {slot->findChild("Label"), less, value, more, slot->findChild("Cell0"),
                      slot->findChild("Cell1"), slot->findChild("Cell2")})
      if (e)
        if (UiRect* ur = e->get<UiRect>()) ur->size.y = rowH - 4;
    const bool stepped = r.kind == K::Number || r.kind == K::Choice;
    const bool binding = r.kind == K::Binding;
    // Slots are reused between kinds, so each part is switched both on and off here; otherwise the
    // previous row's buttons would remain.
    if (less) less->setActive(stepped);
    if (more) more->setActive(stepped);
    if (value) value->setActive(!binding);
    for (int c = 0; c < 3; ++c) {
      Entity* cell = slot->findChild(kSlotCells[c]);
      if (!cell) continue;
      cell->setActive(binding);
      if (!binding) continue;
      bool focusedCell = focusedRow && column_ == c;
      std::string label = controlLabel(o.word(std::string(r.option) + kBindingSlots[c]));
      // While listening, the prompt covers the focused cell's binding only on screen; the stored
      // value stays until listenFor() replaces it.
      if (focusedCell && listening_) label = c < 2 ? "PRESS A KEY" : "PRESS A BUTTON";
      setLook(cell, focusedCell ? (listening_ ? kListening : kFocus) : kButton, label,
              focusedCell ? kDark : kLight);
    }
    if (binding) continue;
    std::string shownValue;
    switch (r.kind) {
      case K::Switch:
        shownValue = o.on(r.option) ? "ON" : "OFF";
        break;
      case K::Number:
        shownValue = formatValue(r, o.number(r.option));
        break;
      case K::Choice:
        shownValue = o.word(r.option);
        break;
      case K::Reset:
        shownValue = "RESET";
        break;
      case K::Ads:
        shownValue = keys::kNoAds.read(runtime().prefs()) == 1 ? "OFF" : "ON";
        break;
      default:
        break;
    }
    setLook(value, focusedRow ? kFocus : kButton, shownValue, focusedRow ? kDark : kLight);
    for (Entity* e : {less, more})
      if (e && e->activeSelf()) setLook(e, kButton, e == less ? "<" : ">", kLight);
  }
  // The back button has no row of its own: it is focused when focus_ equals the number of rows in
  // the tab.
  const bool backFocused = focus_ >= n;
  setLook(card->findChild("Back"), backFocused ? kFocus : kButton, "BACK",
          backFocused ? kDark : kLight);
  std::string notice = o.notice();
  // A notice from the options takes precedence; the standing ads hint fills the line only when
  // there is none.
  if (notice.empty() && tab_ == 2) notice = "THE SWITCH TAKES EFFECT FROM THE NEXT SCENE";
  setText(card->findChild("Notice"), notice, kFocus);
  setText(card->findChild("Hint"), "ARROWS / D-PAD MOVE   ENTER / A CHANGES   ESC / B GOES BACK",
          kDim);
}

}  // namespace ks
