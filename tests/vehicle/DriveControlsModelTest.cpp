/*
 * Checks how on-screen buttons, a wheel, tilt, keys and a gamepad become one DriveInput, whose
 * fields run throttle, brake, steer, handbrake, with steer negative to the left. OnScreenControls
 * is set by code or pointer, advanced in time and then read for a layout. DriveInputMixer merges
 * that reading with keys, pad and an optional pilot input, while KeyboardRamp is tested alone as
 * the stage that turns held keys into gradual values. The layout behind controlLayout() is shared
 * state, so a test that writes it must put the old value back.
 */
#include <gtest/gtest.h>

#include "CarTestWorld.h"
#include "vehicle/DriveInputMixer.h"
#include "vehicle/OnScreenControls.h"

namespace ks {
namespace {

constexpr ControlLayout kLayouts[] = {ControlLayout::Buttons, ControlLayout::Tilt,
                                      ControlLayout::Wheel};

TEST(ControlLayoutSetting, IsSharedAndMapsStoredValues) {
  ControlLayout before = controlLayout();
  controlLayout() = ControlLayout::Wheel;
  EXPECT_EQ(controlLayout(), ControlLayout::Wheel);
  controlLayout() = before;
  EXPECT_EQ(controlLayoutFromInt(0), ControlLayout::Buttons);
  EXPECT_EQ(controlLayoutFromInt(1), ControlLayout::Tilt);
  EXPECT_EQ(controlLayoutFromInt(2), ControlLayout::Wheel);
  // Numbers outside 0 to 2, on either side, fall back to Buttons instead of becoming an invalid
  // enum value.
  EXPECT_EQ(controlLayoutFromInt(7), ControlLayout::Buttons);
  EXPECT_EQ(controlLayoutFromInt(-1), ControlLayout::Buttons);
}

TEST(OnScreenControls, LayoutDecidesWhichSteeringIsLive) {
  struct Case {
    ControlLayout layout;
    bool buttons, wheel, tilt;
  } cases[] = {{ControlLayout::Buttons, true, false, false},
               {ControlLayout::Tilt, false, false, true},
               {ControlLayout::Wheel, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.layout));
    OnScreenControls screen;
    EXPECT_EQ(screen.live(screen.buttonFor(ControlRole::SteerLeft), c.layout), c.buttons);
    EXPECT_EQ(OnScreenControls::wheelLive(c.layout), c.wheel);
    EXPECT_EQ(OnScreenControls::tiltLive(c.layout), c.tilt);
    // Pedals and handbrake are live everywhere.
    EXPECT_TRUE(screen.live(screen.buttonFor(ControlRole::Brake), c.layout));
    EXPECT_TRUE(screen.live(screen.buttonFor(ControlRole::Handbrake), c.layout));

    // Each steering source only counts in its own layout.
    screen.buttonFor(ControlRole::SteerRight).setPressed(true);
    // One source is moved at a time and returned to rest before the next, so a steer other than
    // zero can only come from the source under test.
    EXPECT_EQ(screen.read(c.layout).steer, c.buttons ? 1.0f : 0.0f);
    screen.buttonFor(ControlRole::SteerRight).setPressed(false);
    screen.wheel().setAngle(screen.wheel().maxAngleDeg * 0.5f);
    EXPECT_EQ(screen.read(c.layout).steer, c.wheel ? 0.5f : 0.0f);
    screen.wheel().setAngle(0);
    // A device tilt of -15 counts as half left, -0.5, but only in the Tilt layout.
    screen.tilt().setDeviceTilt(-15);
    EXPECT_EQ(screen.read(c.layout).steer, c.tilt ? -0.5f : 0.0f);
  }
}

TEST(OnScreenControls, ThrottleIsGradualAndCanBeReassigned) {
  OnScreenControls screen;
  screen.buttonFor(ControlRole::Throttle).setPressed(true);
  // The throttle climbs 0.4 in 0.1 s, so it is full after 0.25 s. Ten more steps would pass 1
  // without a cap, which is why exactly 1 is expected next.
  screen.advance(0.1f);
  EXPECT_NEAR(screen.read(ControlLayout::Buttons).throttle, 0.4f, 1e-5f);
  for (int i = 0; i < 10; ++i) screen.advance(0.1f);
  EXPECT_EQ(screen.read(ControlLayout::Buttons).throttle, 1.0f);
  screen.buttonFor(ControlRole::Throttle).setPressed(false);
  screen.advance(1.0f);
  EXPECT_EQ(screen.read(ControlLayout::Buttons).throttle, 0.0f);

  // The pointer is taken before the role moves, because buttonFor(Throttle) gives BigGo
  // afterwards. It is used again below, so reassigning must leave the old button alive at the same
  // address.
  OnScreenButton* old = screen.find("Throttle");
  screen.setThrottleButton("BigGo");
  ASSERT_NE(screen.find("BigGo"), nullptr);
  EXPECT_EQ(&screen.buttonFor(ControlRole::Throttle), screen.find("BigGo"));
  old->setPressed(true);
  screen.advance(0.5f);
  EXPECT_EQ(screen.read(ControlLayout::Buttons).throttle, 0.0f);  // the old button does nothing
  EXPECT_FALSE(screen.live(*old, ControlLayout::Buttons));
  // Held by pointer this time, and the ramp starts from zero again: 0.1 s gives 0.4.
  screen.find("BigGo")->pointerDown();
  screen.advance(0.1f);
  EXPECT_NEAR(screen.read(ControlLayout::Buttons).throttle, 0.4f, 1e-5f);
}

// A button counts as pressed while either hold is on, and each hold is cleared only by its own
// release. With a single flag, lifting a finger would end a script's hold, and the other way
// round.
TEST(OnScreenButton, CodeAndPointerHoldsAreSeparate) {
  OnScreenButton b("Brake");
  b.setPressed(true);
  b.pointerDown();
  b.pointerUp();
  EXPECT_TRUE(b.pressed());  // the script still holds it
  b.setPressed(false);
  EXPECT_FALSE(b.pressed());
  b.pointerDown();
  b.setPressed(false);
  EXPECT_TRUE(b.pressed());
}

TEST(SteeringWheel, DragTurnsItAndReleaseSpringsBack) {
  SteeringWheelControl wheel;
  wheel.setCentre({100, 100});
  // Grabbing only sets the reference point; the angle then follows how far the pointer moves round
  // the centre.
  wheel.grab({200, 100});  // 3 o'clock
  wheel.drag({100, 200});  // 6 o'clock on screen (y down): a quarter turn clockwise
  EXPECT_NEAR(wheel.angle(), 90.0f, 1e-3f);
  EXPECT_GT(wheel.steer(), 0.0f);
  // The drags go in quarter turns because a half turn in one drag could be read as either
  // direction. The angle adds up from 90 through 180 to 270 instead of wrapping to -90.
  wheel.drag({0, 100});  // on through 9 o'clock
  wheel.drag({100, 0});  // and 12 o'clock: across the +-180 seam without a jump
  EXPECT_NEAR(wheel.angle(), 270.0f, 1e-3f);
  wheel.drag({200, 100});  // past full lock it stops
  EXPECT_EQ(wheel.steer(), 1.0f);
  wheel.release();
  // The spring turns 135 degrees in 0.25 s, which is 540 a second. The remaining 135 need another
  // 0.25 s, so the full second below also shows that the wheel stops at exactly 0 and does not
  // swing past.
  wheel.advance(0.25f);
  EXPECT_NEAR(wheel.angle(), 270.0f - 135.0f, 1e-3f);
  wheel.advance(1.0f);
  EXPECT_EQ(wheel.angle(), 0.0f);
}

TEST(DriveInputMixer, KeyboardAndGamepadDriveInEveryLayout) {
  DriveInputMixer mixer;
  OnScreenControls screen;
  for (ControlLayout layout : kLayouts) {
    SCOPED_TRACE(static_cast<int>(layout));
    KeyboardDriveKeys keys;
    keys.throttle = true;
    keys.left = true;
    keys.handbrake = true;
    DriveInput in = mixer.mix(screen, keys, {}, layout);
    EXPECT_EQ(in, (DriveInput{1, 0, -1, 1}));
    keys = {};
    keys.brake = true;
    keys.right = true;
    EXPECT_EQ(mixer.mix(screen, keys, {}, layout), (DriveInput{0, 1, 1, 0}));

    GamepadDriveState pad;
    pad.connected = true;
    pad.stickX = 0.1f;  // inside the dead zone
    pad.rightTrigger = 1;
    in = mixer.mix(screen, {}, pad, layout);
    EXPECT_EQ(in.steer, 0.0f);
    EXPECT_EQ(in.throttle, 1.0f);
    pad.stickX = -1;
    EXPECT_EQ(mixer.mix(screen, {}, pad, layout).steer, -1.0f);
    // The stick is still at -1 and the trigger at 1, so an empty result proves that a disconnected
    // pad's old values are ignored.
    pad.connected = false;
    EXPECT_EQ(mixer.mix(screen, {}, pad, layout), DriveInput{});
  }
}

TEST(DriveInputMixer, GamepadIsReadThroughTheBindings) {
  OnScreenControls screen;
  GamepadDriveState pad;
  pad.connected = true;
  pad.stickX = 0.25f;
  pad.rightTrigger = 1;
  pad.buttons = {"pad x"};
  // The same pad state is read under different bindings. Past the dead zone the rest of the travel
  // is stretched to the full range, so steering starts from 0 at its edge: a stick at 0.25 with a
  // zone of 0.15 gives 0.1 / 0.85, about 0.118.
  struct Case {
    const char* what;
    void (*bind)(DriveBindings&);
    DriveInput want;
  } cases[] = {
      {"defaults: trigger drives, stick past the dead zone steers",
       [](DriveBindings&) {},
       {1, 0, (0.25f - 0.15f) / 0.85f, 0}},
      {"a wider dead zone swallows the stick",
       [](DriveBindings& b) { b.padDeadZone = 0.3f; },
       {1, 0, 0, 0}},
      {"inverted stick",
       [](DriveBindings& b) { b.invertStick = true; },
       {1, 0, -(0.25f - 0.15f) / 0.85f, 0}},
      {"sensitivity scales the stick",
       [](DriveBindings& b) { b.steerSensitivity = 2; },
       {1, 0, 2 * (0.25f - 0.15f) / 0.85f, 0}},
      {"throttle on a button, the trigger now brakes",
       [](DriveBindings& b) {
         // Both inputs are held, so throttle and brake are each expected at 1; neither cancels the
         // other.
         b.throttlePad = "pad x";
         b.brakePad = "pad right trigger";
       },
       {1, 1, (0.25f - 0.15f) / 0.85f, 0}},
      {"handbrake on X, throttle unbound",
       [](DriveBindings& b) {
         // The trigger is still fully pulled, but "none" leaves the throttle without a source, so
         // it must read 0.
         b.handbrakePad = "pad x";
         b.throttlePad = "none";
       },
       {0, 0, (0.25f - 0.15f) / 0.85f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new mixer for each case keeps one case's bindings out of the next.
    DriveInputMixer mixer;
    c.bind(mixer.bindings);
    DriveInput in = mixer.mix(screen, {}, pad, ControlLayout::Buttons);
    EXPECT_FLOAT_EQ(in.throttle, c.want.throttle);
    EXPECT_FLOAT_EQ(in.brake, c.want.brake);
    EXPECT_NEAR(in.steer, c.want.steer, 1e-5f);
    EXPECT_FLOAT_EQ(in.handbrake, c.want.handbrake);
  }
}

TEST(DriveInputMixer, CombinesSourcesAndUsesThePackageLayout) {
  DriveInputMixer mixer;
  OnScreenControls screen;
  screen.buttonFor(ControlRole::SteerLeft).setPressed(true);
  // The steer furthest from centre wins with its sign kept. A sum of -1 and 0.4 would give -0.6
  // instead.
  DriveInput pilot{0.3f, 0, 0.4f, 0};
  ControlLayout before = controlLayout();
  controlLayout() = ControlLayout::Buttons;
  // This overload takes no layout and uses the shared setting, so changing that setting alone
  // changes the result below.
  DriveInput in = mixer.mix(screen, {}, {}, &pilot);
  EXPECT_EQ(in.steer, -1.0f);  // the held steer button turns further
  EXPECT_EQ(in.throttle, 0.3f);
  controlLayout() = ControlLayout::Wheel;
  in = mixer.mix(screen, {}, {}, &pilot);
  EXPECT_EQ(in.steer, 0.4f);  // steer buttons are not live with the wheel
  controlLayout() = before;
}

// A script holding the on-screen brake stops a moving car, whatever the layout.
TEST(DriveInputMixer, BrakeButtonPressedByCodeBrakesTheCar) {
  for (ControlLayout layout : kLayouts) {
    SCOPED_TRACE(static_cast<int>(layout));
    test::CarWorld w;
    w.car->setSpeed(40);
    OnScreenControls screen;
    DriveInputMixer mixer;
    screen.buttonFor(ControlRole::Brake).setPressed(true);
    float before = w.car->speed();
    // Half a second of driving: the buttons are advanced first, then mixed into the car's input,
    // then the world moves.
    for (int i = 0; i < 25; ++i) {
      screen.advance(0.02f);
      w.car->setInput(mixer.mix(screen, {}, {}, layout));
      w.world.step(0.02f);
    }
    EXPECT_GT(w.car->brakeInput(), 0.9f);
    EXPECT_LT(w.car->speed(), before - 10.0f);  // coasting alone loses under 1 km/h here
    // Holding the brake at speed must slow the car and not switch it into reverse.
    EXPECT_GE(w.car->driveDirection(), 1);
  }
}

TEST(KeyboardRamp, ThrottleAndSteeringComeInGraduallyBrakeAtOnce) {
  KeyboardRamp ramp;
  KeyboardDriveKeys k;
  k.throttle = true;
  k.right = true;
  DriveInput in = ramp.advance(k, 0.1f);
  EXPECT_NEAR(in.throttle, 0.4f, 1e-5f);
  // Steering needs 0.3 s to reach full and throttle 0.25 s, so after four steps of 0.1 s both sit
  // at their cap of 1.
  EXPECT_NEAR(in.steer, 1 / 3.0f, 1e-5f);
  for (int i = 0; i < 3; ++i) in = ramp.advance(k, 0.1f);
  EXPECT_EQ(in.throttle, 1.0f);
  EXPECT_EQ(in.steer, 1.0f);
  // Over to the other side: back through the centre at the return rate, then out again.
  k = {};
  k.left = true;
  in = ramp.advance(k, 0.1f);
  // The return rate is 5 a second, so one step takes steer from 1 to 0.5. The throttle has no such
  // fall and drops to 0 as soon as its key is up.
  EXPECT_NEAR(in.steer, 0.5f, 1e-5f);
  EXPECT_EQ(in.throttle, 0.0f);
  // The first step brings 0.5 back to the centre, and the second goes out to the left at the
  // slower rise rate, reaching -1/3.
  for (int i = 0; i < 2; ++i) in = ramp.advance(k, 0.1f);
  EXPECT_NEAR(in.steer, -1 / 3.0f, 1e-4f);
  k = {};
  k.brake = true;
  k.handbrake = true;
  in = ramp.advance(k, 0.02f);
  EXPECT_EQ(in.brake, 1.0f);
  EXPECT_EQ(in.handbrake, 1.0f);
}

TEST(KeyboardRamp, SensitivityAndReturnSpeedScaleTheSteeringRates) {
  KeyboardRamp ramp;
  ramp.steerRiseScale = 2;
  ramp.steerReturnScale = 0.5f;
  KeyboardDriveKeys k;
  k.right = true;
  // The doubled rise gives 2/3 in 0.1 s instead of 1/3. The halved return then takes off 0.25
  // instead of 0.5.
  EXPECT_NEAR(ramp.advance(k, 0.1f).steer, 2 / 3.0f, 1e-5f);
  k = {};
  EXPECT_NEAR(ramp.advance(k, 0.1f).steer, 2 / 3.0f - 0.25f, 1e-5f);
}

}  // namespace
}  // namespace ks
