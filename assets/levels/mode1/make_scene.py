#!/usr/bin/env python3
"""Writes assets/scenes/ParkingMode1.json: the mode-1 level scene that holds the ten level
groups of this folder, the four cars, the cameras, music, HUD and panels.

    python3 assets/levels/mode1/make_scene.py

The UI is laid out at 1280 x 720; anchors and pivots run from (0, 0) top left to (1, 1).
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "scenes", "ParkingMode1.json")

GP = "/GameController"  # the level controller's object

DARK = [0.06, 0.08, 0.12, 0.82]
CARD = [0.1, 0.13, 0.2, 1]
BLUE = [0.16, 0.52, 0.95, 1]
GREEN = [0.18, 0.7, 0.42, 1]
ORANGE = [0.95, 0.5, 0.1, 1]
GREY = [0.32, 0.36, 0.44, 1]
GOLD = [1, 0.8, 0.15, 1]
WHITE = [1, 1, 1, 1]
DARK_SOLID = [0.06, 0.08, 0.12, 1]


def rect(anchor=(0.5, 0.5), size=(100, 40), offset=(0, 0), pivot=None, stretch=False, inset=0):
    r = {"type": "UiRect", "anchor": list(anchor), "pivot": list(pivot or anchor),
         "offset": list(offset), "size": list(size)}
    if stretch:
        r["stretch"] = True
        r["inset"] = inset
    return r


def text(s, size=26, color=WHITE, bold=False, align="center"):
    t = {"type": "Text", "text": s, "size": size, "color": color, "align": align}
    if bold:
        t["bold"] = True
    return t


def label(name, s, anchor=(0.5, 0.5), box=(200, 40), offset=(0, 0), pivot=None, **kw):
    return {"name": name, "components": [rect(anchor, box, offset, pivot), text(s, **kw)]}


def button(name, caption, call, anchor, size, offset=(0, 0), pivot=None, color=BLUE,
           target=GP, arg=None, font=26):
    binding = {"target": target, "call": call}
    if arg is not None:
        binding["arg"] = arg
    return {"name": name,
            "components": [rect(anchor, size, offset, pivot),
                           {"type": "Image", "color": color, "corner": 14},
                           {"type": "Button", "onPress": [binding]}],
            "children": [{"name": "Label", "components": [rect(stretch=True),
                                                          text(caption, font, bold=True)]}]}


def backdrop(alpha=0.6):
    # A full-screen button without bindings: it dims the game and catches presses.
    return {"name": "Backdrop",
            "components": [rect(stretch=True), {"type": "Image", "color": [0, 0, 0, alpha]},
                           {"type": "Button"}]}


def panel(name, title, children, size=(620, 440), title_color=WHITE, extra=None, active=False):
    card = {"name": "Card",
            "components": [rect((0.5, 0.5), size), {"type": "Image", "color": CARD, "corner": 24}],
            "children": [label("Title", title, (0.5, 0), (size[0] - 40, 60), (0, 24), (0.5, 0),
                               size=40, bold=True, color=title_color)] + children}
    p = {"name": name, "active": active, "components": [rect(stretch=True)] + (extra or []),
         "children": [backdrop(), card]}
    return p


def options_button():
    """The pause card's way to the options screen (the scene's /Options object), top right."""
    return button("Options", "OPTIONS", "OptionsScreen.Open", (1, 0), (150, 48), (-20, 22), (1, 0), GREY,
                  target="/Options", font=20)


# Every level scene holds the options screen, opened from its pause panel.
OPTIONS_SCREEN = {"name": "Options", "prefab": "ui/options"}


def end_buttons(with_next=False, resume=False):
    out = []
    row = []
    if resume:
        row.append(("Resume", "RESUME", "GamePlay1.Resume", GREEN))
    if with_next:
        row.append(("Next", "NEXT", "GamePlay1.Next", GREEN))
    row += [("Replay", "REPLAY", "GamePlay1.Replay", BLUE), ("Home", "HOME", "GamePlay1.Home", GREY),
            ("Levels", "LEVELS", "GamePlay1.GoToLevel", GREY)]
    w = 130
    gap = 14
    total = len(row) * w + (len(row) - 1) * gap
    x0 = -total / 2 + w / 2
    for i, (n, cap, call, col) in enumerate(row):
        out.append(button(n, cap, call, (0.5, 1), (w, 60), (x0 + i * (w + gap), -28), (0.5, 1), col, font=22))
    return out


# The ad manager's top banners (320 x 50 on its 960 x 540 screen) cover the top 67 units of
# this canvas at both corners, 427 units in from the side; everything the player reads sits
# below that band or between the two banners.
BANNER_BAND = 67
TOP = BANNER_BAND + 16


def icon_camera():
    # A camera: body, lens and viewfinder.
    return [{"name": "Icon", "components": [rect((0.5, 0), (34, 22), (0, 14), (0.5, 0))], "children": [
        {"name": "Body", "components": [rect(stretch=True), {"type": "Image", "color": WHITE, "corner": 5}]},
        {"name": "Bump", "components": [rect((0.5, 0), (14, 6), (-4, -5), (0.5, 0)),
                                        {"type": "Image", "color": WHITE, "corner": 2}]},
        {"name": "Lens", "components": [rect((0.5, 0.5), (16, 16)),
                                        {"type": "Image", "color": DARK_SOLID, "corner": 8}]}]}]


def icon_wheel():
    # A steering wheel: rim, crossbar and hub.
    return [{"name": "Icon", "components": [rect((0.5, 0), (30, 30), (0, 10), (0.5, 0))], "children": [
        {"name": "Rim", "components": [rect(stretch=True), {"type": "Image", "texture": "ring", "color": WHITE}]},
        {"name": "Bar", "components": [rect((0.5, 0.5), (26, 4)), {"type": "Image", "color": WHITE}]},
        {"name": "Hub", "components": [rect((0.5, 0.5), (10, 10)), {"type": "Image", "color": WHITE, "corner": 5}]}]}]


def icon_sun():
    return [{"name": "Icon", "components": [rect((0.5, 0), (34, 34), (0, 8), (0.5, 0)),
                                            text("\u2600", 30, GOLD, True)]}]


def tool_button(name, caption, call, y, icon):
    # An icon over a short label that says what the button does.
    return {"name": name,
            "components": [rect((1, 0), (104, 76), (-20, y), (1, 0)),
                           {"type": "Image", "color": DARK, "corner": 14},
                           {"type": "Button", "onPress": [{"target": GP, "call": call}]}],
            "children": icon + [{"name": "Label", "components": [rect((0.5, 1), (100, 24), (0, -6), (0.5, 1)),
                                                                  text(caption, 18, WHITE, True)]}]}


def dashboard():
    """Speed and gear at the bottom centre, between the drive controls."""
    return {"name": "Dashboard",
            "components": [rect((0.5, 1), (200, 62), (0, -24), (0.5, 1)),
                           {"type": "Image", "color": DARK, "corner": 16},
                           {"type": "DriveReadout", "speedText": "./Speed", "gearText": "./Gear/Letter"}],
            "children": [
                {"name": "Gear", "components": [rect((0, 0.5), (48, 48), (8, 0), (0, 0.5)),
                                                {"type": "Image", "color": [0.2, 0.24, 0.34, 1], "corner": 10}],
                 "children": [{"name": "Letter", "components": [rect(stretch=True), text("P", 32, GOLD, True)]}]},
                {"name": "Speed", "components": [rect((0, 0.5), (76, 50), (62, 0), (0, 0.5)),
                                                 text("0", 36, WHITE, True, "right")]},
                label("Unit", "km/h", (1, 0.5), (54, 30), (-8, 2), (1, 0.5), size=18,
                      color=[0.8, 0.85, 0.95, 1])]}


def hud():
    return {"name": "HUD", "components": [rect(stretch=True)], "children": [
        {"name": "CoinBox", "components": [rect((0, 0), (190, 56), (20, TOP)),
                                            {"type": "Image", "color": DARK, "corner": 16}],
         "children": [
             {"name": "Icon", "components": [rect((0, 0.5), (36, 36), (12, 0), (0, 0.5)),
                                              {"type": "Image", "color": GOLD, "corner": 18}]},
             {"name": "Coins", "components": [rect((0, 0.5), (120, 44), (60, 0), (0, 0.5)),
                                               text("0", 30, GOLD, True, "left")]}]},
        {"name": "LevelBox", "components": [rect((0, 0), (190, 46), (20, TOP + 64)),
                                             {"type": "Image", "color": DARK, "corner": 14}],
         "children": [
             label("Caption", "LEVEL", (0, 0.5), (90, 40), (14, 0), (0, 0.5), size=22, align="left"),
             {"name": "Number", "components": [rect((0, 0.5), (70, 40), (100, 0), (0, 0.5)),
                                                text("", 28, WHITE, True, "left")]}]},
        {"name": "Timer", "components": [rect((0.5, 0), (200, 50), (0, 10), (0.5, 0)),
                                          text("", 34, WHITE, True)]},
        dashboard(),
        {"name": "Hint", "components": [rect((0.5, 0), (640, 40), (0, TOP + 4), (0.5, 0)),
                                         text("Pass the yellow checkpoints, then park in the blue bay",
                                              22, [1, 1, 1, 0.92])]},
        {"name": "CheckpointCue", "active": False,
         "components": [rect((0.5, 0), (360, 56), (0, TOP + 60), (0.5, 0)),
                        {"type": "Image", "color": [0.95, 0.78, 0.1, 0.92], "corner": 16},
                        {"type": "Animator", "animation": "slide", "speed": 4, "slideFrom": [0, -30]}],
         "children": [{"name": "Text", "components": [rect(stretch=True),
                                                      text("CHECKPOINT", 28, [0.1, 0.1, 0.12, 1], True)]}]},
        button("Pause", "II", "GamePlay1.Pause", (1, 0), (72, 72), (-20, TOP), (1, 0), DARK, font=30),
        {"name": "Controls", "components": [rect(stretch=True)], "children": [
            tool_button("Camera", "VIEW", "GamePlay1.Camera", TOP + 84, icon_camera()),
            tool_button("Control", "STEERING", "GamePlay1.ControlChange", TOP + 168, icon_wheel()),
            tool_button("Sky", "SKY", "GamePlay1.ChangeSkybox", TOP + 252, icon_sun())]},
        {"name": "Promo", "components": [rect(stretch=True)], "children": [
            button("Bike", "BIKE GAME", "GamePlay1.Bike", (0, 0), (150, 44), (20, TOP + 126), (0, 0), ORANGE, font=18),
            button("Bus", "BUS GAME", "GamePlay1.Bus", (0, 0), (150, 44), (20, TOP + 178), (0, 0), ORANGE, font=18),
            button("Rate", "RATE US", "GamePlay1.RateUs", (0, 0), (150, 44), (20, TOP + 230), (0, 0), GREEN, font=18)]},
    ]}


def pedal(name, caption, anchor, size, offset, color, font=24, ink=WHITE):
    # A light rim around a strong face, so the pedals stand out on dark asphalt.
    return {"name": name,
            "components": [rect(anchor, size, offset, anchor), {"type": "Image", "color": [1, 1, 1, 0.9], "corner": 20},
                           {"type": "Button"}],
            "children": [{"name": "Face", "components": [rect(stretch=True, inset=4),
                                                         {"type": "Image", "color": color, "corner": 17}]},
                         {"name": "Label", "components": [rect(stretch=True), text(caption, font, ink, bold=True)]}]}


def brake_glow(vehicle):
    """A vehicle's brake-light glow: red lens flares just behind its brake lamps (as its
    description places them, assets/vehicles/VEHICLE.json), lit by BLights."""
    with open(os.path.join(HERE, "..", "..", "vehicles", vehicle + ".json")) as f:
        x, y, z = json.load(f)["lights"]["brake"]["at"]
    return {"name": "BrakeGlow", "position": [0, y, round(z - 0.05, 3)], "children": [
        {"name": side, "active": False, "position": [round(sign * x, 3), 0, 0],
         "components": [{"type": "LensFlare", "brightness": 0, "color": [1, 0.12, 0.06, 1]}]}
        for side, sign in (("L", -1), ("R", 1))]}


def brake_lights(cars, glows):
    """The BLights object: entry carNumber of `drive` is the chosen car (entry 0 is never used)
    and `B_Light` every car's glow flares; a hidden car's flares stay hidden with it."""
    return {"name": "BrakeLights", "components": [
        {"type": "BLights", "drive": [cars[0]] + cars, "B_Light": glows}]}


def drive_controls(brake_lights_path=None):
    """The on-screen drive set; with `brake_lights_path` the brake pedal's press and release run
    that object's BLights.BrakePress / BrakeRelease."""
    out = _drive_controls()
    if brake_lights_path:
        brake = next(c for c in out["children"][0]["children"] if c["name"] == "Brake")
        button = next(c for c in brake["components"] if c["type"] == "Button")
        button["onDown"] = [{"target": brake_lights_path, "call": "BLights.BrakePress"}]
        button["onUp"] = [{"target": brake_lights_path, "call": "BLights.BrakeRelease"}]
    return out


def _drive_controls():
    return {"name": "DriveButtons", "components": [
        rect(stretch=True),
        {"type": "DriveControls",
         "throttleButton": "./Pedals/Throttle", "brakeButton": "./Pedals/Brake",
         "handbrakeButton": "./Pedals/Handbrake",
         "leftButton": "./ButtonsGroup/Left", "rightButton": "./ButtonsGroup/Right",
         "wheelObject": "./WheelGroup/Wheel", "buttonsGroup": "./ButtonsGroup",
         "tiltGroup": "./TiltGroup", "wheelGroup": "./WheelGroup"}],
        "children": [
            {"name": "Pedals", "components": [rect(stretch=True)], "children": [
                pedal("Throttle", "GAS", (1, 1), (120, 170), (-30, -30), [0.12, 0.68, 0.3, 1]),
                pedal("Brake", "BRAKE", (1, 1), (120, 120), (-168, -30), [0.88, 0.22, 0.16, 1]),
                pedal("Handbrake", "P", (1, 1), (80, 80), (-306, -30), [0.98, 0.72, 0.1, 1], 30,
                      [0.1, 0.1, 0.12, 1])]},
            {"name": "ButtonsGroup", "components": [rect(stretch=True)], "children": [
                pedal("Left", "\u25c0", (0, 1), (120, 120), (30, -30), [0.16, 0.52, 0.95, 1], 48),
                pedal("Right", "\u25b6", (0, 1), (120, 120), (168, -30), [0.16, 0.52, 0.95, 1], 48)]},
            {"name": "WheelGroup", "components": [rect(stretch=True)], "children": [
                # Every part is centred on the wheel, so it all turns about the wheel's centre.
                {"name": "Wheel", "components": [rect((0, 1), (230, 230), (30, -24), (0, 1)),
                                                  {"type": "Image", "texture": "ring",
                                                   "color": [0.95, 0.96, 0.98, 0.95]}],
                 "children": [
                     {"name": "Spoke", "components": [rect((0.5, 0.5), (190, 18)),
                                                      {"type": "Image", "color": [0.95, 0.96, 0.98, 0.9], "corner": 9}]},
                     {"name": "Mark", "components": [rect((0.5, 0.5), (150, 150)),
                                                     {"type": "Image", "texture": "arrow", "color": WHITE}]}]}]},
            {"name": "TiltGroup", "components": [rect(stretch=True)], "children": [
                label("Tilt", "TILT TO STEER", (0, 1), (260, 40), (30, -40), (0, 1), size=22)]},
        ]}


def ad_wait():
    return {"name": "AdLoading", "active": False, "components": [rect(stretch=True)], "children": [
        backdrop(0.45),
        label("Text", "PLEASE WAIT...", (0.5, 0.5), (500, 60), size=36, bold=True),
        {"name": "Spinner", "components": [rect((0.5, 0.5), (56, 56), (0, 70)),
                                           {"type": "Image", "texture": "ring", "color": WHITE},
                                           {"type": "Animator", "animation": "spin", "speed": 1.5}]}]}


def tutorial():
    return {"name": "Tutorial", "components": [rect(stretch=True)], "children": [
        {"name": "Card", "components": [rect((0.5, 0.5), (760, 300), (0, -30)),
                                        {"type": "Image", "color": [0.06, 0.08, 0.12, 0.88], "corner": 24},
                                        {"type": "Animator", "animation": "fade", "speed": 2}],
         "children": [
             label("Title", "HOW TO PLAY", (0.5, 0), (700, 56), (0, 22), (0.5, 0), size=38, bold=True, color=GOLD),
             label("Line1", "Drive through the yellow checkpoints.", (0.5, 0.5), (700, 36), (0, -30), size=24),
             label("Line2", "Do not touch cones, barriers, walls or parked cars.", (0.5, 0.5), (700, 36), (0, 10), size=24),
             label("Line3", "Stop inside the blue bay to finish.", (0.5, 0.5), (700, 36), (0, 50), size=24),
             label("Keys", "Arrow keys or WASD drive, space is the handbrake, P or Esc pauses", (0.5, 1), (700, 30), (0, -20), (0.5, 1),
                   size=18, color=[0.8, 0.85, 0.95, 1])]}]}


def records_labels(x=280, width=200):
    """The run's time, the level's best, the accuracy and "NEW BEST", beside the stars."""
    box = (width, 34)
    return [label("Time", "", (0.5, 0), box, (-x, 104), (0.5, 0), size=24, bold=True),
            label("Best", "", (0.5, 0), box, (-x, 146), (0.5, 0), size=22, color=[0.8, 0.85, 0.95, 1]),
            label("Accuracy", "", (0.5, 0), box, (x, 104), (0.5, 0), size=22, bold=True),
            dict(label("NewBest", "NEW BEST", (0.5, 0), box, (x, 146), (0.5, 0), size=24, bold=True,
                       color=GOLD), active=False)]


def records(card):
    """The level's records and the ghost of its best run, on the controller."""
    return {"type": "BestRun", "ghost": "/Ghost", "timeText": card + "/Time", "bestText": card + "/Best",
            "accuracyText": card + "/Accuracy", "newBest": card + "/NewBest"}


def ghost(models):
    """The ghost of the best run: a see-through copy of each car, shown by BestRun."""
    return {"name": "Ghost", "tag": "Ghost", "active": False, "children": [
        {"prefab": f"vehicles/{m}", "name": m.capitalize(), "active": False} for m in models]}


def panels():
    # Drawn in this order, each over the ones before it. Every card is opaque, so the card in
    # front is the one read: the ad-wait overlay lies under every card, and the not-enough-coins
    # message, which stays up while the failure sequence runs, covers the failure panel whole.
    out = [tutorial(), ad_wait()]
    out.append(panel("PausePanel", "PAUSED", [
        label("Text", "Take a breath. The car waits for you.", (0.5, 0.5), (560, 40), (0, -40), size=24)]
        + end_buttons(resume=True) + [options_button()], size=(700, 360),
        extra=[{"type": "SoundController"}]))  # the game is silent while paused
    out.append(panel("FailPanel", "LEVEL FAILED", [
        label("Text", "You touched something. Try again!", (0.5, 0.5), (560, 40), (0, -40), size=24)]
        + end_buttons(), size=(640, 360), title_color=[1, 0.55, 0.3, 1]))
    stars = []
    for i in range(3):
        stars.append({"name": f"Star{i + 1}", "components": [
            rect((0.5, 0), (110, 110), ((i - 1) * 120, 92), (0.5, 0)),
            text("\u2605", 104, GOLD, True)]})
    out.append(panel("CompletePanel", "LEVEL COMPLETE", stars + [
        label("EarnedCaption", "COINS EARNED", (0.5, 0.5), (300, 36), (-80, 24), size=22),
        {"name": "Earned", "components": [rect((0.5, 0.5), (140, 44), (90, 24)),
                                          text("0", 34, GOLD, True)]},
        {"name": "Reward", "components": [rect((0.5, 0.5), (260, 46), (0, 80)),
                                          {"type": "Image", "color": [0.2, 0.24, 0.34, 1], "corner": 14}],
         "children": [label("Plus", "+", (0, 0.5), (40, 40), (14, 0), (0, 0.5), size=30, bold=True, color=GOLD),
                      {"name": "Score", "components": [rect((0.5, 0.5), (160, 40)),
                                                       text("0", 30, GOLD, True)]}]},
    ] + records_labels() + end_buttons(with_next=True), size=(760, 520), title_color=[0.5, 1, 0.6, 1]))
    offer = panel("CoinInfoPanel", "CONTINUE?", [
        label("Text", "Continue from your last checkpoint", (0.5, 0.5), (560, 36), (0, -50), size=24),
        label("Price", "for 50 coins", (0.5, 0.5), (560, 40), (0, -12), size=30, bold=True, color=GOLD),
        button("Accept", "CONTINUE  50", "CheckPointsG1.Spent_Coins", (0.5, 1), (240, 64), (-130, -30), (0.5, 1),
               GREEN, target="/Canvas/CoinInfoPanel", font=24),
        button("Decline", "NO THANKS", "CheckPointsG1.Ok", (0.5, 1), (200, 64), (120, -30), (0.5, 1),
               GREY, target="/Canvas/CoinInfoPanel", font=22)],
        size=(620, 340),
        extra=[{"type": "CheckPointsG1", "UnSufficent_Coins": "/Canvas/NotEnoughCoins",
                "CheckPoint_Coins_Info_Panel": ".", "_GamePlay1": GP}])
    out.append(offer)
    out.append(panel("NotEnoughCoins", "NOT ENOUGH COINS", [
        label("Text", "A continue costs 50 coins.", (0.5, 0.5), (620, 40), (0, -40), size=26),
        label("More", "Coins come from the level: pick them up on the way to the bay.", (0.5, 0.5),
              (640, 36), (0, 4), size=20, color=[0.8, 0.85, 0.95, 1]),
        button("Ok", "OK", "CheckPointsG1.Ok", (0.5, 1), (200, 64), (0, -36), (0.5, 1), BLUE,
               target="/Canvas/CoinInfoPanel")], size=(700, 400), title_color=[1, 0.6, 0.3, 1]))
    out.append({"name": "Loading", "active": False, "components": [rect(stretch=True)], "children": [
        {"name": "Shade", "components": [rect(stretch=True), {"type": "Image", "color": [0.04, 0.05, 0.08, 1]},
                                         {"type": "Button"}]},
        label("Text", "LOADING...", (0.5, 0.5), (500, 60), size=44, bold=True),
        {"name": "Spinner", "components": [rect((0.5, 0.5), (64, 64), (0, 80)),
                                           {"type": "Image", "texture": "ring", "color": BLUE},
                                           {"type": "Animator", "animation": "spin", "speed": 1.5}]}]})
    return out


CAR_PREFABS = ["prefabs/car", "prefabs/car2", "prefabs/car3", "prefabs/car4"]
CAR_MODELS = ["car1", "car2", "car3", "car4"]
PARKING_LIMIT = (25, 10)  # km/h forward, in reverse


def cars():
    out = []
    for i, prefab in enumerate(CAR_PREFABS):
        out.append({
            "prefab": prefab, "name": f"Car{i + 1}", "active": False, "position": [0, 0, 0],
            # A car park's pace: the bay is judged with the car stopped, not crossed at speed.
            "set": {"CarController.speedLimitKmh": PARKING_LIMIT[0],
                    "CarController.reverseLimitKmh": PARKING_LIMIT[1]},
            "components": [{"type": "Parkingg", "Planee": "/Canvas/HUD/Hint", "driveCam": "/DriveCam",
                            "cam": "./BayCam", "CoinSound": "/Sounds/Coin",
                            "CoinsTxt": "/Canvas/HUD/CoinBox/Coins"},
                           {"type": "CourseCues", "checkpointSound": "/Sounds/Checkpoint",
                            "checkpointCue": "/Canvas/HUD/CheckpointCue",
                            "checkpointText": "/Canvas/HUD/CheckpointCue/Text",
                            "failText": "/Canvas/FailPanel/Card/Text"}],
            "children": [brake_glow(f"car{i + 1}"), {"name": "BayCam", "active": False, "position": [4.2, 3.1, -5.8],
                          "rotation": [17, -36, 0],
                          "components": [{"type": "Camera", "fov": 55, "priority": 10},
                                         {"type": "BayCamera"}]}]})
    return out


def edge_walls(half=130.0, centre_z=20.0, height=1.2, thick=1.0):
    """A low wall round the grass: a car driven off every route stops at it instead of driving
    off the world's edge and falling for ever."""
    sides = [("North", 0, centre_z + half, 2 * half + thick, thick),
             ("South", 0, centre_z - half, 2 * half + thick, thick),
             ("East", half, centre_z, thick, 2 * half + thick),
             ("West", -half, centre_z, thick, 2 * half + thick)]
    return {"name": "EdgeWalls", "children": [
        {"name": name, "position": [x, 0, z], "components": [
            {"type": "Collider", "shape": "box", "size": [sx, height, sz], "center": [0, height / 2, 0]}],
         "children": [
             {"name": "Mesh", "position": [0, height / 2, 0], "scale": [sx, height, sz], "components": [
                 {"type": "MeshRenderer", "mesh": "box", "texture": "concrete", "color": [0.78, 0.78, 0.76, 1],
                  "static": True}]}]}
        for name, x, z, sx, sz in sides]}


def scene():
    gp = {
        "type": "GamePlay1",
        "failPanel": "/Canvas/FailPanel", "pausePanel": "/Canvas/PausePanel",
        "completePanel": "/Canvas/CompletePanel", "driveButtons": "/Canvas/DriveButtons",
        "Coin_Info_Panel": "/Canvas/CoinInfoPanel", "Controlss": "/Canvas/HUD/Controls",
        "Planee": "/Canvas/HUD/Hint", "Loadingg": "/Canvas/Loading", "adLoading": "/Canvas/AdLoading",
        "cameras": ["/DriveCam", "/HighCam", "/TopCam", "/RearCam"],
        "Skyboxes": ["noon", "dusk", "dawn"],
        "TimeDisplay": "/Canvas/HUD/Timer",
        "star1": "/Canvas/CompletePanel/Card/Star1", "star2": "/Canvas/CompletePanel/Card/Star2",
        "star3": "/Canvas/CompletePanel/Card/Star3",
        "coins": "/Canvas/CompletePanel/Card/Earned", "lvlNo": "/Canvas/HUD/LevelBox/Number",
        "Sound": ["/Music/Track1", "/Music/Track2"],
        "tutorial": "/Canvas/Tutorial",
        "Player": ["/Cars/Car1", "/Cars/Car2", "/Cars/Car3", "/Cars/Car4"],
        "followCamera": "/DriveCam",
        "completeScore": "/Canvas/CompletePanel/Card/Reward/Score",
    }
    for n in range(1, 11):
        gp[f"lv{n}"] = f"/Levels/lv{n}"
    objects = [
        {"name": "GameController", "components": [
            gp, {"type": "PauseKeys", "pauseButton": "/Canvas/HUD/Pause", "playing": "/Canvas/DriveButtons"},
            records("/Canvas/CompletePanel/Card")]},
        {"name": "Ground", "position": [0, -0.1, 20], "components": [
            {"type": "Collider", "shape": "box", "size": [260, 0.2, 260]}],
         "children": [
             {"name": "Asphalt", "position": [0, 0.1, 0], "scale": [120, 1, 130], "components": [
                 {"type": "MeshRenderer", "mesh": "plane", "texture": "asphalt", "color": [0.52, 0.53, 0.56, 1],
                  "textureScale": [30, 32], "static": True}]},
             {"name": "Grass", "position": [0, 0.095, 0], "scale": [260, 1, 260], "components": [
                 {"type": "MeshRenderer", "mesh": "plane", "texture": "grass", "color": [0.45, 0.68, 0.35, 1],
                  "textureScale": [50, 50], "static": True}]}]},
        edge_walls(),
        {"name": "Cars", "children": cars()},
        ghost(CAR_MODELS),
        brake_lights([f"/Cars/Car{n}" for n in range(1, 5)],
                     [f"/Cars/Car{n}/BrakeGlow/{side}" for n in range(1, 5) for side in "LR"]),
        {"name": "DriveCam", "position": [0, 2.6, -6.5], "components": [
            {"type": "Camera", "fov": 62, "priority": 1},
            {"type": "FollowCamera", "distance": 6.8, "height": 2.8, "lookHeight": 1.0}]},
        # The camera button's views for parking: a high chase that lets the car turn a good
        # way before it swings after it, straight down with north up, and a chase that looks
        # back over the car while it reverses.
        {"name": "HighCam", "active": False, "position": [0, 9, -9], "components": [
            {"type": "Camera", "fov": 58, "priority": 1},
            {"type": "FollowCamera", "distance": 9.5, "height": 8.5, "lookHeight": 0.2, "turnRate": 1.2,
             "deadBand": 25}]},
        {"name": "TopCam", "active": False, "position": [0, 20, 0], "components": [
            {"type": "Camera", "fov": 50, "priority": 1},
            {"type": "FollowCamera", "height": 19, "followRate": 4, "topDown": True}]},
        {"name": "RearCam", "active": False, "position": [0, 2.6, -6.5], "components": [
            {"type": "Camera", "fov": 62, "priority": 1},
            {"type": "FollowCamera", "distance": 6.2, "height": 3.0, "lookHeight": 0.6, "turnRate": 3.0,
             "lookBackWhenReversing": True}]},
        {"name": "Music", "children": [
            {"name": "Track1", "active": False, "components": [
                {"type": "AudioSource", "clip": "music2", "loop": True, "playOnStart": True, "volume": 0.55}]},
            {"name": "Track2", "active": False, "components": [
                {"type": "AudioSource", "clip": "music3", "loop": True, "playOnStart": True, "volume": 0.55}]}]},
        {"name": "Sounds", "children": [
            {"name": "Coin", "components": [{"type": "AudioSource", "clip": "coin", "volume": 0.9}]},
            {"name": "Checkpoint", "components": [{"type": "AudioSource", "clip": "checkpoint", "volume": 0.9}]}]},
        {"name": "Levels", "children": [
            {"prefab": f"levels/mode1/level{n:02d}", "name": f"lv{n}", "active": False} for n in range(1, 11)]},
        {"name": "Canvas", "components": [{"type": "Canvas", "referenceSize": [1280, 720]}],
         "children": [hud(), drive_controls("/BrakeLights")] + panels()},
        OPTIONS_SCREEN,
    ]
    return {"sky": "noon", "fog": {"color": [0.78, 0.84, 0.92, 1], "start": 70, "end": 260},
            "sun": [-0.45, -1.0, 0.35], "objects": objects}


def main():
    with open(OUT, "w") as f:
        json.dump(scene(), f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote", os.path.normpath(OUT))


if __name__ == "__main__":
    main()
