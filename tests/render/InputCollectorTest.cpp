/*
 * Feeds hand-made SDL events to an InputCollector and reads the resulting state back. A frame
 * starts with beginFrame(), which clears presses, releases, motion and the resized flag, while
 * held keys carry over; events handled after it then build up the new frame. The gamepad test
 * takes the longer way, through SDL's own queue with a virtual device. The remaining tests check
 * plain functions for the key map, the stick dead zone and the window size text.
 */
#include <gtest/gtest.h>

#include "render/InputCollector.h"
#include "render/WindowOptions.h"

namespace ks::render {
namespace {

// The event is zeroed first, so fields that are not set here read as 0.
SDL_Event key(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event button(Uint32 type, int x, int y, Uint8 which = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.button = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// For a size change, SDL carries the new width in data1 and the height in data2.
SDL_Event windowEvent(Uint8 what, int a = 0, int b = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.data1 = a;
  e.window.data2 = b;
  return e;
}

TEST(KeyMapTest, ScancodesMapToGameKeys) {
  struct Case {
    SDL_Scancode code;
    Key key;
  };
  // Several scancodes may share a key: the Android back button acts as Escape and the keypad Enter
  // as Enter. Digit 0 gets its own row because SDL places it after 9, not before 1. A key without
  // a mapping gives Unknown.
  const Case cases[] = {
      {SDL_SCANCODE_LEFT, Key::Left},
      {SDL_SCANCODE_RIGHT, Key::Right},
      {SDL_SCANCODE_UP, Key::Up},
      {SDL_SCANCODE_DOWN, Key::Down},
      {SDL_SCANCODE_W, Key::W},
      {SDL_SCANCODE_A, Key::A},
      {SDL_SCANCODE_S, Key::S},
      {SDL_SCANCODE_D, Key::D},
      {SDL_SCANCODE_C, Key::C},
      {SDL_SCANCODE_Z, Key::Z},
      {SDL_SCANCODE_SPACE, Key::Space},
      {SDL_SCANCODE_ESCAPE, Key::Escape},
      {SDL_SCANCODE_AC_BACK, Key::Escape},
      {SDL_SCANCODE_RETURN, Key::Enter},
      {SDL_SCANCODE_KP_ENTER, Key::Enter},
      {SDL_SCANCODE_1, Key::Num1},
      {SDL_SCANCODE_9, Key::Num9},
      {SDL_SCANCODE_0, Key::Num0},
      {SDL_SCANCODE_F1, Key::F1},
      {SDL_SCANCODE_F12, Key::F12},
      {SDL_SCANCODE_LSHIFT, Key::LeftShift},
      {SDL_SCANCODE_RCTRL, Key::RightCtrl},
      {SDL_SCANCODE_CAPSLOCK, Key::Unknown},
  };
  for (const Case& c : cases)
    EXPECT_EQ(keyFromScancode(c.code), c.key) << SDL_GetScancodeName(c.code);
}

class InputCollectorTest : public ::testing::Test {
 protected:
  InputCollector in;
  const InputState& s() { return in.state(); }
};

TEST_F(InputCollectorTest, KeyPressedOnceHeldUntilReleased) {
  in.beginFrame();
  in.handle(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  EXPECT_TRUE(s().isHeld(Key::Space));
  EXPECT_TRUE(s().wasPressed(Key::Space));
  // A new frame drops the press but keeps the key held, so the repeated key-down that follows must
  // not raise the press again.
  in.beginFrame();
  in.handle(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true));  // auto-repeat
  EXPECT_TRUE(s().isHeld(Key::Space));
  EXPECT_FALSE(s().wasPressed(Key::Space)) << "key repeat is not a new press";
  in.beginFrame();
  in.handle(key(SDL_KEYUP, SDL_SCANCODE_SPACE));
  EXPECT_FALSE(s().isHeld(Key::Space));
  EXPECT_TRUE(s().wasReleased(Key::Space));
  in.beginFrame();
  EXPECT_FALSE(s().wasReleased(Key::Space));
}

// Presses and releases are recorded as they arrive, not found by comparing the state of two
// frames. A tap that begins and ends between two frames would otherwise be lost.
TEST_F(InputCollectorTest, TapWithinOneFrameStillCounts) {
  in.beginFrame();
  in.handle(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
  in.handle(key(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
  EXPECT_TRUE(s().wasPressed(Key::Escape));
  EXPECT_TRUE(s().backPressed());
  EXPECT_FALSE(s().isHeld(Key::Escape));

  in.beginFrame();
  in.handle(button(SDL_MOUSEBUTTONDOWN, 100, 50));
  in.handle(button(SDL_MOUSEBUTTONUP, 102, 51));
  EXPECT_TRUE(s().pointer.pressed);
  EXPECT_TRUE(s().pointer.released);
  EXPECT_FALSE(s().pointer.down);
  // The press position stays where the button went down, at 100, while x moves on to the release
  // at 102.
  EXPECT_FLOAT_EQ(s().pointer.pressX, 100);
  EXPECT_FLOAT_EQ(s().pointer.x, 102);
}

TEST_F(InputCollectorTest, PointerFollowsMotionAndIgnoresOtherButtons) {
  in.beginFrame();
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.x = 30;
  m.motion.y = 40;
  m.motion.xrel = 5;
  m.motion.yrel = -2;
  in.handle(m);
  // The same event twice: the position is absolute and stays at 30, while the relative motion adds
  // up to 5 + 5 = 10 and -2 - 2 = -4.
  in.handle(m);
  EXPECT_FLOAT_EQ(s().pointer.x, 30);
  EXPECT_FLOAT_EQ(s().pointer.dx, 10);
  EXPECT_FLOAT_EQ(s().pointer.dy, -4);
  in.handle(button(SDL_MOUSEBUTTONDOWN, 30, 40, SDL_BUTTON_RIGHT));
  EXPECT_FALSE(s().pointer.down);
  in.beginFrame();
  EXPECT_FLOAT_EQ(s().pointer.dx, 0);
  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  w.wheel.preciseY = 1.5f;
  in.handle(w);
  EXPECT_FLOAT_EQ(s().pointer.wheel, 1.5f);
}

TEST_F(InputCollectorTest, LosingFocusLetsGoOfEverything) {
  in.beginFrame();
  in.handle(key(SDL_KEYDOWN, SDL_SCANCODE_UP));
  in.handle(button(SDL_MOUSEBUTTONDOWN, 1, 1));
  // No key-up or button-up event is sent in this test, so the loss of focus alone has to clear the
  // key and the pointer.
  in.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_FALSE(s().focused);
  EXPECT_FALSE(s().isHeld(Key::Up)) << "a key released while unfocused would stick";
  EXPECT_FALSE(s().pointer.down);
  in.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_TRUE(s().focused);
}

TEST_F(InputCollectorTest, WindowEventsAndQuit) {
  in.beginFrame();
  in.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 450));
  EXPECT_TRUE(s().resized);
  EXPECT_EQ(s().windowWidth, 800);
  EXPECT_EQ(s().windowHeight, 450);
  in.beginFrame();
  EXPECT_FALSE(s().resized);
  EXPECT_FALSE(s().quitRequested);
  SDL_Event q{};
  q.type = SDL_QUIT;
  in.handle(q);
  EXPECT_TRUE(s().quitRequested);
}

TEST(DeadZoneTest, CentreIsStillAndEdgesReachOne) {
  struct Case {
    float in, out;
  };
  // Input up to 0.15 in size gives 0, and the rest is stretched to reach 1 without a jump at the
  // border: (0.575 - 0.15) / (1 - 0.15) = 0.5. The sign is kept.
  const Case cases[] = {{0, 0}, {0.1f, 0}, {-0.15f, 0}, {1, 1}, {-1, -1}, {0.575f, 0.5f}};
  for (const Case& c : cases)
    EXPECT_NEAR(InputCollector::applyDeadZone(c.in), c.out, 1e-5f) << c.in;
}

// A virtual controller plugged in, moved and pulled out again, through SDL itself.
TEST(GamepadTest, VirtualControllerHotPlug) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  if (index < 0) {
    // GTEST_SKIP leaves the test at once, so the subsystem has to be shut down before it.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    GTEST_SKIP() << "SDL cannot make a virtual controller here: " << SDL_GetError();
  }
  InputCollector in;
  // One frame as a game loop would run it. beginFrame() comes first because it clears the last
  // frame's presses; called after the events, it would wipe the new ones.
  auto pump = [&] {
    in.beginFrame();
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) in.handle(e);
  };
  pump();
  ASSERT_TRUE(in.state().gamepad.connected) << "the added event opens the controller";
  // Attaching returns a device index, which is not an instance id. The lookup finds opened
  // joysticks only, so it works here because the collector opened the controller in the first
  // pump.
  SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(joy, nullptr);
  // The values set on the virtual device reach the collector with the next pump, not at once.
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, -32767);
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
  pump();
  EXPECT_NEAR(in.state().gamepad.leftX, -1, 1e-4f);
  EXPECT_NEAR(in.state().gamepad.rightTrigger, 1, 1e-4f);
  EXPECT_TRUE(in.state().gamepad.isHeld(PadButton::A));
  EXPECT_TRUE(in.state().gamepad.wasPressed(PadButton::A));
  pump();
  EXPECT_TRUE(in.state().gamepad.isHeld(PadButton::A));
  EXPECT_FALSE(in.state().gamepad.wasPressed(PadButton::A));
  SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_BACK, 1);
  pump();
  EXPECT_TRUE(in.state().backPressed()) << "Back on a controller is the back key";
  // The left stick was never returned to the middle, so the zero expected below must come from the
  // collector clearing its state on removal.
  SDL_JoystickDetachVirtual(index);
  pump();
  EXPECT_FALSE(in.state().gamepad.connected);
  EXPECT_FLOAT_EQ(in.state().gamepad.leftX, 0) << "a pulled controller leaves no input behind";
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST(WindowSizeTest, ParsesWidthByHeight) {
  struct Case {
    const char* text;
    bool ok;
    int w, h;
  };
  const Case cases[] = {{"1280x720", true, 1280, 720},
                        {"640X480", true, 640, 480},
                        {"1280", false, 0, 0},
                        {"x720", false, 0, 0},
                        {"1280x", false, 0, 0},
                        {"12a0x720", false, 0, 0},
                        {"1280x720x3", false, 0, 0},
                        {"10x10", false, 0, 0},
                        {"-1280x720", false, 0, 0},
                        {"99999x720", false, 0, 0},
                        {"", false, 0, 0}};
  for (const Case& c : cases) {
    // A refused text must leave both numbers at 0. "10x10" and "99999x720" are well formed but out
    // of range, and a minus sign is refused as well.
    int w = 0, h = 0;
    EXPECT_EQ(parseWindowSize(c.text, w, h), c.ok) << c.text;
    EXPECT_EQ(w, c.w) << c.text;
    EXPECT_EQ(h, c.h) << c.text;
  }
}

}  // namespace
}  // namespace ks::render
