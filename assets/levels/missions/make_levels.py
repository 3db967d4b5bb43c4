#!/usr/bin/env python3
"""Builds the twenty mission levels (levelNN.json beside this file), the prefabs they use
(assets/prefabs/mission-*.json) and checks every level for fairness.

Each level is a prefab the Missions scene includes as an inactive group. The car starts every
level at the origin facing +Z; the road is laid out from there by a turtle (straights, bends,
ramps up to raised decks and down again). Run it after a change and commit what it writes:

    python3 assets/levels/missions/make_levels.py           # write and check
    python3 assets/levels/missions/make_levels.py --check   # check only (nothing written)

The check walks the mission car (car 1, its size from assets/vehicles/car1.json) along the line
the autopilot drives, with its heading following the line, and fails when it comes closer than the margin to a "fail" body or
a fire zone, or leaves the road; it puts a car at every gate's pose (and a stretch ahead of
it) and fails when that touches anything; it checks the ramps' slopes and that the decks are
railed; and it drives the line at a modest speed (slower in bends) and fails unless the finish
is reached well within the level time.
"""
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PREFABS = os.path.join(HERE, "..", "..", "prefabs")

VEHICLES = os.path.join(HERE, "..", "..", "vehicles")
with open(os.path.join(VEHICLES, "car1.json")) as _f:  # the mission car is car 1
    CAR_W, _, CAR_L = json.load(_f)["size"]
ROUTE_MARGIN = 0.55       # what the walk along the line keeps from every fail body and fire
GATE_MARGIN = 1.0         # what a car at a gate's pose keeps from them
GATE_AHEAD = 10.0         # metres straight on from a gate that must be clear for a respawn
MODEST_KMH = 30.0         # the fair player's speed on straights
MODEST_LAT = 2.0          # and the sideways acceleration the fair player takes bends with
TIME_SHARE = 0.85         # the modest drive may use this share of the level time
MAX_SLOPE = 0.13          # steepest ramp (rise over run)
FINISH_DEPTH = 8.0        # the finish zone along the road

# The level time of levels 1 to 12 comes from the level time table of the game; levels 13 to
# 20 take the time their group's label carries (chosen here).
LEVEL_TIME = {1: 150, 2: 100, 3: 115, 4: 100, 5: 120, 6: 100, 7: 120, 8: 120, 9: 130, 10: 100,
              11: 100, 12: 100, 13: 150, 14: 160, 15: 170, 16: 180, 17: 190, 18: 200, 19: 210,
              20: 230}


def r3(v):
    return round(v, 3)


def heading(yaw):
    a = math.radians(yaw)
    return math.sin(a), math.cos(a)


def right_of(yaw):
    fx, fz = heading(yaw)
    return fz, -fx


# ---- prefabs ------------------------------------------------------------------------------------

def mesh(name, shape, pos, scale, color, texture=None, emissive=False, static=True, rot=None,
         tex_scale=None):
    mr = {"type": "MeshRenderer", "mesh": shape, "color": color}
    if texture:
        mr["texture"] = texture
    if tex_scale:
        mr["textureScale"] = tex_scale
    if emissive:
        mr["emissive"] = True
    if static:
        mr["static"] = True
    o = {"name": name, "position": pos, "scale": scale, "components": [mr]}
    if rot:
        o["rotation"] = rot
    return o


YELLOW = [1, 0.82, 0.1, 1]
CYAN = [0.2, 0.85, 0.95, 1]
ORANGE = [1, 0.5, 0.08, 1]
WHITE = [1, 1, 1, 1]


def prefab_gate():
    # A checkpoint gate: a zone across the road between two posts under a banner, a diamond
    # turning above it, yellow arrows on the ground.
    return {"name": "Gate", "tag": "checkpoint", "components": [
        {"type": "Collider", "shape": "box", "size": [9, 3, 1.6], "center": [0, 1.5, 0], "trigger": True}],
        "children": [
            mesh("PostL", "box", [4.7, 2.2, 0], [0.35, 4.4, 0.35], YELLOW, emissive=True),
            mesh("PostR", "box", [-4.7, 2.2, 0], [0.35, 4.4, 0.35], YELLOW, emissive=True),
            mesh("Banner", "box", [0, 4.2, 0], [9.7, 0.7, 0.25], [0.12, 0.12, 0.14, 1], texture="checker",
                 tex_scale=[6, 1]),
            mesh("Arrow", "plane", [0, 0.02, -2.2], [3, 1, 3], YELLOW, texture="arrow"),
            {"name": "Marker", "position": [0, 5.6, 0],
             "components": [{"type": "RotateCheckpoint", "rotateSpeed": 2.0, "rotateY": True}],
             "children": [mesh("Diamond", "box", [0, 0, 0], [0.7, 0.7, 0.7], YELLOW, emissive=True,
                               static=False, rot=[45, 0, 45])]}]}


def prefab_coin():
    return {"name": "Coin", "tag": "coin", "components": [
        {"type": "Collider", "shape": "sphere", "radius": 0.9, "center": [0, 1, 0], "trigger": True},
        {"type": "Coins_Script"}],
        "children": [
            {"name": "Spin", "position": [0, 1, 0], "components": [{"type": "Wheels"}], "children": [
                mesh("Disc", "cylinder", [0, 0, 0], [0.8, 0.12, 0.8], [1, 0.8, 0.15, 1], emissive=True,
                     static=False, rot=[90, 0, 0])]},
            mesh("Shine", "disc", [0, 0.03, 0], [1.3, 1, 1.3], [1, 0.85, 0.3, 0.6], texture="glow",
                 emissive=True)]}


def flame(i, x, z, h):
    return mesh(f"Flame{i}", "cone", [x, h / 2, z], [0.9, h, 0.9],
                [1, 0.35 + 0.12 * (i % 3), 0.05, 0.92], emissive=True, static=False)


def prefab_fire():
    # A fire zone: a patch of burning oil with flickering flames; the zone covers the patch.
    flames = []
    i = 0
    for x in (-0.9, 0.0, 0.9):
        for z in (-1.3, 0.0, 1.3):
            flames.append(flame(i, x + 0.15 * (i % 2), z, 1.2 + 0.5 * ((i * 7) % 3)))
            i += 1
    return {"name": "Fire", "tag": "fire", "components": [
        {"type": "Collider", "shape": "box", "size": [3, 2, 4], "center": [0, 1, 0], "trigger": True},
        {"type": "AudioSource", "clip": "engine", "loop": True, "playOnStart": True, "volume": 0.15}],
        "children": [
            mesh("Scorch", "plane", [0, 0.015, 0], [3.2, 1, 4.2], [0.08, 0.07, 0.06, 1]),
            mesh("Glow", "disc", [0, 0.03, 0], [3.6, 1, 4.6], [1, 0.45, 0.1, 0.55], texture="glow", emissive=True),
            {"name": "Flames", "components": [{"type": "EffectMotion", "kind": "flames", "loop": True}],
             "children": flames},
            mesh("SignL", "box", [1.9, 0.5, -2.4], [0.1, 1.0, 0.1], ORANGE, texture="stripes")]}


def prefab_crate():
    return {"name": "Crate", "tag": "fail", "components": [
        {"type": "Collider", "shape": "box", "size": [1.4, 1.4, 1.4], "center": [0, 0.7, 0]}],
        "children": [mesh("Mesh", "box", [0, 0.7, 0], [1.4, 1.4, 1.4], [0.62, 0.43, 0.22, 1], texture="brick",
                          tex_scale=[1, 1])]}


def prefab_barrel():
    return {"name": "Barrel", "tag": "fail", "components": [
        {"type": "Collider", "shape": "cylinder", "size": [0.8, 1.0, 0.8], "center": [0, 0.5, 0]}],
        "children": [mesh("Mesh", "cylinder", [0, 0.5, 0], [0.8, 1.0, 0.8], ORANGE, texture="stripes")]}


def prefab_block():
    # A striped road block across part of a lane.
    return {"name": "Block", "tag": "fail", "components": [
        {"type": "Collider", "shape": "box", "size": [3.0, 1.0, 0.6], "center": [0, 0.5, 0]}],
        "children": [mesh("Mesh", "box", [0, 0.5, 0], [3.0, 1.0, 0.6], WHITE, texture="stripes",
                          tex_scale=[3, 1])]}


def prefab_parked():
    return {"name": "ParkedCar", "tag": "fail", "components": [
        {"type": "Collider", "shape": "box", "size": [1.9, 1.5, 4.6], "center": [0, 0.75, 0]}],
        "children": [
            mesh("Body", "box", [0, 0.6, 0], [1.9, 0.8, 4.6], [0.75, 0.12, 0.12, 1]),
            mesh("Cabin", "box", [0, 1.25, -0.2], [1.7, 0.5, 2.4], [0.14, 0.17, 0.22, 1])]}


def prefab_rail():
    # A guard rail along a road edge; its length is set per piece.
    return {"name": "Rail", "tag": "fail", "components": [
        {"type": "Collider", "shape": "box", "size": [0.3, 0.9, 4], "center": [0, 0.45, 0]}],
        "children": [mesh("Mesh", "box", [0, 0.45, 0], [0.3, 0.9, 4], [1, 1, 1, 1], texture="stripes")]}


def prefab_half():
    # The half-way marker: a zone across the road under a cyan arch.
    return {"name": "Half", "tag": "half", "components": [
        {"type": "Collider", "shape": "box", "size": [9, 3, 1.6], "center": [0, 1.5, 0], "trigger": True}],
        "children": [
            mesh("PostL", "cylinder", [4.6, 1.8, 0], [0.3, 3.6, 0.3], CYAN, emissive=True),
            mesh("PostR", "cylinder", [-4.6, 1.8, 0], [0.3, 3.6, 0.3], CYAN, emissive=True),
            mesh("Bar", "box", [0, 3.6, 0], [9.5, 0.35, 0.35], CYAN, emissive=True),
            mesh("Line", "plane", [0, 0.02, 0], [8.5, 1, 0.5], CYAN, texture="checker")]}


def prefab_finish():
    # The finish: a zone across the road under a chequered arch with a turning sign.
    return {"name": "Finish", "tag": "complete", "components": [
        {"type": "Collider", "shape": "box", "size": [10, 3, FINISH_DEPTH], "center": [0, 1.5, 0],
         "trigger": True}],
        "children": [
            mesh("PostL", "box", [5.4, 2.8, -FINISH_DEPTH / 2], [0.5, 5.6, 0.5], [0.95, 0.95, 0.95, 1]),
            mesh("PostR", "box", [-5.4, 2.8, -FINISH_DEPTH / 2], [0.5, 5.6, 0.5], [0.95, 0.95, 0.95, 1]),
            mesh("Banner", "box", [0, 5.4, -FINISH_DEPTH / 2], [11.3, 1.2, 0.3], WHITE, texture="checker",
                 tex_scale=[8, 1]),
            mesh("Line", "plane", [0, 0.02, -FINISH_DEPTH / 2], [10, 1, 1.2], WHITE, texture="checker",
                 tex_scale=[8, 1]),
            mesh("Target", "plane", [0, 0.018, 0], [9.6, 1, FINISH_DEPTH - 0.4], [0.2, 0.75, 0.95, 0.7],
                 texture="target"),
            {"name": "Sign", "position": [0, 7.2, -FINISH_DEPTH / 2],
             "components": [{"type": "RotateCheckpoint", "rotateSpeed": 1.5, "rotateY": True}],
             "children": [mesh("Star", "box", [0, 0, 0], [1.2, 1.2, 0.2], [1, 0.8, 0.15, 1], emissive=True,
                               static=False, rot=[0, 0, 45])]}]}


SPARK_COLOURS = [[1, 0.3, 0.3, 1], [0.3, 1, 0.45, 1], [0.35, 0.6, 1, 1], [1, 0.9, 0.3, 1]]


def shell(i, x, z):
    # One firework: a shell that climbs and bursts into sparks, over and over.
    sparks = []
    n = 16
    for k in range(n):
        a = 2 * math.pi * k / n
        e = math.radians(-30 + 60 * ((k * 5) % 4) / 3)
        sparks.append(mesh(f"Spark{k}", "sphere",
                           [r3(math.cos(a) * math.cos(e)), r3(math.sin(e) + 0.2), r3(math.sin(a) * math.cos(e))],
                           [1.0, 1.0, 1.0], SPARK_COLOURS[(i + k) % 4], emissive=True, static=False))
    return {"name": f"Shell{i + 1}", "active": False, "position": [x, 0, z],
            "components": [{"type": "EffectMotion", "kind": "fireworks", "loop": True, "duration": 2.2,
                            "speed": 7.5, "gravity": 3.0, "rise": 13 + 2 * i, "delay": 0.35 * i}],
            "children": sparks}


def prefab_fireworks():
    return {"name": "Fireworks", "tag": "fireworks",
            "children": [shell(0, -9, 14), shell(1, 9, 16), shell(2, -5, 26), shell(3, 6, 24)]}


def prefab_building():
    return {"name": "Building", "components": [
        {"type": "Collider", "shape": "box", "size": [1, 1, 1], "center": [0, 0.5, 0]}],
        "children": [mesh("Mesh", "box", [0, 0.5, 0], [1, 1, 1], [0.85, 0.82, 0.78, 1], texture="windows")]}


PREFAB_FILES = {
    "mission-gate": prefab_gate, "mission-coin": prefab_coin, "mission-fire": prefab_fire,
    "mission-crate": prefab_crate, "mission-barrel": prefab_barrel, "mission-block": prefab_block,
    "mission-parkedcar": prefab_parked, "mission-rail": prefab_rail, "mission-half": prefab_half,
    "mission-finish": prefab_finish, "mission-fireworks": prefab_fireworks,
    "mission-building": prefab_building,
}


# ---- 2D geometry --------------------------------------------------------------------------------

def to_local(p, cx, cz, yaw):
    fx, fz = heading(yaw)
    rx, rz = fz, -fx
    dx, dz = p[0] - cx, p[1] - cz
    return dx * rx + dz * rz, dx * fx + dz * fz


def point_rect_distance(p, rect):
    cx, cz, yaw, w, l = rect
    a, b = to_local(p, cx, cz, yaw)
    return math.hypot(max(0, abs(a) - w / 2), max(0, abs(b) - l / 2))


def rect_corners(cx, cz, yaw, w, l):
    fx, fz = heading(yaw)
    rx, rz = fz, -fx
    return [(cx + fx * sf * l / 2 + rx * sr * w / 2, cz + fz * sf * l / 2 + rz * sr * w / 2)
            for sf, sr in ((1, 1), (1, -1), (-1, -1), (-1, 1))]


def rect_rect_distance(r1, r2):
    best = 1e9
    # Points along each rectangle's edges against the other (point_rect_distance, with the
    # other's heading worked out once rather than once a point).
    for (ra, rb) in ((r1, r2), (r2, r1)):
        cs = rect_corners(*ra)
        cx, cz, yaw, w, l = rb
        fx, fz = heading(yaw)
        rx, rz = fz, -fx
        for i in range(4):
            p, q = cs[i], cs[(i + 1) % 4]
            for k in range(9):
                t = k / 8
                dx, dz = p[0] + (q[0] - p[0]) * t - cx, p[1] + (q[1] - p[1]) * t - cz
                a, b = dx * rx + dz * rz, dx * fx + dz * fz
                best = min(best, math.hypot(max(0, abs(a) - w / 2), max(0, abs(b) - l / 2)))
    return best


# ---- a mission level ----------------------------------------------------------------------------

class Mission:
    def __init__(self, number, title, width, theme, seed):
        self.number = number
        self.title = title
        self.width = width
        self.theme = theme
        self.rng = random.Random(seed)
        self.pieces = []        # ("S", length, rise) or ("T", degrees, radius)
        self.samples = []       # (s, x, y, z, yaw, curvature) every metre
        self.children = []
        self.fails = []         # (kind, s, rect (cx, cz, yaw, w, l), top height)
        self.fires = []         # rects
        self.gates = []         # (s, x, z, yaw)
        self.coins = []
        self.bumps = []         # (s0, s1, lateral, ease): where the autopilot's line swings out
        self.half = None
        self.ramps = []         # (s0, s1, rise)
        self.decks = []         # (s0, s1, height)
        self.busy = []          # (s0, s1): stretches holding obstacles
        self._names = {}
        self.speed = 40

    def _name(self, base):
        self._names[base] = self._names.get(base, 0) + 1
        return f"{base}{self._names[base]}"

    def add(self, obj):
        self.children.append(obj)
        return obj

    # ---- the road ----------------------------------------------------------------------------

    def straight(self, length, rise=0.0):
        self.pieces.append(("S", float(length), float(rise)))

    def turn(self, degrees, radius):
        self.pieces.append(("T", float(degrees), float(radius)))

    def lay(self):
        x = z = y = 0.0
        yaw = 0.0
        s = 0.0
        out = [(0.0, 0.0, 0.0, 0.0, 0.0, 0.0)]
        self.piece_spans = []
        for p in self.pieces:
            s0 = s
            if p[0] == "S":
                n = max(1, int(round(p[1])))
                ds = p[1] / n
                fx, fz = heading(yaw)
                for _ in range(n):
                    x += fx * ds
                    z += fz * ds
                    y += p[2] / n
                    s += ds
                    out.append((s, x, y, z, yaw, 0.0))
                if p[2] > 0.001 or p[2] < -0.001:
                    self.ramps.append((s0, s, p[2], y - p[2]))
                elif y > 0.01:
                    self.decks.append((s0, s, y))
            else:
                deg, radius = p[1], p[2]
                arc = abs(math.radians(deg)) * radius
                n = max(2, int(round(arc)))
                for _ in range(n):
                    yaw0 = yaw
                    yaw += deg / n
                    mid = math.radians((yaw0 + yaw) / 2)
                    chord = 2 * radius * math.sin(abs(math.radians(deg / n)) / 2)
                    x += math.sin(mid) * chord
                    z += math.cos(mid) * chord
                    s += arc / n
                    out.append((s, x, y, z, yaw, 1.0 / radius))
            self.piece_spans.append((p[0], s0, s))
        self.samples = out
        self.length = s

    def pose_at(self, s):
        smp = self.samples
        s = max(0.0, min(s, smp[-1][0]))
        lo, hi = 0, len(smp) - 1
        while hi - lo > 1:
            mid = (lo + hi) // 2
            if smp[mid][0] <= s:
                lo = mid
            else:
                hi = mid
        a, b = smp[lo], smp[hi]
        t = 0 if b[0] == a[0] else (s - a[0]) / (b[0] - a[0])
        yaw = a[4] + (b[4] - a[4]) * t
        return (a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t, a[3] + (b[3] - a[3]) * t, yaw)

    def point_at(self, s, lateral=0.0):
        x, y, z, yaw = self.pose_at(s)
        rx, rz = right_of(yaw)
        return x + rx * lateral, y, z + rz * lateral, yaw

    def in_turn(self, s, pad=0.0):
        for kind, s0, s1 in self.piece_spans:
            if kind == "T" and s0 - pad <= s <= s1 + pad:
                return True
        return False

    def on_ramp(self, s, pad=0.0):
        return any(s0 - pad <= s <= s1 + pad for (s0, s1, _, _) in self.ramps) or \
            any(s0 - pad <= s <= s1 + pad for (s0, s1, _) in self.decks)

    def free(self, s0, s1):
        """Whether [s0, s1] lies on one straight on the ground, away from other content."""
        if s0 < 25 or s1 > self.length - 30:
            return False
        for k in range(int(s0), int(s1) + 1, 2):
            if self.in_turn(k, 4) or self.on_ramp(k, 6):
                return False
        for (a, b) in self.busy:
            if s0 < b and s1 > a:
                return False
        return True

    # ---- the autopilot's line ----------------------------------------------------------------

    def lane(self, s0, s1, lateral, ease=12.0):
        """The line runs `lateral` metres right of the centre over [s0, s1], easing in and out."""
        self.bumps.append((s0, s1, lateral, ease))

    def lateral_at(self, s):
        total = 0.0
        for (s0, s1, lat, ease) in self.bumps:
            if s0 - ease < s < s1 + ease:
                if s < s0:
                    t = (s - (s0 - ease)) / ease
                elif s > s1:
                    t = ((s1 + ease) - s) / ease
                else:
                    t = 1.0
                total += lat * t * t * (3 - 2 * t)
        return total

    def line(self, step=1.0):
        """The line as poses (x, y, z, yaw, s) every `step` metres."""
        out = []
        s = 0.0
        prev = None
        while s <= self.length + 1e-6:
            x, y, z, _ = self.point_at(s, self.lateral_at(s))
            out.append([x, y, z, 0.0, s])
            s += step
        for i, p in enumerate(out):
            a = out[max(0, i - 1)]
            b = out[min(len(out) - 1, i + 1)]
            p[3] = math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))
        return out

    # ---- what the level holds ----------------------------------------------------------------

    def solid(self, prefab, kind, s, lateral, yaw_off, w, l, top=1.0, set_=None, y=None):
        x, py, z, yaw = self.point_at(s, lateral)
        obj = {"prefab": prefab, "name": self._name(kind), "position": [r3(x), r3(py if y is None else y), r3(z)],
               "rotation": [0, r3(yaw + yaw_off), 0]}
        if set_:
            obj["set"] = set_
        self.add(obj)
        self.fails.append((kind, s, (x, z, yaw + yaw_off, w, l), top))

    def crate(self, s, lateral):
        self.solid("prefabs/mission-crate", "Crate", s, lateral, 0, 1.4, 1.4)

    def barrel(self, s, lateral):
        self.solid("prefabs/mission-barrel", "Barrel", s, lateral, 0, 0.8, 0.8)

    def block(self, s, lateral):
        self.solid("prefabs/mission-block", "Block", s, lateral, 0, 3.0, 0.6)

    def parked(self, s, lateral, colour):
        self.solid("prefabs/mission-parkedcar", "ParkedCar", s, lateral, 0, 1.9, 4.6, 1.5,
                   {"Body:MeshRenderer.color": colour})

    def rail(self, s0, s1, lateral, y=0.0):
        """A guard rail from s0 to s1 along one straight, `lateral` out from the centre."""
        x0, _, z0, yaw = self.point_at(s0, lateral)
        x1, _, z1, _ = self.point_at(s1, lateral)
        length = math.hypot(x1 - x0, z1 - z0)
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
        self.add({"prefab": "prefabs/mission-rail", "name": self._name("Rail"),
                  "position": [r3(cx), r3(y), r3(cz)], "rotation": [0, r3(yaw), 0],
                  "set": {"Collider.size": [0.3, 0.9, r3(length)],
                          "Mesh:scale": [0.3, 0.9, r3(length)],
                          "Mesh:MeshRenderer.textureScale": [1, r3(max(1.0, length / 2))]}})
        self.fails.append(("Rail", (s0 + s1) / 2, (cx, cz, yaw, 0.3, length), y + 0.9))

    def fire(self, s, lateral):
        x, y, z, yaw = self.point_at(s, lateral)
        self.add({"prefab": "prefabs/mission-fire", "name": self._name("Fire"),
                  "position": [r3(x), r3(y), r3(z)], "rotation": [0, r3(yaw), 0]})
        self.fires.append((x, z, yaw, 3.0, 4.0))

    def gate(self, s):
        x, y, z, yaw = self.point_at(s)
        self.add({"prefab": "prefabs/mission-gate", "name": self._name("Gate"),
                  "position": [r3(x), r3(y), r3(z)], "rotation": [0, r3(yaw), 0],
                  "set": {"Collider.size": [r3(self.width + 1), 3, 1.6],
                          "PostL:position": [r3(self.width / 2 + 0.7), 2.2, 0],
                          "PostR:position": [r3(-self.width / 2 - 0.7), 2.2, 0],
                          "Banner:scale": [r3(self.width + 1.7), 0.7, 0.25]}})
        self.gates.append((s, x, z, yaw))
        self.busy.append((s - 12, s + 12))

    def coin(self, s, lateral=None):
        if lateral is None:
            lateral = self.lateral_at(s)
        x, y, z, yaw = self.point_at(s, lateral)
        self.add({"prefab": "prefabs/mission-coin", "name": self._name("Coin"),
                  "position": [r3(x), r3(y), r3(z)], "rotation": [0, r3(yaw), 0]})
        self.coins.append((s, x, z))

    def half_marker(self, s):
        x, y, z, yaw = self.point_at(s)
        self.add({"prefab": "prefabs/mission-half", "name": "Half",
                  "position": [r3(x), r3(y), r3(z)], "rotation": [0, r3(yaw), 0],
                  "set": {"Collider.size": [r3(self.width + 1), 3, 1.6]}})
        self.half = s
        self.busy.append((s - 8, s + 8))

    def finish(self):
        s = self.length - FINISH_DEPTH / 2 - 2
        x, y, z, yaw = self.point_at(s)
        self.add({"prefab": "prefabs/mission-finish", "name": "Finish",
                  "position": [r3(x), r3(y), r3(z)], "rotation": [0, r3(yaw), 0]})
        fx, y2, fz, _ = self.point_at(self.length - FINISH_DEPTH - 2)
        self.add({"prefab": "prefabs/mission-fireworks", "name": "Fireworks",
                  "position": [r3(fx), r3(y2), r3(fz)], "rotation": [0, r3(yaw), 0]})
        self.finish_s = s

    # ---- the look ----------------------------------------------------------------------------

    def paint(self, x, y, z, yaw, w, l, texture, color, tex_scale=None, name="Paint", pitch=0.0):
        mr = {"type": "MeshRenderer", "mesh": "plane", "texture": texture, "color": color, "static": True}
        if tex_scale:
            mr["textureScale"] = tex_scale
        self.add({"name": self._name(name), "position": [r3(x), r3(y), r3(z)],
                  "rotation": [r3(pitch), r3(yaw), 0], "scale": [r3(w), 1, r3(l)], "components": [mr]})

    def road(self):
        W = self.width
        smp = self.samples
        grey = [0.5, 0.51, 0.54, 1]
        for kind, s0, s1 in self.piece_spans:
            on_ramp = any(abs(a - s0) < 1e-6 for (a, _, _, _) in self.ramps)
            on_deck = any(abs(a - s0) < 1e-6 for (a, _, _) in self.decks)
            if on_ramp or on_deck:
                continue  # laid with the road itself
            step = (s1 - s0) if kind == "S" else 6.0
            s = s0
            while s < s1 - 1e-6:
                e = min(s1, s + step)
                xa, ya, za, _ = self.point_at(s)
                xb, yb, zb, _ = self.point_at(e)
                L = math.hypot(xb - xa, zb - za) + (0.6 if kind == "T" else 0.05)
                yaw = math.degrees(math.atan2(xb - xa, zb - za))
                cx, cz = (xa + xb) / 2, (za + zb) / 2
                self.paint(cx, 0.01, cz, yaw, W, L, "asphalt", grey, [r3(W / 4), r3(max(1, L / 4))], "Road")
                # kerbs either side
                for side in (-1, 1):
                    rx, rz = right_of(yaw)
                    self.paint(cx + rx * side * (W / 2 + 0.35), 0.012, cz + rz * side * (W / 2 + 0.35), yaw,
                               0.7, L, "stripes" if self.theme == "yard" else "concrete",
                               [0.85, 0.85, 0.85, 1], [1, r3(max(1, L / 2))], "Kerb")
                if kind == "S" and L > 12:
                    self.paint(cx, 0.014, cz, yaw, 0.22, L - 6, "dashes", [1, 0.85, 0.2, 1],
                               [1, r3(max(1, L / 6))], "Dashes")
                s = e

    def ramp_piece(self, s0, s1, deck):
        """A ramp or deck: a solid slab the car drives on, rails along both edges."""
        xa, ya, za, yaw = self.point_at(s0)
        xb, yb, zb, _ = self.point_at(s1)
        run = math.hypot(xb - xa, zb - za)
        rise = yb - ya
        pitch = -math.degrees(math.atan2(rise, run))
        slab = 0.5
        L = math.hypot(run, rise) + (0.4 if deck else 0.25)
        cx, cy, cz = (xa + xb) / 2, (ya + yb) / 2, (za + zb) / 2
        # centre of the slab: half its thickness below the driving surface
        cosp, sinp = math.cos(math.radians(pitch)), math.sin(math.radians(pitch))
        fx, fz = heading(yaw)
        up_y, up_f = cosp, sinp  # the slab's up vector, in (vertical, forward) parts
        ccx = cx - fx * up_f * slab / 2
        ccz = cz - fz * up_f * slab / 2
        ccy = cy - up_y * slab / 2
        self.add({"name": self._name("Deck" if deck else "Ramp"), "position": [r3(ccx), r3(ccy), r3(ccz)],
                  "rotation": [r3(pitch), r3(yaw), 0],
                  "components": [{"type": "Collider", "shape": "box", "size": [r3(self.width), slab, r3(L)]}],
                  "children": [mesh("Mesh", "box", [0, 0, 0], [r3(self.width), slab, r3(L)],
                                    [0.55, 0.56, 0.6, 1], texture="concrete",
                                    tex_scale=[r3(self.width / 3), r3(L / 3)])]})
        # pillars under a deck
        if deck:
            for k in range(int(s0) + 4, int(s1) - 2, 10):
                for side in (-1, 1):
                    x, y, z, _ = self.point_at(k, side * (self.width / 2 - 0.6))
                    self.add(mesh(self._name("Pillar"), "box", [r3(x), r3((y - slab) / 2), r3(z)],
                                  [0.6, r3(y - slab), 0.6], [0.6, 0.6, 0.63, 1], texture="concrete"))
        # rails along both edges of every raised piece
        for side in (-1, 1):
            lat = side * (self.width / 2 - 0.15)
            x0, y0, z0, _ = self.point_at(s0 + 0.5, lat)
            x1, y1, z1, _ = self.point_at(s1 - 0.5, lat)
            run2 = math.hypot(x1 - x0, z1 - z0)
            rl = math.hypot(run2, y1 - y0)
            self.add({"prefab": "prefabs/mission-rail", "name": self._name("Rail"),
                      "position": [r3((x0 + x1) / 2), r3((y0 + y1) / 2), r3((z0 + z1) / 2)],
                      "rotation": [r3(pitch), r3(yaw), 0],
                      "set": {"Collider.size": [0.3, 0.9, r3(rl)], "Mesh:scale": [0.3, 0.9, r3(rl)],
                              "Mesh:MeshRenderer.textureScale": [1, r3(max(1.0, rl / 2))]}})
            self.fails.append(("Rail", (s0 + s1) / 2, ((x0 + x1) / 2, (z0 + z1) / 2, yaw, 0.3, run2),
                               max(y0, y1) + 0.9))
        self.deck_rails = getattr(self, "deck_rails", 0) + 2

    def arrows(self):
        # Painted arrows along the road: yellow before the half-way marker, cyan after it.
        s = 30.0
        while s < self.length - 30:
            if not self.in_turn(s, 2) and not self.on_ramp(s, 2):
                x, y, z, yaw = self.point_at(s)
                col = YELLOW if s < self.half else CYAN
                self.paint(x, 0.016, z, yaw, 2.4, 2.4, "arrow", col, name="RoadArrow")
            s += 55.0

    def scenery(self):
        """Buildings, yards and trees beside the road, never closer than a lane to it."""
        rng = random.Random(self.number * 97)
        W = self.width
        pts = [(p[1], p[3]) for p in self.samples]

        def clear(rect, need):
            cx, cz = rect[0], rect[1]
            reach = math.hypot(rect[3], rect[4]) / 2 + need + 2
            for (x, z) in pts[::2]:
                if abs(x - cx) > reach or abs(z - cz) > reach:
                    continue
                if point_rect_distance((x, z), rect) < need:
                    return False
            return True

        palette = {"town": [[0.86, 0.8, 0.72, 1], [0.72, 0.78, 0.86, 1], [0.9, 0.72, 0.62, 1],
                            [0.78, 0.84, 0.74, 1]],
                   "yard": [[0.75, 0.2, 0.15, 1], [0.15, 0.4, 0.75, 1], [0.2, 0.6, 0.35, 1],
                            [0.85, 0.62, 0.15, 1]],
                   "industrial": [[0.62, 0.64, 0.68, 1], [0.55, 0.5, 0.45, 1], [0.7, 0.7, 0.66, 1]]}[self.theme]
        s = 10.0
        while s < self.length:
            for side in (-1, 1):
                if rng.random() < 0.25:
                    continue
                if self.theme == "town":
                    w, h, d = rng.uniform(10, 16), rng.uniform(8, 22), rng.uniform(10, 14)
                    gap = 6.5
                elif self.theme == "yard":
                    w, h, d = 2.6, 2.6, rng.choice([6.1, 12.2])
                    gap = 5.0
                else:
                    w, h, d = rng.uniform(14, 22), rng.uniform(7, 12), rng.uniform(14, 24)
                    gap = 8.0
                lat = side * (W / 2 + gap + w / 2)
                x, _, z, yaw = self.point_at(s, lat)
                rect = (x, z, yaw, w, d)
                if not clear(rect, W / 2 + gap - 0.5):
                    continue
                col = rng.choice(palette)
                tex = "windows" if self.theme != "yard" else "stripes"
                obj = {"prefab": "prefabs/mission-building", "name": self._name("Building"),
                       "position": [r3(x), 0, r3(z)], "rotation": [0, r3(yaw), 0],
                       "set": {"Collider.size": [r3(w), r3(h), r3(d)], "Collider.center": [0, r3(h / 2), 0],
                               "Mesh:scale": [r3(w), r3(h), r3(d)], "Mesh:position": [0, r3(h / 2), 0],
                               "Mesh:MeshRenderer.color": col, "Mesh:MeshRenderer.texture": tex,
                               "Mesh:MeshRenderer.textureScale": [r3(max(1, w / 5)), r3(max(1, h / 5))]}}
                self.add(obj)
                if self.theme == "yard" and rng.random() < 0.5:
                    # a second container stacked on the first
                    obj2 = json.loads(json.dumps(obj))
                    obj2["name"] = self._name("Building")
                    obj2["position"][1] = r3(h)
                    obj2["set"]["Mesh:MeshRenderer.color"] = rng.choice(palette)
                    self.add(obj2)
            for side in (-1, 1):
                if self.theme != "yard" and rng.random() < 0.6:
                    x, _, z, _ = self.point_at(s + 7, side * (W / 2 + 2.2))
                    if clear((x, z, 0, 0.4, 0.4), W / 2 + 1.5):
                        if self.theme == "town" and rng.random() < 0.5:
                            self.add({"prefab": "prefabs/parking-tree", "name": self._name("Tree"),
                                      "position": [r3(x), 0, r3(z)], "scale": r3(rng.uniform(0.9, 1.3))})
                        else:
                            self.add({"prefab": "prefabs/parking-lamp", "name": self._name("Lamp"),
                                      "position": [r3(x), 0, r3(z)]})
            s += rng.uniform(16, 24) if self.theme != "yard" else rng.uniform(8, 11)

    # ---- the autopilot's route and the level file --------------------------------------------

    def waypoints(self):
        out = []
        s = 6.0
        end = self.finish_s
        while s < end:
            x, y, z, _ = self.point_at(s, self.lateral_at(s))
            busy = any(a - 10 <= s <= b + 10 for (a, b) in self.busy)
            sp = self.speed
            if self.in_turn(s, 8):
                sp = min(sp, 30)
            if self.on_ramp(s, 6):
                sp = min(sp, 28)
            if busy:
                sp = min(sp, 32)
            out.append({"position": [r3(x), r3(y), r3(z)], "speed": sp, "radius": 2.0})
            s += 4.0 if (self.in_turn(s, 4) or busy) else 8.0
        # The car comes to rest with its front in the finish zone (which brakes it there).
        x, y, z, _ = self.point_at(end - FINISH_DEPTH / 2)
        out.append({"position": [r3(x), r3(y), r3(z)], "speed": 12, "radius": 3.5})
        return out

    def timer_label(self):
        # The level's own level-time label; levels 13 to 20 keep this text.
        return {"name": "LevelTime", "components": [
            {"type": "Canvas", "referenceSize": [1280, 720]},
            {"type": "TimerTest", "levelTime": "./Clock/Seconds"}],
            "children": [{"name": "Clock", "components": [
                {"type": "UiRect", "anchor": [0.5, 0], "pivot": [0.5, 0], "offset": [0, 14], "size": [170, 58]},
                {"type": "Image", "color": [0.06, 0.08, 0.12, 0.82], "corner": 16}],
                "children": [{"name": "Seconds", "components": [
                    {"type": "UiRect", "stretch": True, "inset": 0, "anchor": [0.5, 0.5], "pivot": [0.5, 0.5],
                     "offset": [0, 0], "size": [100, 40]},
                    {"type": "Text", "text": str(LEVEL_TIME[self.number]), "size": 38,
                     "color": [1, 1, 1, 1], "align": "center", "bold": True}]}]}]}

    def to_json(self):
        kids = list(self.children)
        kids.append({"name": "Route", "components": [{"type": "Route", "waypoints": self.waypoints()}]})
        kids.append(self.timer_label())
        return {"name": f"Mission{self.number:02d}", "children": kids}


# ---- the fairness check -------------------------------------------------------------------------

class Hazards:
    """Rectangles to keep clear of, hashed by 10 m cells for quick look-ups."""
    CELL = 10.0

    def __init__(self, items):
        self.items = items
        self.cells = {}
        for i, (_, rect) in enumerate(items):
            reach = math.hypot(rect[3], rect[4]) / 2 + 8
            for cx in range(int(math.floor((rect[0] - reach) / self.CELL)),
                            int(math.floor((rect[0] + reach) / self.CELL)) + 1):
                for cz in range(int(math.floor((rect[1] - reach) / self.CELL)),
                                int(math.floor((rect[1] + reach) / self.CELL)) + 1):
                    self.cells.setdefault((cx, cz), []).append(i)

    def nearest(self, car):
        key = (int(math.floor(car[0] / self.CELL)), int(math.floor(car[1] / self.CELL)))
        best, what = 1e9, None
        for i in self.cells.get(key, ()):
            name, rect = self.items[i]
            d = rect_rect_distance(car, rect)
            if d < best:
                best, what = d, name
        return best, what


def check(m):
    problems = []
    T = LEVEL_TIME[m.number]
    if len(m.gates) < 2:
        problems.append(f"{len(m.gates)} gates, at least 2 wanted")
    if not m.coins:
        problems.append("no coins")
    if not m.fails:
        problems.append("no fail obstacles")
    if m.half is None:
        problems.append("no half-way marker")
    if m.number >= 3 and not m.fires:
        problems.append("no fire zone")
    if not (560 <= m.length <= 1550):
        problems.append(f"route {m.length:.0f} m long, outside 600-1500 m")
    hazards = Hazards([(f"{kind} near s={fs:.0f}", rect) for (kind, fs, rect, top) in m.fails] +
                      [("fire zone", rect) for rect in m.fires])
    # 1. The line keeps clear of fail bodies and fire and stays on the road.
    worst = (1e9, None, None)
    for (x, y, z, yaw, s) in m.line(0.5):
        d, what = hazards.nearest((x, z, yaw, CAR_W, CAR_L))
        if d < worst[0]:
            worst = (d, what, (x, z))
        lat = abs(m.lateral_at(s))
        if lat + CAR_W / 2 > m.width / 2 - 0.3:
            problems.append(f"the line leaves the road at s={s:.0f} (lateral {lat:.1f})")
            break
    if worst[0] < ROUTE_MARGIN:
        problems.append(f"the line passes {worst[0]:.2f} m from a {worst[1]} at "
                        f"({worst[2][0]:.1f}, {worst[2][1]:.1f})")
    # 2. Gates: a car at the pose, and the stretch ahead of it, touch nothing.
    for (gs, x, z, yaw) in m.gates:
        fx, fz = heading(yaw)
        for k in range(0, int(GATE_AHEAD) + 1, 2):
            d, what = hazards.nearest((x + fx * k, z + fz * k, yaw, CAR_W, CAR_L))
            if d < (GATE_MARGIN if k == 0 else 0.3):
                problems.append(f"gate at s={gs:.0f}: a car {k} m on is {d:.2f} m from a {what}")
                break
        if m.in_turn(gs, 3) or m.on_ramp(gs, 3):
            problems.append(f"gate at s={gs:.0f} is in a bend or on a ramp")
    # 3. Heights: slopes and railed decks.
    for (s0, s1, rise, y0) in m.ramps:
        if abs(rise) / (s1 - s0) > MAX_SLOPE:
            problems.append(f"ramp at s={s0:.0f} is {100 * abs(rise) / (s1 - s0):.0f}% steep")
    if m.samples[-1][2] > 0.01:
        problems.append("the route ends off the ground")
    if m.decks and getattr(m, "deck_rails", 0) < 2 * (len(m.decks) + len(m.ramps)):
        problems.append("a raised piece has no rails")
    # 4. Time: a modest drive reaches the finish well within the level time.
    t = 0.0
    line = m.line(1.0)
    for a, b in zip(line, line[1:]):
        ds = math.hypot(b[0] - a[0], b[2] - a[2])
        v = MODEST_KMH / 3.6
        if m.in_turn(a[4]):
            r = None
            for kind, s0, s1 in m.piece_spans:
                if kind == "T" and s0 <= a[4] <= s1:
                    idx = m.piece_spans.index((kind, s0, s1))
                    r = m.pieces[idx][2]
            if r:
                v = min(v, math.sqrt(MODEST_LAT * r))
        t += ds / v
    t += 6.0  # getting under way and slowing at the finish
    m.modest_time = t
    if t > TIME_SHARE * T:
        problems.append(f"a modest drive takes {t:.0f} s of the {T} s level time")
    # 5. Nothing overlaps itself: the road never crosses itself.
    pts = m.samples[::4]
    for i in range(len(pts)):
        for j in range(i + 12, len(pts)):
            if math.hypot(pts[i][1] - pts[j][1], pts[i][3] - pts[j][3]) < m.width + 10 and \
                    abs(pts[j][0] - pts[i][0]) > 30:
                problems.append(f"the road comes back on itself near s={pts[i][0]:.0f} and s={pts[j][0]:.0f}")
                return problems, worst[0]
    return problems, worst[0]


# ---- building a level from its recipe -----------------------------------------------------------

PARKED = [[0.75, 0.12, 0.12, 1], [0.15, 0.3, 0.7, 1], [0.9, 0.9, 0.92, 1], [0.2, 0.2, 0.22, 1],
          [0.85, 0.6, 0.1, 1], [0.25, 0.55, 0.3, 1]]


def lay_road(m, target, bends, radius, ramps):
    """A road of about `target` metres: straights and bends, with `ramps` raised decks."""
    rng = m.rng
    m.straight(60)
    left = 0.93 * target - 60
    side = 1 if rng.random() < 0.5 else -1
    heading_sum = 0.0
    deck_at = set(sorted(rng.sample(range(1, bends + 1), min(ramps, bends))))
    for i in range(bends):
        if i + 1 in deck_at:
            m.straight(25, 2.8)
            m.straight(30)
            m.straight(25, -2.8)
            left -= 80
        seg = max(40.0, left / (bends - i) - abs(90) * math.pi / 180 * radius)
        seg = rng.uniform(0.8, 1.2) * seg
        deg = rng.choice([60, 75, 90]) * side
        # keep the road heading roughly one way, so it never comes back on itself
        if abs(heading_sum + deg) > 100:
            side = -side
            deg = -deg
        heading_sum += deg
        side = -side if rng.random() < 0.7 else side
        m.straight(seg)
        m.turn(deg, radius)
        left -= seg + abs(math.radians(deg)) * radius
    m.straight(max(50.0, left))
    m.lay()
    for (s0, s1, _, _) in m.ramps:
        m.ramp_piece(s0, s1, False)
    for (s0, s1, _) in m.decks:
        m.ramp_piece(s0, s1, True)


def populate(m, obstacles, fires, gates, coins_per):
    """Gates, the half-way marker, obstacles, fire zones and coins along the straights."""
    rng = m.rng
    L = m.length
    W = m.width
    # gates spread over the route, each on a free straight stretch
    for k in range(gates):
        want = L * (k + 1) / (gates + 1)
        for d in range(0, 200, 3):
            placed = False
            for s in (want + d, want - d):
                if m.free(s - 14, s + 14):
                    m.gate(s)
                    placed = True
                    break
            if placed:
                break
    for d in range(0, 200, 3):
        s = L / 2 + d
        if m.free(s - 10, s + 10):
            m.half_marker(s)
            break
    lane = W / 2 - CAR_W / 2 - 0.9  # how far out the line may swing
    # Fire zones and obstacle patterns, in a shuffled order, packed along the free straights
    # with a little room between them.
    items = ["fire"] * fires + [rng.choice(["side", "chicane", "narrow", "cars"]) for _ in range(obstacles)]
    rng.shuffle(items)
    spare = max(0.0, (L - 120) - sum(22 if k == "fire" else (50 if k == "chicane" else 34) for k in items))
    gap_max = min(40.0, 1.6 * spare / max(1, len(items)))
    m.placed_obstacles = m.placed_fires = 0
    s = 45.0
    while items and s < L - 60:
        kind = items[0]
        span = 2 if kind == "fire" else (30 if kind == "chicane" else 14)
        if not m.free(s, s + span + 20):
            s += 3
            continue
        items.pop(0)
        s0 = s + 10
        side = rng.choice([-1, 1])
        if kind == "fire":
            m.fire(s0, side * (W / 2 - 1.6))
            m.lane(s0 - 3, s0 + 3, -side * lane, 8)
            m.placed_fires += 1
        elif kind == "side":
            # a crate stack or barrels on one side: the line keeps to the other
            for k in range(3):
                (m.crate if k % 2 == 0 else m.barrel)(s0 + k * 1.8, side * (W / 2 - 1.2))
            m.lane(s0 - 3, s0 + 7, -side * lane * 0.8, 8)
        elif kind == "chicane":
            m.block(s0, side * (W / 2 - 1.6))
            m.barrel(s0 + 1.2, side * (W / 2 - 3.4))
            m.block(s0 + span, -side * (W / 2 - 1.6))
            m.barrel(s0 + span + 1.2, -side * (W / 2 - 3.4))
            m.lane(s0 - 2, s0 + 3, -side * lane, 8)
            m.lane(s0 + span - 2, s0 + span + 3, side * lane, 8)
        elif kind == "narrow":
            gap = CAR_W + 2 * 1.3
            m.barrel(s0, -(gap / 2 + 0.4))
            m.barrel(s0, gap / 2 + 0.4)
            m.crate(s0 + 0.2, -(gap / 2 + 1.6))
            m.crate(s0 + 0.2, gap / 2 + 1.6)
        else:
            n = m.placed_obstacles
            m.parked(s0, side * (W / 2 - 1.1), PARKED[n % len(PARKED)])
            m.parked(s0 + 9, side * (W / 2 - 1.1), PARKED[(n + 3) % len(PARKED)])
            m.lane(s0 - 3, s0 + 12, -side * lane * 0.7, 8)
        if kind != "fire":
            m.placed_obstacles += 1
        m.busy.append((s, s + span + 20))
        s += span + 20 + rng.uniform(0, gap_max)
    # coins: on the line in rows, one now and then a little off it
    n = 0
    s = 35.0
    while s < L - 40 and n < coins_per:
        if not m.in_turn(s, 2) and not any(a - 2 <= s <= b + 2 for (a, b) in m.busy[:len(m.gates)]):
            m.coin(s)
            n += 1
        s += rng.uniform(28, 45)


RECIPES = [
    # n, title, width, theme, length, bends, radius, ramps, obstacles, fires, gates, coins, speed
    (1, "Across town", 11, "town", 880, 3, 24, 0, 3, 0, 2, 10, 40),
    (2, "The long avenue", 11, "town", 580, 2, 24, 0, 4, 0, 2, 9, 40),
    (3, "Fire in the street", 10.5, "town", 660, 2, 22, 0, 4, 1, 2, 9, 40),
    (4, "Container yard", 10.5, "yard", 580, 2, 22, 0, 4, 1, 2, 9, 40),
    (5, "Docks and cranes", 10, "yard", 700, 3, 22, 0, 5, 1, 3, 10, 40),
    (6, "Over the loading deck", 10, "industrial", 580, 2, 22, 1, 4, 1, 2, 9, 40),
    (7, "Old town", 10, "town", 690, 3, 20, 0, 5, 2, 3, 10, 40),
    (8, "Refinery road", 10, "industrial", 690, 3, 20, 1, 4, 2, 3, 10, 40),
    (9, "Market streets", 9.5, "town", 760, 4, 20, 0, 6, 2, 3, 11, 40),
    (10, "Quick run to the harbour", 9.5, "yard", 580, 2, 20, 1, 4, 2, 2, 9, 40),
    (11, "Steelworks", 9.5, "industrial", 580, 2, 20, 1, 4, 2, 2, 9, 40),
    (12, "Rush hour", 9, "town", 580, 3, 20, 0, 5, 2, 2, 9, 40),
    (13, "Freight terminal", 9, "yard", 900, 4, 20, 1, 6, 3, 3, 12, 40),
    (14, "Through the suburbs", 9, "town", 960, 5, 20, 0, 8, 3, 3, 12, 40),
    (15, "Chemical works", 9, "industrial", 1020, 5, 19, 1, 7, 3, 4, 13, 40),
    (16, "Harbour front", 8.5, "yard", 1080, 5, 19, 1, 9, 3, 4, 13, 40),
    (17, "City centre", 8.5, "town", 1140, 6, 19, 1, 8, 4, 4, 14, 40),
    (18, "Power station", 8.5, "industrial", 1200, 6, 18, 2, 8, 4, 4, 14, 40),
    (19, "Across the river docks", 8, "yard", 1280, 6, 18, 2, 9, 4, 4, 15, 40),
    (20, "The grand tour", 8, "town", 1400, 7, 18, 2, 9, 4, 5, 16, 40),
]


def build(recipe):
    n, title, width, theme, length, bends, radius, ramps, obstacles, fires, gates, coins, speed = recipe
    for attempt in range(12):
        m = Mission(n, title, width, theme, n * 1000 + attempt)
        m.speed = speed
        lay_road(m, length, bends, radius, ramps)
        populate(m, obstacles, fires, gates, coins)
        m.finish()
        problems, _ = check(m)
        if not problems and m.placed_obstacles == obstacles and m.placed_fires == fires:
            m.attempt = attempt
            m.road()
            m.arrows()
            m.scenery()
            return m, []
    return m, problems or [f"placed {m.placed_obstacles} of {obstacles} obstacles, "
                           f"{m.placed_fires} of {fires} fires"]


def write_json(path, data):
    text = json.dumps(data, indent=1, ensure_ascii=False) + "\n"
    with open(path, "w") as f:
        f.write(text)


def main():
    only_check = "--check" in sys.argv[1:]
    failed = False
    for recipe in RECIPES:
        m, problems = build(recipe)
        if problems:
            failed = True
            for p in problems:
                print(f"level {m.number}: {p}")
            continue
        worst = check(m)[1]
        print(f"level {m.number:2d} {m.title:26s} {m.length:6.0f} m  time {LEVEL_TIME[m.number]:3d} s  "
              f"modest {m.modest_time:5.0f} s  gates {len(m.gates)}  fail {len(m.fails):3d}  "
              f"fire {len(m.fires)}  coins {len(m.coins):2d}  ramps {len(m.ramps)}  "
              f"clearance {worst:.2f} m  objects {len(m.children)}")
        path = os.path.join(HERE, f"level{m.number:02d}.json")
        data = m.to_json()
        if only_check:
            with open(path) as f:
                if f.read() != json.dumps(data, indent=1, ensure_ascii=False) + "\n":
                    print(f"level {m.number}: {os.path.basename(path)} differs from what this script makes")
                    failed = True
        else:
            write_json(path, data)
    for name, fn in PREFAB_FILES.items():
        path = os.path.join(PREFABS, name + ".json")
        if only_check:
            with open(path) as f:
                if f.read() != json.dumps(fn(), indent=1, ensure_ascii=False) + "\n":
                    print(f"{name}.json differs from what this script makes")
                    failed = True
        else:
            write_json(path, fn())
    if failed:
        sys.exit(1)


if __name__ == "__main__":
    main()
