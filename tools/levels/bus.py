#!/usr/bin/env python3
"""The bus level (assets/scenes/BusLevel.json and the bus prefab): a free drive from the depot
round a town block with four marked stops to pull into, and the check that the bus fits its
route. tools/levels/make.py writes and checks it with the other levels.

Metres, Y up, +Z north, +X east; traffic keeps right, so the bus goes round the block
anticlockwise in the outer lane and the stops sit at the outer kerb. The HUD, drive controls
and panels are the mode-1 scene's pieces (assets/levels/mode1/make_scene.py) pointed at the
bus controller.
"""
import importlib.util
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "assets", "scenes", "BusLevel.json")
PREFAB = os.path.join(ROOT, "assets", "prefabs", "bus.json")
GP = "/GameController"


def _load(path, name):
    found = importlib.util.spec_from_file_location(name, os.path.join(ROOT, path))
    mod = importlib.util.module_from_spec(found)
    found.loader.exec_module(mod)
    return mod


ui = _load("assets/levels/mode1/make_scene.py", "mode1_scene")

# The bus, as its description gives it (assets/vehicles/bus.json).
with open(os.path.join(ROOT, "assets", "vehicles", "bus.json")) as f:
    BUS = json.load(f)
BUS_W, BUS_L = BUS["size"][0], BUS["size"][2]
WHEELBASE = BUS["wheels"]["base"]

# The block: road 12 m wide between the outer kerb and the inner block.
OUT_X, OUT_Z = 76.0, 51.0   # outer kerb
IN_X, IN_Z = 64.0, 39.0     # inner block's kerb
LANE_X, LANE_Z = 73.0, 48.0  # centre of the outer lane
TURN = 12.0                 # radius the route turns on (rear axle), metres
STOP_W, STOP_L = 3.4, 14.0  # painted stop box: across, along
STOP_CX = OUT_X - STOP_W / 2  # its centre line on the east and west sides
STOP_CZ = OUT_Z - STOP_W / 2  # and on the north and south sides
DEPOT = (-61.0, -70.0)      # where the bus starts, facing north
GATE = (-72.0, -42.0)       # x range of the depot gate in the south kerb

ASPHALT = [0.5, 0.51, 0.54, 1]
KERB = [0.78, 0.78, 0.76, 1]
YELLOW = [1, 0.8, 0.15, 1]


def r(v):
    return round(v, 3)


def box(name, pos, size, color, texture="none", solid=True, tag=None, uv=None, emissive=False):
    comps = [{"type": "MeshRenderer", "mesh": "box", "color": color, "texture": texture,
              "static": True}]
    if uv:
        comps[0]["textureScale"] = uv
    if emissive:
        comps[0]["emissive"] = True
    if solid:
        comps.append({"type": "Collider", "shape": "box", "size": [1, 1, 1]})
    o = {"name": name, "position": [r(p) for p in pos], "scale": [r(s) for s in size],
         "components": comps}
    if tag:
        o["tag"] = tag
    return o


def plane(name, pos, size, color, texture, uv, material=None):
    m = {"type": "MeshRenderer", "mesh": "plane", "color": color, "texture": texture,
         "textureScale": uv, "static": True}
    if material:
        m["material"] = material
    return {"name": name, "position": [r(p) for p in pos], "scale": [r(size[0]), 1, r(size[1])],
            "components": [m]}


# ---- the route -------------------------------------------------------------------------------

# Stops: (name, centre x, centre z, heading in degrees: 0 north, 90 east).
STOPS = [
    ("Stop1", -8.0, -STOP_CZ, 90),   # south side, eastbound
    ("Stop2", STOP_CX, 2.0, 0),      # east side, northbound
    ("Stop3", 10.0, STOP_CZ, 270),   # north side, westbound
    ("Stop4", -STOP_CX, -4.0, 180),  # west side, southbound
]


def heading(deg):
    a = math.radians(deg)
    return math.sin(a), math.cos(a)


def arc(cx, cz, a0, a1, n=6):
    """Points on a circle of radius TURN round (cx, cz) from angle a0 to a1 (degrees, 0 = +X)."""
    pts = []
    for i in range(1, n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        pts.append((cx + TURN * math.cos(a), cz + TURN * math.sin(a)))
    return pts


def route_points():
    """(x, z, speed km/h, halt s) along the drive: out of the depot, round the block past the
    four stops, back along the south side."""
    pts = [(DEPOT[0], -62.0, 12, 0)]
    # Right out of the gate onto the south side, eastbound in the outer lane.
    for x, z in arc(DEPOT[0] + TURN, -LANE_Z - TURN, 180, 90):
        pts.append((x, z, 12, 0))

    def stop_leg(x, z, deg):
        # Into the stop box, halt at its centre, then back out to the lane.
        fx, fz = heading(deg)
        return [(x - fx * 16, z - fz * 16, 25, 0), (x - fx * 4, z - fz * 4, 14, 0), (x, z, 8, 1.5)]

    def centre_of(stop):
        _, x, z, deg = stop
        # The bus's centre in the box: along its middle, BUS_W / 2 + a little off the kerb.
        return x, z, deg

    s1 = centre_of(STOPS[0])
    pts += [(s1[0] - 30, -LANE_Z, 30, 0)] + stop_leg(*s1)
    pts += [(LANE_X - TURN - 8, -LANE_Z, 30, 0), (LANE_X - TURN, -LANE_Z, 20, 0)]
    pts += [(x, z, 16, 0) for x, z in arc(LANE_X - TURN, -LANE_Z + TURN, -90, 0)]
    s2 = centre_of(STOPS[1])
    pts += stop_leg(*s2)
    pts += [(LANE_X, LANE_Z - TURN - 8, 30, 0), (LANE_X, LANE_Z - TURN, 20, 0)]
    pts += [(x, z, 16, 0) for x, z in arc(LANE_X - TURN, LANE_Z - TURN, 0, 90)]
    s3 = centre_of(STOPS[2])
    pts += stop_leg(*s3)
    pts += [(-LANE_X + TURN + 8, LANE_Z, 30, 0), (-LANE_X + TURN, LANE_Z, 20, 0)]
    pts += [(x, z, 16, 0) for x, z in arc(-LANE_X + TURN, LANE_Z - TURN, 90, 180)]
    s4 = centre_of(STOPS[3])
    pts += stop_leg(*s4)
    pts += [(-LANE_X, -LANE_Z + TURN + 8, 30, 0), (-LANE_X, -LANE_Z + TURN, 20, 0)]
    pts += [(x, z, 16, 0) for x, z in arc(-LANE_X + TURN, -LANE_Z + TURN, 180, 270)]
    pts += [(-LANE_X + TURN + 12, -LANE_Z, 25, 0), (-30.0, -LANE_Z, 12, 0)]
    return pts


def waypoints():
    out = []
    for x, z, v, halt in route_points():
        w = {"position": [r(x), 0, r(z)], "speed": v}
        if halt:
            w["halt"] = halt
            w["radius"] = 0.6
        out.append(w)
    out[-1]["radius"] = 3.0
    return out


# ---- the town --------------------------------------------------------------------------------

def kerbs():
    """Kerbs round the outer edge (with the depot gate) and the inner block."""
    out = []
    h, t = 0.18, 0.3

    def run(name, x0, z0, x1, z1):
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        sx, sz = max(abs(x1 - x0), t), max(abs(z1 - z0), t)
        out.append(box(name, (cx, h / 2, cz), (sx, h, sz), KERB, tag="Kerb"))

    run("OuterSouthW", -OUT_X, -OUT_Z - t / 2, GATE[0], -OUT_Z - t / 2)
    run("OuterSouthE", GATE[1], -OUT_Z - t / 2, OUT_X, -OUT_Z - t / 2)
    run("OuterNorth", -OUT_X, OUT_Z + t / 2, OUT_X, OUT_Z + t / 2)
    run("OuterEast", OUT_X + t / 2, -OUT_Z, OUT_X + t / 2, OUT_Z)
    run("OuterWest", -OUT_X - t / 2, -OUT_Z, -OUT_X - t / 2, OUT_Z)
    out.append(box("Block", (0, h / 2, 0), (2 * IN_X, h, 2 * IN_Z), [0.42, 0.62, 0.34, 1], "grass",
                   tag="Kerb", uv=[30, 20]))
    return out


def buildings():
    out = []
    colours = [[0.82, 0.74, 0.62, 1], [0.62, 0.7, 0.8, 1], [0.85, 0.6, 0.48, 1],
               [0.7, 0.72, 0.7, 1], [0.9, 0.85, 0.7, 1]]
    i = 0
    # Inside the block: a ring of houses set back from the kerb, a park in the middle.
    for side in (-1, 1):
        for x in range(-52, 53, 16):
            hgt = 6 + (i * 7) % 9
            out.append(box(f"In{i}", (x, hgt / 2, side * 28), (11, hgt, 12), colours[i % 5],
                           "windows", uv=[3, max(2, hgt // 3)]))
            i += 1
    for side in (-1, 1):
        for z in (-12, 4):
            hgt = 8 + (i * 5) % 7
            out.append(box(f"In{i}", (side * 54, hgt / 2, z), (12, hgt, 11), colours[i % 5],
                           "windows", uv=[3, max(2, hgt // 3)]))
            i += 1
    # Outside the loop: taller blocks behind the outer pavement.
    for x in range(-64, 65, 18):
        for z, depth in ((OUT_Z + 12, 14), (-OUT_Z - 12, 14)):
            if z < 0 and x < -30:
                continue  # the depot
            hgt = 12 + (i * 11) % 14
            out.append(box(f"Out{i}", (x, hgt / 2, z), (14, hgt, depth), colours[i % 5],
                           "windows", uv=[4, max(3, hgt // 3)]))
            i += 1
    for z in range(-36, 37, 18):
        for x in (OUT_X + 12, -OUT_X - 12):
            hgt = 10 + (i * 7) % 12
            out.append(box(f"Out{i}", (x, hgt / 2, z), (14, hgt, 14), colours[i % 5],
                           "windows", uv=[4, max(3, hgt // 3)]))
            i += 1
    return out


def depot():
    """The yard the bus starts in: a shed roof over the bay, fenced on three sides."""
    x0, x1, z0, z1 = -80.0, -40.0, -92.0, -OUT_Z
    cx = (x0 + x1) / 2
    fence = [0.36, 0.4, 0.46, 1]
    out = [plane("Yard", (cx, 0.011, (z0 + z1) / 2), (x1 - x0, z1 - z0), [0.6, 0.6, 0.62, 1],
                 "concrete", [10, 10]),
           box("FenceW", (x0, 1, (z0 + z1) / 2), (0.3, 2, z1 - z0), fence),
           box("FenceE", (x1, 1, (z0 + z1) / 2), (0.3, 2, z1 - z0), fence),
           box("FenceS", (cx, 1, z0), (x1 - x0, 2, 0.3), fence),
           box("Shed", (DEPOT[0], 5.5, -80), (8, 0.4, 18), [0.3, 0.33, 0.38, 1]),
           box("ShedPostL", (DEPOT[0] - 3.8, 2.7, -72), (0.3, 5.4, 0.3), fence),
           box("ShedPostR", (DEPOT[0] + 3.8, 2.7, -72), (0.3, 5.4, 0.3), fence),
           plane("BayLines", (DEPOT[0], 0.02, -70), (3.6, 13), [1, 1, 1, 1], "lines", [1, 1])]
    # Arrows on the yard floor that run towards the gate, and the depot's turning sign.
    arrows = plane("ExitArrows", (DEPOT[0], 0.021, -58.5), (2.2, 8), [1, 0.85, 0.2, 1], "arrow", [1, 3])
    arrows["components"][0]["static"] = False
    arrows["components"].append({"type": "MovingTextures", "speed": 0.6})
    out.append(arrows)
    out.append(box("SignPole", (-44, 3, -56), (0.2, 6, 0.2), fence))
    sign = box("Sign", (-44, 6.4, -56), (2.4, 1.2, 0.2), [0.2, 0.45, 0.95, 1], "target",
               solid=False, emissive=True)
    sign["components"][0]["static"] = False
    sign["components"].append({"type": "Wheels"})
    out.append(sign)
    return out


def stop_boxes():
    """The stops the bus's run serves: painted boxes, under /Stops."""
    out = []
    for name, x, z, deg in STOPS:
        out.append({
            "name": name, "position": [r(x), 0, r(z)], "rotation": [0, deg, 0],
            "components": [{"type": "BusStop", "size": [STOP_W, STOP_L], "marking": "./Box",
                            "chime": f"/Sounds/{name}"}],
            "children": [
                {"name": "Box", "position": [0, 0.02, 0], "scale": [STOP_W, 1, STOP_L],
                 "components": [{"type": "MeshRenderer", "mesh": "plane", "texture": "lines",
                                 "color": YELLOW}]},
                {"name": "Word", "position": [0, 0.025, 0], "scale": [STOP_W - 0.6, 1, 3],
                 "components": [{"type": "MeshRenderer", "mesh": "plane", "texture": "dashes",
                                 "color": YELLOW}]}]})
    return out


def street_furniture():
    """Beside each stop, on the pavement (the bus's right): a shelter and a lit sign."""
    out = []
    for name, x, z, deg in STOPS:
        fx, fz = heading(deg)
        rx, rz = fz, -fx
        shelter = (x + rx * (STOP_W / 2 + 2.2), z + rz * (STOP_W / 2 + 2.2))
        sx, sz = (1.6, 4.0) if deg in (0, 180) else (4.0, 1.6)
        out.append(box(name + "Shelter", (shelter[0], 2.6, shelter[1]), (sx, 0.2, sz),
                       [0.2, 0.45, 0.85, 1]))
        out.append(box(name + "Back", (shelter[0] + rx * 0.7, 1.3, shelter[1] + rz * 0.7),
                       (sx if deg in (90, 270) else 0.1, 2.4, sz if deg in (0, 180) else 0.1),
                       [0.7, 0.85, 0.95, 0.6], solid=False))
        pole = (x + rx * (STOP_W / 2 + 0.6) + fx * 6, z + rz * (STOP_W / 2 + 0.6) + fz * 6)
        out.append(box(name + "Pole", (pole[0], 1.5, pole[1]), (0.12, 3, 0.12), KERB))
        out.append(box(name + "Sign", (pole[0], 3.1, pole[1]), (0.7, 0.7, 0.7),
                       [0.2, 0.45, 0.95, 1], "target", solid=False, emissive=True))
    return out


def lamps_and_trees():
    out = []
    for i, x in enumerate(range(-60, 61, 20)):
        out.append({"prefab": "prefabs/parking-lamp", "name": f"LampS{i}",
                    "position": [x, 0, -IN_Z + 1.5]})
        out.append({"prefab": "prefabs/parking-lamp", "name": f"LampN{i}",
                    "position": [x, 0, IN_Z - 1.5]})
    for i, (x, z) in enumerate([(-20, -10), (-6, 8), (10, -6), (24, 10), (-30, 12), (34, -12),
                                (0, 14), (16, 0)]):
        out.append({"prefab": "prefabs/parking-tree", "name": f"Tree{i}", "position": [x, 0, z]})
    return out


def road_marks():
    out = [plane("Road", (0, 0.01, 0), (2 * OUT_X, 2 * OUT_Z), ASPHALT, "asphalt", [38, 26],
                 material="/Materials/Road")]
    # Pavement beyond the outer kerb, where the shelters stand.
    pave = [0.66, 0.65, 0.62, 1]
    out.append(plane("PavementS", (0, 0.012, -OUT_Z - 3), (2 * OUT_X + 12, 6), pave, "concrete", [40, 2]))
    out.append(plane("PavementN", (0, 0.012, OUT_Z + 3), (2 * OUT_X + 12, 6), pave, "concrete", [40, 2]))
    out.append(plane("PavementE", (OUT_X + 3, 0.012, 0), (6, 2 * OUT_Z), pave, "concrete", [2, 28]))
    out.append(plane("PavementW", (-OUT_X - 3, 0.012, 0), (6, 2 * OUT_Z), pave, "concrete", [2, 28]))
    # Centre lines down each side of the block.
    out.append(plane("CentreS", (0, 0.015, -(IN_Z + OUT_Z) / 2), (2 * IN_X, 0.18), [1, 1, 1, 1],
                     "dashes", [30, 1]))
    out.append(plane("CentreN", (0, 0.015, (IN_Z + OUT_Z) / 2), (2 * IN_X, 0.18), [1, 1, 1, 1],
                     "dashes", [30, 1]))
    out.append(plane("CentreE", ((IN_X + OUT_X) / 2, 0.015, 0), (0.18, 2 * IN_Z), [1, 1, 1, 1],
                     "dashes", [1, 20]))
    out.append(plane("CentreW", (-(IN_X + OUT_X) / 2, 0.015, 0), (0.18, 2 * IN_Z), [1, 1, 1, 1],
                     "dashes", [1, 20]))
    return out


# ---- the bus, cameras, HUD and panels --------------------------------------------------------

def bus_prefab():
    """The bus as the level drives it: its model (vehicles/bus, made from its description) with
    the player's tag, the car package's controller as vehicle 5, and the engine sound."""
    return {"prefab": "vehicles/bus", "name": "Bus", "tag": "Player",
            "components": [{"type": "RigidBody"}, {"type": "CarController", "carNumber": 5},
                           {"type": "AudioSource", "clip": "engine", "loop": True,
                            "playOnStart": True, "volume": 0.6}]}


def bus():
    return {
        "prefab": "prefabs/bus", "name": "Bus1", "active": False,
        "position": [DEPOT[0], 0.05, DEPOT[1]],
        "components": [{"type": "BusRun", "stops": [f"/Stops/{s[0]}" for s in STOPS],
                        "stopsLabel": "/Canvas/HUD/StopsBox/Stops",
                        "scrapesLabel": "/Canvas/HUD/StopsBox/Scrapes"}],
        "children": [
            ui.brake_glow("bus"),
            # The driver's eye, just ahead of the windscreen so no panel of the body is in view.
            {"name": "Cockpit", "active": False,
             "position": [-0.6, 2.2, BUS_L / 2 + 0.12], "rotation": [7, 0, 0],
             "components": [{"type": "Camera", "fov": 72, "near": 0.05, "priority": 2}]}]}


def hud():
    h = ui.hud()
    keep = []
    for c in h["children"]:
        if c["name"] in ("CoinBox", "LevelBox", "Hint", "Promo"):
            continue
        keep.append(c)
    h["children"] = keep
    h["children"].insert(0, {"name": "StopsBox", "components": [
        ui.rect((0, 0), (230, 92), (20, 20)), {"type": "Image", "color": ui.DARK, "corner": 16}],
        "children": [
            {"name": "Stops", "components": [ui.rect((0, 0), (210, 40), (16, 8)),
                                              ui.text("STOPS 0/4", 28, ui.GOLD, True, "left")]},
            {"name": "Scrapes", "components": [ui.rect((0, 0), (210, 34), (16, 50)),
                                                ui.text("SCRAPES 0", 22, ui.WHITE, False, "left")]}]})
    h["children"].append({"name": "Hint", "components": [
        ui.rect((0.5, 0), (760, 40), (0, 70), (0.5, 0)),
        ui.text("Pull into each yellow stop and wait until it turns blue", 22, [1, 1, 1, 0.92])]})
    # The run's records, shown once every stop is served.
    h["children"].append(dict({"name": "RecordBox", "components": [
        ui.rect((0, 0), (300, 128), (20, 180)), {"type": "Image", "color": ui.DARK, "corner": 16}],
        "children": ui.records_labels()}, active=False))
    for i, c in enumerate(h["children"][-1]["children"]):
        c["components"][0] = ui.rect((0, 0), (270, 28), (16, 8 + 29 * i))
        c["components"][1]["align"] = "left"
        c["components"][1]["size"] = min(c["components"][1]["size"], 22)
    h["children"].append(ui.button("Rate", "RATE US", "GamePlay0.RateUs", (0, 0), (150, 44),
                                   (20, 124), (0, 0), ui.GREEN, font=18))
    return h


def pause_panel():
    row = [("Resume", "RESUME", "GamePlay0.Resume", ui.GREEN),
           ("Replay", "REPLAY", "GamePlay0.Replay", ui.BLUE),
           ("Home", "HOME", "GamePlay0.Home", ui.GREY)]
    w, gap = 150, 16
    total = len(row) * w + (len(row) - 1) * gap
    buttons = [ui.button(n, cap, call, (0.5, 1), (w, 60), (-total / 2 + w / 2 + i * (w + gap), -28),
                         (0.5, 1), col, font=22) for i, (n, cap, call, col) in enumerate(row)]
    stars = [{"name": f"Star{i + 1}", "components": [
        ui.rect((0.5, 0), (70, 70), ((i - 1) * 80, 86), (0.5, 0)), ui.text("\u2605", 64, ui.GOLD, True)]}
        for i in range(3)]
    return ui.panel("PausePanel", "PAUSED", stars + [
        ui.label("Text", "The passengers can wait a moment.", (0.5, 0.5), (560, 40), (0, 10), size=24)]
        + buttons + [ui.options_button()], size=(640, 380), extra=[{"type": "SoundController"}])


def retarget(obj):
    """Points the mode-1 pieces' bindings at the bus controller."""
    if isinstance(obj, dict):
        for b in obj.get("onPress", []) if obj.get("type") == "Button" else []:
            if b.get("call", "").startswith("GamePlay1."):
                b["call"] = "GamePlay0." + b["call"].split(".", 1)[1]
        for v in obj.values():
            retarget(v)
    elif isinstance(obj, list):
        for v in obj:
            retarget(v)


def scene():
    gp = {"type": "GamePlay0", "Bus1": "/Bus1", "pausePanel": "/Canvas/PausePanel",
          "driveButtons": "/Canvas/DriveButtons", "Controlss": "/Canvas/HUD/Controls",
          "cameras": ["/FollowCam", "/HighCam", "/Bus1/Cockpit"],
          "Skyboxes": ["dusk", "noon", "overcast"], "TimeDisplay": "/Canvas/HUD/Timer",
          "star1": "/Canvas/PausePanel/Card/Star1", "star2": "/Canvas/PausePanel/Card/Star2",
          "star3": "/Canvas/PausePanel/Card/Star3", "Sound": "/Music"}
    canvas = {"name": "Canvas", "components": [{"type": "Canvas", "referenceSize": [1280, 720]}],
              "children": [hud(), ui.drive_controls("/BrakeLights"), pause_panel()]}
    retarget(canvas)
    objects = [
        {"name": "GameController", "components": [gp, dict(
            ui.records("/Canvas/HUD/RecordBox"), resultBox="/Canvas/HUD/RecordBox",
            levelContent=["/Town", "/Stops"])]},
        {"name": "Ground", "tag": "Ground", "position": [0, -0.1, 0],
         "components": [{"type": "Collider", "shape": "box", "size": [400, 0.2, 400]}],
         "children": [plane("Grass", (0, 0.095, 0), (400, 400), [0.45, 0.66, 0.36, 1], "grass",
                            [80, 80])]},
        {"name": "Town", "children": road_marks() + kerbs() + buildings() + depot() + street_furniture()
         + lamps_and_trees()},
        {"name": "Stops", "children": stop_boxes()},
        bus(),
        ui.ghost(["bus"]),
        # Whatever car number the menus hold, the bus is the vehicle whose lights these are.
        ui.brake_lights(["/Bus1"] * 4, ["/Bus1/BrakeGlow/L", "/Bus1/BrakeGlow/R"]),
        {"name": "Materials", "children": [
            {"name": "Road", "components": [{"type": "Material", "texture": "asphalt"}]}]},
        {"name": "RoadPick", "components": [{"type": "ChangeTextures", "road": "/Materials/Road",
                                             "_texure": ["asphalt", "concrete"]}]},
        {"name": "Route", "components": [{"type": "Route", "waypoints": waypoints()}]},
        {"name": "FollowCam", "position": [DEPOT[0], 6, DEPOT[1] - 16], "components": [
            {"type": "Camera", "fov": 62, "priority": 1},
            {"type": "FollowCamera", "target": "/Bus1", "distance": 15, "height": 5.5,
             "lookHeight": 2.0, "turnRate": 3.0}]},
        {"name": "HighCam", "active": False, "position": [DEPOT[0], 20, DEPOT[1] - 20],
         "components": [{"type": "Camera", "fov": 58, "priority": 1},
                        {"type": "FollowCamera", "target": "/Bus1", "distance": 20, "height": 18,
                         "lookHeight": 0.5, "turnRate": 1.6, "followRate": 3.0}]},
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "music1", "loop": True,
                                           "playOnStart": True, "volume": 0.5}]},
        {"name": "Sounds", "children": [
            {"name": s[0], "components": [{"type": "AudioSource", "clip": "checkpoint",
                                            "volume": 0.9}]} for s in STOPS]},
        canvas,
        ui.OPTIONS_SCREEN,
    ]
    return {"sky": "dusk", "fog": {"color": [0.78, 0.7, 0.66, 1], "start": 90, "end": 330},
            "sun": [-0.5, -0.8, 0.3], "objects": objects}


# ---- the check -------------------------------------------------------------------------------

def check():
    """The bus fits its route: every turn is no tighter than it can steer, every point of the
    route keeps the bus's body on the road, and every stop's centre is reachable in the box."""
    problems = []
    max_steer = math.radians(BUS["handling"]["maxSteerDeg"])
    min_radius = WHEELBASE / math.tan(max_steer)
    if TURN < min_radius * 1.3:
        problems.append(f"turn radius {TURN} is under 1.3 x the bus's {min_radius:.1f} m")
    pts = route_points()
    for (x, z, _, _) in pts:
        on_road = (abs(x) <= OUT_X and abs(z) <= OUT_Z and not (abs(x) < IN_X and abs(z) < IN_Z))
        in_yard = -80 < x < -40 and -92 < z <= -OUT_Z + 0.5
        if not (on_road or in_yard):
            problems.append(f"route point ({x:.1f}, {z:.1f}) is off the road")
    for name, x, z, deg in STOPS:
        fx, fz = heading(deg)
        rx, rz = fz, -fx
        kerb_gap = STOP_W / 2 - BUS_W / 2
        if kerb_gap < 0.3:
            problems.append(f"{name}: the box leaves the bus {kerb_gap:.2f} m, under 0.3 m")
        if STOP_L - BUS_L < 2.0:
            problems.append(f"{name}: the box is under 2 m longer than the bus")
        # The stop's centre lies in the outer lane, next to the kerb.
        lane_off = abs((x * rx + z * rz)) - (OUT_X if deg in (0, 180) else OUT_Z)
        if abs(lane_off + STOP_W / 2) > 1e-6:
            problems.append(f"{name}: not against the kerb")
    return problems


def outputs():
    """The files this generator writes, as (path, JSON data)."""
    return [(PREFAB, bus_prefab()), (OUT, scene())]


if __name__ == "__main__":
    sys.exit("run tools/levels/make.py: it writes and checks every level, the bus level too")
