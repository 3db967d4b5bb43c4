#!/usr/bin/env python3
"""Writes assets/scenes/Missions.json: the mission level scene that holds the twenty level
groups of this folder, the mission car with its scripts and effects, the follow, finish and
extra cameras, the skies with their ambient sounds, the HUD, the on-screen controls and the
panels.

    python3 assets/levels/missions/make_scene.py

The UI widgets are the mode-1 scene's (assets/levels/mode1/make_scene.py), laid out at
1280 x 720.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mode1"))
from make_scene import (OPTIONS_SCREEN, options_button, BLUE, CARD, DARK, GOLD, GREEN, GREY, ORANGE, WHITE, backdrop,  # noqa: E402
                        button, ghost, label, panel, pedal, records, records_labels, rect, text)

OUT = os.path.join(HERE, "..", "..", "scenes", "Missions.json")
GP = "/GameController"
LEVELS = 20
SKIES = ["noon", "dawn", "dusk", "overcast", "night"]  # the last one is never drawn
AMBIENT = ["music1", "music2", "music3", "music2", "music1"]
CYAN = [0.2, 0.85, 0.95, 1]
MISSION_SPEED_LIMIT = 60  # km/h, for the mission car on every route
YELLOW = [1, 0.82, 0.1, 1]


def gp_button(name, caption, op, anchor, size, offset=(0, 0), pivot=None, color=BLUE, font=26):
    return button(name, caption, "GamePlay." + op, anchor, size, offset, pivot, color, font=font)


def sphere(name, pos, size, color):
    return {"name": name, "position": pos, "scale": [size, size, size],
            "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": color, "emissive": True}]}


def explosion():
    # Fire bursting out of the car: a flash and chunks flying out.
    pieces = [sphere("Flash", [0, 1, 0], 2.6, [1, 0.85, 0.4, 0.9])]
    n = 18
    for k in range(n):
        a = 2 * math.pi * k / n
        e = math.radians(10 + 50 * ((k * 7) % 5) / 4)
        pieces.append(sphere(f"Blast{k}", [round(math.cos(a) * math.cos(e), 3), round(math.sin(e) + 0.3, 3),
                                            round(math.sin(a) * math.cos(e), 3)],
                             0.9 + 0.3 * (k % 3), [1, 0.3 + 0.1 * (k % 5), 0.05, 1]))
    return {"name": "Explosion", "active": False, "position": [0, 0.8, 0],
            "components": [{"type": "EffectMotion", "kind": "burst", "duration": 1.4, "speed": 7, "gravity": 4}],
            "children": pieces}


def smoke():
    # Dark smoke rising from the wreck.
    puffs = []
    for k in range(12):
        a = 2 * math.pi * k / 12
        puffs.append({"name": f"Puff{k}", "position": [round(math.cos(a), 3), 0, round(math.sin(a), 3)],
                      "scale": [1.4, 1.4, 1.4],
                      "components": [{"type": "MeshRenderer", "mesh": "sphere",
                                      "color": [0.16 + 0.03 * (k % 3), 0.15, 0.15, 0.75]}]})
    return {"name": "Smoke", "active": False, "position": [0, 1.2, 0],
            "components": [{"type": "EffectMotion", "kind": "smoke", "loop": True, "duration": 3.0, "speed": 2.2}],
            "children": puffs}


def car():
    return {
        "prefab": "prefabs/car", "name": "PlayerCar", "position": [0, 0, 0],
        # Town streets are driven faster than a car park.
        "set": {"CarController.speedLimitKmh": MISSION_SPEED_LIMIT, "CarController.reverseLimitKmh": 15},
        "components": [
            {"type": "PlayerScript", "BreakBtn": "/Canvas/DriveButtons/Pedals/Brake",
             "myParticals": "./Smoke", "myExplosion": "./Explosion", "FireSound": "/Sounds/Fireworks",
             "Coins": "/Canvas/HUD/CoinBox/Coins", "next": "/Canvas/HUD/Next", "Cam": "./FinishCam",
             "mainCam": "/MainCam", "coinSound": "/Sounds/Coin", "explosionSound": "/Sounds/Explosion",
             "arrow1": "/Canvas/HUD/Arrows/FirstHalf", "arrow2": "/Canvas/HUD/Arrows/SecondHalf",
             "checkpoint": "/Canvas/ContinuePanel"},
            {"type": "CheckpointController", "msg": "/Canvas/CheckpointMsg",
             "checkpointSound": "/Sounds/Checkpoint"}],
        "children": [
            # Behind, low and to one side, looking up the road past the car at the fireworks.
            {"name": "FinishCam", "active": False, "position": [-3.2, 1.5, -8.5], "rotation": [-10, 14, 0],
             "components": [{"type": "Camera", "fov": 66, "priority": 10}]},
            {"name": "HoodCam", "active": False, "position": [0, 1.45, 0.6], "rotation": [4, 0, 0],
             "components": [{"type": "Camera", "fov": 70, "priority": 1}]},
            {"name": "SideCam", "active": False, "position": [6.5, 2.2, 2.5], "rotation": [10, -112, 0],
             "components": [{"type": "Camera", "fov": 60, "priority": 1}]},
            explosion(),
            smoke(),
        ]}


def hud():
    return {"name": "HUD", "components": [rect(stretch=True)], "children": [
        {"name": "CoinBox", "components": [rect((0, 0), (190, 56), (20, 20)),
                                            {"type": "Image", "color": DARK, "corner": 16}],
         "children": [
             {"name": "Icon", "components": [rect((0, 0.5), (36, 36), (12, 0), (0, 0.5)),
                                              {"type": "Image", "color": GOLD, "corner": 18}]},
             {"name": "Coins", "components": [rect((0, 0.5), (120, 44), (60, 0), (0, 0.5)),
                                               text("0", 30, GOLD, True, "left")]}]},
        {"name": "LevelBox", "components": [rect((0, 0), (190, 46), (20, 84)),
                                             {"type": "Image", "color": DARK, "corner": 14}],
         "children": [
             label("Caption", "LEVEL", (0, 0.5), (90, 40), (14, 0), (0, 0.5), size=22, align="left"),
             {"name": "Number", "components": [rect((0, 0.5), (70, 40), (100, 0), (0, 0.5)),
                                                text("", 28, WHITE, True, "left")]}]},
        {"name": "Next", "components": [rect((0.5, 0), (600, 70), (0, 150), (0.5, 0)),
                                         text("", 56, CYAN, True)]},
        {"name": "Arrows", "components": [rect((0.5, 0), (340, 40), (0, 80), (0.5, 0))], "children": [
            {"name": "FirstHalf", "components": [rect(stretch=True), {"type": "Image", "color": DARK, "corner": 14}],
             "children": [label("Text", "\u25b2  FOLLOW THE YELLOW ARROWS", (0.5, 0.5), (330, 36), size=17,
                                bold=True, color=YELLOW)]},
            {"name": "SecondHalf", "active": False,
             "components": [rect(stretch=True), {"type": "Image", "color": DARK, "corner": 14}],
             "children": [label("Text", "\u25b2  HALF WAY: FOLLOW THE CYAN", (0.5, 0.5), (330, 36), size=17,
                                bold=True, color=CYAN)]}]},
        gp_button("Pause", "II", "Pause", (1, 0), (72, 72), (-20, 20), (1, 0), DARK, font=30),
        button("CameraChange", "CAM", "CameraChange.CamChangeMethod", (1, 0), (72, 60), (-20, 108), (1, 0),
               DARK, font=20),
        {"name": "CameraHold", "components": [
            rect((1, 0), (72, 60), (-20, 180), (1, 0)), {"type": "Image", "color": DARK, "corner": 14},
            {"type": "Button", "onDown": [{"target": GP, "call": "GamePlay.CamInputDown"}],
             "onUp": [{"target": GP, "call": "GamePlay.CamInputUp"}]}],
         "children": [{"name": "Label", "components": [rect(stretch=True), text("FAR", 20, bold=True)]}]},
        gp_button("SteerBtn", "WHEEL", "ChangeControl", (1, 0), (72, 60), (-20, 252), (1, 0), DARK, font=18),
        gp_button("TouchBtn", "TOUCH", "ChangeControl", (1, 0), (72, 60), (-20, 252), (1, 0), DARK, font=18),
        {"name": "Promo", "components": [rect(stretch=True)], "children": [
            gp_button("Bike", "BIKE GAME", "Bike", (0, 0), (150, 44), (20, 150), (0, 0), ORANGE, font=18),
            gp_button("Bus", "BUS GAME", "Bus", (0, 0), (150, 44), (20, 202), (0, 0), ORANGE, font=18)]},
    ]}


def drive_controls():
    return {"name": "DriveButtons", "components": [
        rect(stretch=True),
        {"type": "DriveControls",
         "throttleButton": "./Pedals/Gas", "brakeButton": "./Pedals/Brake",
         "handbrakeButton": "./Pedals/Handbrake",
         "leftButton": "./ButtonsGroup/Left", "rightButton": "./ButtonsGroup/Right",
         "wheelObject": "./WheelGroup/Wheel", "buttonsGroup": "./ButtonsGroup",
         "tiltGroup": "./TiltGroup", "wheelGroup": "./WheelGroup"}],
        "children": [
            {"name": "Pedals", "components": [rect(stretch=True)], "children": [
                # nos1 and nos2, the gas of the touch and of the wheel layout, share a place
                pedal("Gas", "GAS", (1, 1), (120, 170), (-30, -30), [0.2, 0.7, 0.35, 0.85]),
                pedal("WheelGas", "GAS", (1, 1), (120, 170), (-30, -30), [0.2, 0.62, 0.7, 0.85]),
                pedal("Brake", "BRAKE", (1, 1), (120, 120), (-168, -30), [0.85, 0.3, 0.2, 0.85]),
                pedal("Handbrake", "P", (1, 1), (80, 80), (-306, -30), [0.3, 0.34, 0.42, 0.85])]},
            {"name": "ButtonsGroup", "components": [rect(stretch=True)], "children": [
                pedal("Left", "<", (0, 1), (120, 120), (30, -30), [0.2, 0.25, 0.35, 0.85]),
                pedal("Right", ">", (0, 1), (120, 120), (168, -30), [0.2, 0.25, 0.35, 0.85])]},
            {"name": "WheelGroup", "components": [rect(stretch=True)], "children": [
                {"name": "Wheel", "components": [rect((0, 1), (230, 230), (30, -24), (0, 1)),
                                                  {"type": "Image", "texture": "ring",
                                                   "color": [0.9, 0.92, 0.95, 0.9]}],
                 "children": [label("Mark", "|", (0.5, 0), (30, 40), (0, 4), (0.5, 0), size=34, bold=True)]}]},
            {"name": "TiltGroup", "components": [rect(stretch=True)], "children": [
                label("Tilt", "TILT TO STEER", (0, 1), (260, 40), (30, -40), (0, 1), size=22)]},
        ]}


def end_row(entries, y=-28):
    out = []
    w, gap = 150, 16
    total = len(entries) * w + (len(entries) - 1) * gap
    x0 = -total / 2 + w / 2
    for i, (n, cap, op, col) in enumerate(entries):
        out.append(gp_button(n, cap, op, (0.5, 1), (w, 60), (x0 + i * (w + gap), y), (0.5, 1), col, font=22))
    return out


def panels():
    out = []
    out.append(panel("PausePanel", "PAUSED", [
        label("Text", "The clock waits for you.", (0.5, 0.5), (560, 40), (0, -40), size=24)]
        + end_row([("Resume", "RESUME", "Resume", GREEN), ("Restart", "RESTART", "Restart", BLUE),
                   ("Menu", "MENU", "Menu", GREY)]) + [options_button()], size=(640, 340)))
    out.append(panel("LevelFailPanel", "MISSION FAILED", [
        label("Text", "Crashed, burnt or out of time. Try again!", (0.5, 0.5), (580, 40), (0, -40), size=24)]
        + end_row([("Restart", "RESTART", "Restart", BLUE), ("Menu", "MENU", "Menu", GREY),
                   ("Modes", "MODES", "Modes", GREY)]), size=(660, 340), title_color=[1, 0.55, 0.3, 1]))
    stars = []
    for i in range(3):
        stars.append({"name": f"Star{i + 1}", "active": False, "components": [
            rect((0.5, 0), (110, 110), ((i - 1) * 120, 92), (0.5, 0)), text("\u2605", 104, GOLD, True)]})
    coin_box = {"name": "CoinBox", "active": False, "components": [
        rect((0.5, 0.5), (280, 56), (0, 52)), {"type": "Image", "color": [0.2, 0.24, 0.34, 1], "corner": 14}],
        "children": [
            {"name": "Icon", "components": [rect((0, 0.5), (36, 36), (16, 0), (0, 0.5)),
                                             {"type": "Image", "color": GOLD, "corner": 18}]},
            {"name": "Balance", "components": [rect((0.5, 0.5), (180, 44), (20, 0)), text("0", 32, GOLD, True)]}]}
    complete = panel("LevelCompletePanel", "MISSION COMPLETE", stars + [coin_box] + records_labels(265, 180) + end_row(
        [("Next", "NEXT", "Next", GREEN), ("Restart", "RESTART", "Restart", BLUE), ("Menu", "MENU", "Menu", GREY)]),
        size=(720, 480), title_color=[0.5, 1, 0.6, 1],
        extra=[{"type": "CompleteStars", "star1": "./Card/Star1", "star2": "./Card/Star2",
                "star3": "./Card/Star3", "Coins": "./Card/CoinBox"}])
    out.append(complete)
    out.append(panel("ContinuePanel", "CONTINUE?", [
        label("Text", "Start again at the last gate you passed", (0.5, 0.5), (560, 36), (0, -50), size=24),
        label("Price", "for 20 coins", (0.5, 0.5), (560, 40), (0, -12), size=30, bold=True, color=GOLD),
        button("Accept", "CONTINUE  20", "CheckPointsG4.Spent_Coins", (0.5, 1), (240, 64), (-130, -30), (0.5, 1),
               GREEN, target="/Canvas/ContinuePanel", font=24),
        button("Decline", "NO THANKS", "CheckPointsG4.Ok", (0.5, 1), (200, 64), (120, -30), (0.5, 1),
               GREY, target="/Canvas/ContinuePanel", font=22)],
        size=(620, 340),
        extra=[{"type": "CheckPointsG4", "UnSufficent_Coins": "/Canvas/NotEnoughCoins",
                "CheckPoint_Coins_Info_Panel": ".", "_GamePlay": GP}]))
    out.append(panel("NotEnoughCoins", "NOT ENOUGH COINS", [
        label("Text", "A continue costs 20 coins.", (0.5, 0.5), (540, 40), (0, -30), size=24),
        button("Ok", "OK", "CheckPointsG4.Ok", (0.5, 1), (180, 64), (0, -30), (0.5, 1), BLUE,
               target="/Canvas/ContinuePanel")], size=(560, 300), title_color=[1, 0.6, 0.3, 1]))
    out.append({"name": "LowBalance", "active": False, "components": [
        rect((0.5, 0), (620, 60), (0, 230), (0.5, 0)), {"type": "Image", "color": [0.55, 0.12, 0.08, 0.9],
                                                       "corner": 16}],
        "children": [label("Text", "Not enough coins for a continue", (0.5, 0.5), (600, 50), size=28, bold=True)]})
    out.append({"name": "CheckpointMsg", "active": False, "components": [
        rect((0.5, 0), (520, 70), (0, 230), (0.5, 0)), {"type": "Image", "color": [0.1, 0.12, 0.16, 0.85],
                                                       "corner": 18},
        {"type": "Animator", "animation": "pulse", "speed": 3, "amount": 0.06}],
        "children": [label("Text", "CHECKPOINT!", (0.5, 0.5), (500, 60), size=42, bold=True, color=YELLOW)]})
    out.append({"name": "Loading", "active": False, "components": [rect(stretch=True)], "children": [
        {"name": "Shade", "components": [rect(stretch=True), {"type": "Image", "color": [0.04, 0.05, 0.08, 1]},
                                         {"type": "Button"}]},
        label("Text", "LOADING...", (0.5, 0.5), (500, 60), size=44, bold=True),
        {"name": "Spinner", "components": [rect((0.5, 0.5), (64, 64), (0, 80)),
                                           {"type": "Image", "texture": "ring", "color": BLUE},
                                           {"type": "Animator", "animation": "spin", "speed": 1.5}]}]})
    out.append({"name": "Tutorial", "components": [rect(stretch=True)], "children": [
        {"name": "Card", "components": [rect((0.5, 0.5), (780, 300), (0, -30)),
                                        {"type": "Image", "color": [0.06, 0.08, 0.12, 0.88], "corner": 24},
                                        {"type": "Animator", "animation": "fade", "speed": 2}],
         "children": [
             label("Title", "MISSION", (0.5, 0), (700, 56), (0, 22), (0.5, 0), size=38, bold=True, color=GOLD),
             label("Line1", "Follow the road through the yellow gates to the finish.", (0.5, 0.5), (740, 36),
                   (0, -30), size=24),
             label("Line2", "Crates, barrels, blocks, rails and parked cars end the run; so does fire.",
                   (0.5, 0.5), (740, 36), (0, 10), size=22),
             label("Line3", "Beat the clock. After a gate a crash can be continued for 20 coins.", (0.5, 0.5),
                   (740, 36), (0, 50), size=22),
             label("Keys", "Arrow keys or WASD drive, space is the handbrake", (0.5, 1), (700, 30), (0, -20),
                   (0.5, 1), size=18, color=[0.8, 0.85, 0.95, 1])]}]})
    return out


def scene():
    gp = {"type": "GamePlay",
          "pausePanel": "/Canvas/PausePanel", "levelFailPanel": "/Canvas/LevelFailPanel",
          "levelCompletePanel": "/Canvas/LevelCompletePanel", "loading": "/Canvas/Loading",
          "SteerBtn": "/Canvas/HUD/SteerBtn", "TouchBtn": "/Canvas/HUD/TouchBtn",
          "myMsg": "/Canvas/LowBalance", "lvlText": "/Canvas/HUD/LevelBox/Number",
          "nos1": "/Canvas/DriveButtons/Pedals/Gas", "nos2": "/Canvas/DriveButtons/Pedals/WheelGas",
          "obj": "/Canvas/DriveButtons", "tutorial": "/Canvas/Tutorial",
          "sky": SKIES, "sound": [f"/Ambient/Sky{i + 1}" for i in range(len(SKIES))]}
    objects = [
        {"name": "GameController", "components": [
            gp, {"type": "AudioSource", "clip": "click"},
            {"type": "LevelSeletion", "levels": [f"/Levels/Mission{n:02d}" for n in range(1, LEVELS + 1)]},
            {"type": "CameraChange", "cam1": "/PlayerCar/HoodCam", "cam2": "/TopCam",
             "cam3": "/PlayerCar/SideCam", "mainCam": "/MainCam"},
            records("/Canvas/LevelCompletePanel/Card")]},
        {"name": "Ground", "position": [0, -0.1, 0], "components": [
            {"type": "Collider", "shape": "box", "size": [3000, 0.2, 3000]}],
         "children": [
             {"name": "Grass", "position": [0, 0.095, 0], "scale": [3000, 1, 3000], "components": [
                 {"type": "MeshRenderer", "mesh": "plane", "texture": "grass", "color": [0.45, 0.66, 0.35, 1],
                  "textureScale": [500, 500], "static": True}]}]},
        car(),
        ghost(["car1"]),
        {"name": "MainCam", "position": [0, 2.8, -6.8], "components": [
            {"type": "Camera", "fov": 62, "priority": 1},
            {"type": "FollowCamera", "distance": 6.8, "height": 2.8, "lookHeight": 1.0},
            {"type": "playerscript1", "myCam": ".", "tempDistance": 6.8, "myDistance": 12.0}]},
        {"name": "TopCam", "active": False, "position": [0, 14, -10], "components": [
            {"type": "Camera", "fov": 58, "priority": 1},
            {"type": "FollowCamera", "distance": 10, "height": 14, "lookHeight": 0.2, "turnRate": 2.5}]},
        {"name": "Ambient", "children": [
            {"name": f"Sky{i + 1}", "active": False, "components": [
                {"type": "AudioSource", "clip": AMBIENT[i], "loop": True, "playOnStart": True, "volume": 0.45}]}
            for i in range(len(SKIES))]},
        {"name": "Sounds", "children": [
            {"name": "Coin", "components": [{"type": "AudioSource", "clip": "coin", "volume": 0.9}]},
            {"name": "Explosion", "components": [{"type": "AudioSource", "clip": "explosion", "volume": 1.0}]},
            {"name": "Checkpoint", "components": [{"type": "AudioSource", "clip": "checkpoint", "volume": 0.9}]},
            {"name": "Fireworks", "components": [{"type": "AudioSource", "clip": "fireworks", "volume": 0.9}]}]},
        {"name": "Levels", "children": [
            {"prefab": f"levels/missions/level{n:02d}", "name": f"Mission{n:02d}", "active": False}
            for n in range(1, LEVELS + 1)]},
        {"name": "Canvas", "components": [{"type": "Canvas", "referenceSize": [1280, 720]}],
         "children": [hud(), drive_controls()] + panels()},
        OPTIONS_SCREEN,
    ]
    return {"sky": "noon", "fog": {"color": [0.78, 0.84, 0.92, 1], "start": 90, "end": 420},
            "sun": [-0.45, -1.0, 0.35], "objects": objects}


def main():
    with open(OUT, "w") as f:
        json.dump(scene(), f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote", os.path.normpath(OUT))


if __name__ == "__main__":
    main()
