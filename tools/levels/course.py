"""Building blocks of parking levels with heights, and the fairness check that walks the widest
car along a level's route in three dimensions.

A Course is one level group: drivable surfaces (flat decks, ramps, narrow beams) over the
ground, failure skins (walls, barriers, cones, parked cars, the pits under raised tracks),
checkpoints, coins, the bay and the autopilot's route. `check()` lists what makes a level
unfair: a route that brushes a failure skin at the car's height, wheels near the edge of a
raised surface, steps a car cannot climb, slopes too steep, a jump the car would not make at
the speed the route asks for (or at a little less or more), checkpoints that face away or
put a respawned car into a skin.

Metres, Y up; yaw in degrees about +Y (0 faces +Z, 90 faces +X); the car starts every level at
the origin facing +Z.
"""
import json
import math
import os

# The cars the levels are played with, as their description files (assets/vehicles/) give them:
# the check walks the widest and longest, with the widest track and longest wheelbase (where the
# wheels touch), the lowest underside and the highest roof.
_VEHICLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "vehicles")


def _cars():
    out = []
    for n in (1, 2, 3, 4):
        with open(os.path.join(_VEHICLES, f"car{n}.json")) as f:
            out.append(json.load(f))
    return out


_CARS = _cars()
CAR_W = max(c["size"][0] for c in _CARS)
CAR_L = max(c["size"][2] for c in _CARS)
WHEEL_X = max(c["wheels"]["track"] for c in _CARS) / 2  # half track
WHEEL_Z = max(c["wheels"]["base"] for c in _CARS) / 2   # half wheelbase
BODY_BOTTOM = min(c["body"]["bottom"] for c in _CARS)   # the car's collider above the road
BODY_TOP = max(c["size"][1] for c in _CARS)
FINAL_RADIUS = 3.0  # the autopilot ends its route at rest this close to the last waypoint
ROUTE_MARGIN = 0.30     # what the walk along the route keeps from every failure skin
EDGE_MARGIN = 0.25      # what a wheel keeps from the side edge of a raised surface
MAX_SLOPE = 0.30        # rise over run the route may climb (about 17 degrees)
MAX_STEP = 0.12         # a lip the wheels roll over
SKIN = 0.06
GRAVITY = 9.81
JUMP_SPEEDS = (0.85, 1.0, 1.15)  # the route's take-off speed is checked at these fractions

PARKED = [[0.75, 0.12, 0.12, 1], [0.15, 0.3, 0.7, 1], [0.9, 0.9, 0.92, 1], [0.2, 0.2, 0.22, 1],
          [0.85, 0.6, 0.1, 1], [0.25, 0.55, 0.3, 1], [0.55, 0.55, 0.6, 1], [0.1, 0.35, 0.4, 1]]


def r3(v):
    return round(float(v), 3)


def heading(yaw):
    a = math.radians(yaw)
    return math.sin(a), math.cos(a)


def yaw_of(dx, dz):
    return math.degrees(math.atan2(dx, dz))


def to_local(px, pz, cx, cz, yaw):
    """(across, along) of a point in a frame at (cx, cz) turned by yaw."""
    fx, fz = heading(yaw)
    rx, rz = fz, -fx
    dx, dz = px - cx, pz - cz
    return dx * rx + dz * rz, dx * fx + dz * fz


class Surface:
    """A drivable top face: from (x0, z0) at height h0 to (x1, z1) at h1, `width` across."""

    def __init__(self, x0, z0, h0, x1, z1, h1, width, kind):
        self.x0, self.z0, self.h0, self.x1, self.z1, self.h1 = x0, z0, h0, x1, z1, h1
        self.width = width
        self.kind = kind
        self.length = math.hypot(x1 - x0, z1 - z0)
        self.yaw = yaw_of(x1 - x0, z1 - z0)
        self.cx, self.cz = (x0 + x1) / 2, (z0 + z1) / 2

    def local(self, x, z):
        return to_local(x, z, self.cx, self.cz, self.yaw)

    def contains(self, x, z, pad=0.0):
        a, b = self.local(x, z)
        return abs(a) <= self.width / 2 + pad and abs(b) <= self.length / 2 + pad

    def height(self, x, z):
        _, b = self.local(x, z)
        t = min(1.0, max(0.0, b / self.length + 0.5))
        return self.h0 + (self.h1 - self.h0) * t

    def side_margin(self, x, z):
        a, _ = self.local(x, z)
        return self.width / 2 - abs(a)

    def slope(self):
        return (self.h1 - self.h0) / self.length


class Box:
    """A failure skin: a box turned by yaw, from y0 to y1."""

    def __init__(self, cx, cz, yaw, w, l, y0, y1, what):
        self.cx, self.cz, self.yaw, self.w, self.l, self.y0, self.y1 = cx, cz, yaw, w, l, y0, y1
        self.what = what

    def distance(self, px, pz):
        a, b = to_local(px, pz, self.cx, self.cz, self.yaw)
        return math.hypot(max(0.0, abs(a) - self.w / 2), max(0.0, abs(b) - self.l / 2))


def rect_corners(cx, cz, yaw, w, l):
    fx, fz = heading(yaw)
    rx, rz = fz, -fx
    return [(cx + fx * sf * l / 2 + rx * sr * w / 2, cz + fz * sf * l / 2 + rz * sr * w / 2)
            for sf, sr in ((1, 1), (1, -1), (-1, -1), (-1, 1))]


def car_box_distance(x, z, yaw, box):
    """Distance in plan between the car's rectangle and a box (0 when they overlap)."""
    car = (x, z, yaw, CAR_W, CAR_L)
    plan = (box.cx, box.cz, box.yaw, box.w, box.l)
    best = 1e9
    # Points along each rectangle's edges, measured in the other's frame (Box.distance and
    # to_local, with the frame's heading worked out once rather than once a point).
    for edge_of, (cx, cz, turn, w, l) in ((car, plan), (plan, car)):
        fx, fz = heading(turn)
        rx, rz = fz, -fx
        cs = rect_corners(*edge_of)
        for i in range(4):
            p, q = cs[i], cs[(i + 1) % 4]
            for k in range(9):
                t = k / 8
                dx, dz = p[0] + (q[0] - p[0]) * t - cx, p[1] + (q[1] - p[1]) * t - cz
                a, b = dx * rx + dz * rz, dx * fx + dz * fz
                best = min(best, math.hypot(max(0.0, abs(a) - w / 2), max(0.0, abs(b) - l / 2)))
    return best


class Course:
    def __init__(self, number, title, kind="parking"):
        self.number = number
        self.title = title
        self.kind = kind
        self.children = []
        self.route = []        # (x, z, reverse, speed, radius)
        self.surfaces = []
        self.skins = []
        self.checks = []       # (n, x, z, yaw)
        self.jumps = []        # (takeoff surface, landing surface)
        self.pits = []         # waiting to be merged and laid out by finish()
        self.coins = 0
        self.bays = 0
        self.bay_pose = None
        self._names = {}

    def _name(self, base):
        self._names[base] = self._names.get(base, 0) + 1
        return f"{base}{self._names[base]}"

    def add(self, obj):
        self.children.append(obj)
        return obj

    def height_at(self, x, z):
        """The road height under a point: the highest surface holding it, else the ground."""
        best, on = 0.0, None
        for s in self.surfaces:
            if s.contains(x, z):
                h = s.height(x, z)
                if on is None or h > best:
                    best, on = h, s
        return best, on

    # ---- drivable pieces ---------------------------------------------------------------------

    def _slab(self, base, x0, z0, h0, x1, z1, h1, width, kind, texture, color, thick, lip=True):
        s = Surface(x0, z0, h0, x1, z1, h1, width, kind)
        self.surfaces.append(s)
        pitch = -math.degrees(math.atan2(h1 - h0, s.length))
        # The box hangs below its top face; its centre sits half a thickness under the middle
        # of the top face, along the face's normal.
        mid_h = (h0 + h1) / 2
        n_y = math.cos(math.radians(pitch))
        n_along = math.sin(math.radians(-pitch))
        fx, fz = heading(s.yaw)
        cy = mid_h - n_y * thick / 2
        cx = s.cx + fx * n_along * thick / 2
        cz = s.cz + fz * n_along * thick / 2
        length = math.hypot(s.length, h1 - h0)
        obj = {"name": self._name(base), "position": [r3(cx), r3(cy), r3(cz)],
               "rotation": [r3(pitch), r3(s.yaw), 0],
               "components": [{"type": "Collider", "shape": "box",
                               "size": [r3(width), r3(thick), r3(length)]}],
               "children": [{"name": "Mesh", "scale": [r3(width), r3(thick), r3(length)],
                             "components": [{"type": "MeshRenderer", "mesh": "box", "texture": texture,
                                             "color": color, "textureScale": [r3(width / 3), r3(length / 3)],
                                             "static": True}]}]}
        if lip:
            # Yellow edge lines along both sides so the edges read from the follow camera.
            for side in (-1, 1):
                obj["children"].append(
                    {"name": "Edge" + ("L" if side < 0 else "R"),
                     "position": [r3(side * (width / 2 - 0.12)), r3(thick / 2 + 0.012), 0],
                     "scale": [0.14, 1, r3(length)],
                     "components": [{"type": "MeshRenderer", "mesh": "plane", "color": [1, 0.82, 0.1, 1],
                                     "static": True}]})
        self.add(obj)
        return s

    def deck(self, x0, z0, x1, z1, h, width, texture="asphalt", color=(0.5, 0.51, 0.54, 1), thick=0.5):
        """A flat raised deck from (x0, z0) to (x1, z1) at height h."""
        return self._slab("Deck", x0, z0, h, x1, z1, h, width, "deck", texture, list(color), thick)

    def ramp(self, x0, z0, h0, x1, z1, h1, width, color=(0.62, 0.6, 0.56, 1)):
        """A ramp whose top runs from height h0 at (x0, z0) to h1 at (x1, z1)."""
        return self._slab("Ramp", x0, z0, h0, x1, z1, h1, width, "ramp", "concrete", list(color), 0.5)

    def beam(self, x0, z0, x1, z1, h, width=3.0):
        """A narrow raised beam: a deck with orange-and-white striped sides."""
        s = self._slab("Beam", x0, z0, h, x1, z1, h, width, "beam", "concrete", [0.8, 0.8, 0.84, 1], 0.6)
        return s

    def pit(self, x0, z0, x1, z1, width, what="pit"):
        """The ground under a raised track: touching it fails the level (it is where a car
        that drops off lands). A trigger slab 0.4 m high, drawn as striped hazard ground.
        A pit that carries straight on from the one before, as wide, extends it: one zone,
        so a car coming down on the seam is one hit, not two."""
        if self.pits:
            px0, pz0, px1, pz1, pw, pwhat = self.pits[-1]
            same_line = abs(yaw_of(x1 - x0, z1 - z0) - yaw_of(px1 - px0, pz1 - pz0)) < 0.5
            if same_line and abs(pw - width) < 1e-6 and math.hypot(x0 - px1, z0 - pz1) < 0.05:
                self.pits[-1] = (px0, pz0, x1, z1, width, pwhat)
                return
        self.pits.append((x0, z0, x1, z1, width, what))

    def _flush_pits(self):
        for (x0, z0, x1, z1, width, what) in self.pits:
            length = math.hypot(x1 - x0, z1 - z0)
            yaw = yaw_of(x1 - x0, z1 - z0)
            cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
            self.add({"name": self._name("Pit"), "tag": "Failed", "position": [r3(cx), 0, r3(cz)],
                      "rotation": [0, r3(yaw), 0],
                      "components": [{"type": "Collider", "shape": "box",
                                      "size": [r3(width), 0.4, r3(length)],
                                      "center": [0, 0.2, 0], "trigger": True}],
                      "children": [{"name": "Paint", "position": [0, 0.03, 0],
                                    "scale": [r3(width), 1, r3(length)],
                                    "components": [{"type": "MeshRenderer", "mesh": "plane",
                                                    "texture": "stripes", "color": [0.95, 0.45, 0.12, 1],
                                                    "textureScale": [r3(width / 4), r3(length / 4)],
                                                    "static": True}]}]})
            self.skins.append(Box(cx, cz, yaw, width, length, 0.0, 0.4, what))
        self.pits = []

    def finish(self):
        """Lays out what waits for the whole course (the pits); the level is then complete."""
        self._flush_pits()
        return self

    def pillar(self, x, z, h, size=0.6):
        """A concrete pillar under a deck (a failure skin around it)."""
        self.add({"name": self._name("Pillar"), "position": [r3(x), r3(h / 2), r3(z)],
                  "scale": [size, r3(h), size],
                  "components": [{"type": "MeshRenderer", "mesh": "box", "texture": "concrete",
                                  "color": [0.7, 0.7, 0.68, 1], "static": True}]})
        self.add({"name": self._name("PillarSkin"), "tag": "Failed", "position": [r3(x), 0, r3(z)],
                  "components": [{"type": "Collider", "shape": "box",
                                  "size": [r3(size + 2 * SKIN), r3(h), r3(size + 2 * SKIN)],
                                  "center": [0, r3(h / 2), 0], "trigger": True}]})
        self.skins.append(Box(x, z, 0, size + 2 * SKIN, size + 2 * SKIN, 0, h, "pillar"))

    def jump(self, takeoff, landing):
        """Marks a gap the car flies: from the end of `takeoff` to the start of `landing`."""
        self.jumps.append((takeoff, landing))

    # ---- failure pieces ----------------------------------------------------------------------

    def cone(self, x, z, y=0.0):
        self.add({"prefab": "prefabs/parking-cone", "name": self._name("Cone"),
                  "position": [r3(x), r3(y), r3(z)]})
        self.skins.append(Box(x, z, 0, 0.56, 0.56, y, y + 0.9, "cone"))

    def cone_line(self, x0, z0, x1, z1, spacing=3.0, y=0.0):
        n = max(1, int(round(math.hypot(x1 - x0, z1 - z0) / spacing)))
        for i in range(n + 1):
            t = i / n
            self.cone(x0 + (x1 - x0) * t, z0 + (z1 - z0) * t, y)

    def _long_piece(self, prefab, base, x0, z0, x1, z1, height, thick, y=0.0):
        length = math.hypot(x1 - x0, z1 - z0)
        yaw = yaw_of(x1 - x0, z1 - z0)
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        s = {
            "Collider.size": [thick, height, r3(length)],
            "Collider.center": [0, r3(height / 2), 0],
            "Mesh:scale": [thick, height, r3(length)],
            "Mesh:position": [0, r3(height / 2), 0],
            "Skin:Collider.size": [r3(thick + 2 * SKIN), r3(height + 0.2), r3(length + 2 * SKIN)],
            "Skin:Collider.center": [0, r3((height + 0.2) / 2), 0],
            "Mesh:MeshRenderer.textureScale": [1, r3(max(1.0, length / 2))],
        }
        self.add({"prefab": prefab, "name": self._name(base),
                  "position": [r3(cx), r3(y), r3(cz)], "rotation": [0, r3(yaw), 0], "set": s})
        self.skins.append(Box(cx, cz, yaw, thick + 2 * SKIN, length + 2 * SKIN, y, y + height + 0.2, base.lower()))

    def wall(self, x0, z0, x1, z1, height=1.2, thick=0.3, y=0.0):
        self._long_piece("prefabs/parking-wall", "Wall", x0, z0, x1, z1, height, thick, y)

    def walls(self, points, **kw):
        for a, b in zip(points, points[1:]):
            self.wall(a[0], a[1], b[0], b[1], **kw)

    def barrier(self, x0, z0, x1, z1, y=0.0):
        self._long_piece("prefabs/parking-barrier", "Barrier", x0, z0, x1, z1, 0.9, 0.25, y)

    def barriers(self, points, y=0.0):
        for a, b in zip(points, points[1:]):
            self.barrier(a[0], a[1], b[0], b[1], y)

    def parked_car(self, x, z, yaw, color_index, y=0.0):
        self.add({"prefab": "prefabs/parking-parkedcar", "name": self._name("ParkedCar"),
                  "position": [r3(x), r3(y), r3(z)], "rotation": [0, r3(yaw), 0],
                  "set": {"Body:MeshRenderer.color": PARKED[color_index % len(PARKED)]}})
        self.skins.append(Box(x, z, yaw, 1.9 + 2 * SKIN, 4.6 + 2 * SKIN, y, y + 1.6, "parked car"))

    def parked_row(self, x0, z0, yaw_row, count, pitch, car_yaw, skip=(), y=0.0, lines=True, seed=0):
        """A row of bays along yaw_row from (x0, z0), `pitch` apart, cars facing car_yaw; the
        bays listed in `skip` stay empty."""
        fx, fz = heading(yaw_row)
        for i in range(count):
            x, z = x0 + fx * pitch * i, z0 + fz * pitch * i
            if lines:
                self.marked_bay(x, z, car_yaw, pitch - 0.1, 5.0, y)
            if i not in skip:
                self.parked_car(x, z, car_yaw, seed + i, y)

    # ---- the bay, checkpoints, coins ---------------------------------------------------------

    def bay(self, x, z, yaw, width, length, script, y=0.0):
        """The final bay: centre, facing and painted size; `script` is the mode's bay script."""
        zone = {"name": "BayZone", "tag": "ParkPoint",
                "components": [{"type": "Collider", "shape": "box", "size": [0.5, 0.6, 0.5],
                                "center": [0, 0.75, 0], "trigger": True},
                               {"type": script}]}
        self.add({"prefab": "prefabs/parking-bay", "name": "Bay", "position": [r3(x), r3(y), r3(z)],
                  "rotation": [0, r3(yaw), 0],
                  "set": {"Lines:scale": [width, 1, length],
                          "Target:scale": [r3(width - 0.3), 1, r3(length - 0.3)],
                          "Flare:position": [0, 2.6, r3(length / 2 + 0.4)],
                          "Zone:active": False},
                  "children": [zone]})
        self.bays += 1
        self.bay_pose = (x, z, yaw, width, length, y)

    def marked_bay(self, x, z, yaw, width=2.5, length=5.0, y=0.0):
        self.add({"prefab": "prefabs/parking-lines", "name": self._name("Lines"),
                  "position": [r3(x), r3(y), r3(z)], "rotation": [0, r3(yaw), 0],
                  "scale": [r3(width), 1, r3(length)]})

    def check(self, n, x, z, yaw, width=7.0):
        y, _ = self.height_at(x, z)
        self.add({"prefab": "prefabs/parking-checkpoint", "name": f"CheckPoint{n}",
                  "tag": f"Check{n}", "position": [r3(x), r3(y), r3(z)], "rotation": [0, r3(yaw), 0],
                  "set": {"Collider.size": [r3(width), 2.0, 1.2],
                          "PostL:position": [r3(width / 2), 0.6, 0],
                          "PostR:position": [r3(-width / 2), 0.6, 0]}})
        self.checks.append((n, x, z, yaw))

    def check_on_route(self, n, x, z, width=7.0):
        self.check(n, x, z, self.route_yaw_at(x, z), width)

    def coin(self, x, z):
        y, _ = self.height_at(x, z)
        yaw = self.route_yaw_at(x, z) if len(self.route) > 1 else 0.0
        self.add({"prefab": "prefabs/parking-coin", "name": self._name("Coin"),
                  "position": [r3(x), r3(y), r3(z)], "rotation": [0, r3(yaw), 0]})
        self.coins += 1

    # ---- decoration --------------------------------------------------------------------------

    def paint(self, x, z, yaw, width, length, texture, color=(1, 1, 1, 1), y=0.012):
        self.add({"name": self._name("Paint"), "position": [r3(x), r3(y), r3(z)],
                  "rotation": [0, r3(yaw), 0], "scale": [r3(width), 1, r3(length)],
                  "components": [{"type": "MeshRenderer", "mesh": "plane", "texture": texture,
                                  "color": list(color), "static": True}]})

    def lamp(self, x, z, y=0.0):
        self.add({"prefab": "prefabs/parking-lamp", "name": self._name("Lamp"),
                  "position": [r3(x), r3(y), r3(z)]})

    def tree(self, x, z, size=1.0):
        self.add({"prefab": "prefabs/parking-tree", "name": self._name("Tree"),
                  "position": [r3(x), 0, r3(z)], "scale": size})

    def building(self, x, z, yaw, w, h, d, color=(0.85, 0.82, 0.78, 1)):
        self.add({"name": self._name("Building"), "position": [r3(x), r3(h / 2), r3(z)],
                  "rotation": [0, r3(yaw), 0], "scale": [w, h, d],
                  "components": [{"type": "MeshRenderer", "mesh": "box", "texture": "windows",
                                  "color": list(color), "textureScale": [r3(w / 6), r3(h / 6)],
                                  "static": True}]})

    def block(self, x, y, z, yaw, w, h, d, texture="concrete", color=(0.72, 0.72, 0.7, 1)):
        """A drawn block with no collider (a roof, a sign, a hoarding high up)."""
        self.add({"name": self._name("Block"), "position": [r3(x), r3(y), r3(z)],
                  "rotation": [0, r3(yaw), 0], "scale": [r3(w), r3(h), r3(d)],
                  "components": [{"type": "MeshRenderer", "mesh": "box", "texture": texture,
                                  "color": list(color), "static": True}]})

    # ---- the autopilot's route ---------------------------------------------------------------

    def wp(self, x, z, reverse=False, speed=14, radius=1.5):
        self.route.append((x, z, reverse, speed, radius))

    def route_yaw_at(self, x, z):
        best, yaw = 1e9, 0.0
        for a, b in zip(self.route, self.route[1:]):
            d = point_segment((x, z), (a[0], a[1]), (b[0], b[1]))
            if d < best and (b[0], b[1]) != (a[0], a[1]):
                best = d
                dx, dz = b[0] - a[0], b[1] - a[1]
                if b[2]:
                    dx, dz = -dx, -dz
                yaw = yaw_of(dx, dz)
        return yaw

    def to_json(self):
        waypoints = []
        for (x, z, rev, sp, rad) in self.route:
            y, _ = self.height_at(x, z)
            waypoints.append({"position": [r3(x), r3(y), r3(z)], "reverse": rev, "speed": sp, "radius": rad})
        children = self.children + [{"name": "Route", "components": [{"type": "Route", "waypoints": waypoints}]}]
        return {"name": f"Level{self.number:02d}", "children": children}

    def text(self):
        return json.dumps(self.to_json(), indent=1) + "\n"


def point_segment(p, a, b):
    dx, dz = b[0] - a[0], b[1] - a[1]
    L = dx * dx + dz * dz
    t = 0 if L == 0 else max(0, min(1, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dz) / L))
    return math.hypot(p[0] - (a[0] + t * dx), p[1] - (a[1] + t * dz))


# ---- the fairness check --------------------------------------------------------------------------

def walk(route, step=0.25):
    """The route as poses (x, z, yaw, reverse, speed hint): straight legs, the car turned along
    its travel (against it on reverse legs), headings blended over a short window at corners."""
    pts = []
    for a, b in zip(route, route[1:]):
        dx, dz = b[0] - a[0], b[1] - a[1]
        L = math.hypot(dx, dz)
        if L < 1e-6:
            continue
        n = max(1, int(L / step))
        yaw = yaw_of(-dx, -dz) if b[2] else yaw_of(dx, dz)
        for i in range(n):
            t = i / n
            pts.append((a[0] + dx * t, a[1] + dz * t, yaw, b[2], b[3]))
    if pts:
        last = route[-1]
        pts.append((last[0], last[1], pts[-1][2], last[2], last[3]))
    out = []
    w = 6
    for i, (x, z, _, rev, sp) in enumerate(pts):
        sx = sz = 0.0
        for j in range(max(0, i - w), min(len(pts), i + w + 1)):
            if pts[j][3] != rev:
                continue
            fx, fz = heading(pts[j][2])
            sx += fx
            sz += fz
        out.append((x, z, yaw_of(sx, sz), rev, sp))
    return out


def wheels(x, z, yaw):
    fx, fz = heading(yaw)
    rx, rz = fz, -fx
    return [(x + fx * sf * WHEEL_Z + rx * sr * WHEEL_X, z + fz * sf * WHEEL_Z + rz * sr * WHEEL_X)
            for sf, sr in ((1, 1), (1, -1), (-1, 1), (-1, -1))]


def in_jump(course, x, z):
    """Whether a point lies over the gap of a jump (between take-off and landing)."""
    for (a, b) in course.jumps:
        ex, ez = a.x1, a.z1
        lx, lz = b.x0, b.z0
        gap = math.hypot(lx - ex, lz - ez)
        if gap < 1e-6:
            continue
        yaw = yaw_of(lx - ex, lz - ez)
        across, along = to_local(x, z, (ex + lx) / 2, (ez + lz) / 2, yaw)
        if abs(along) <= gap / 2 + WHEEL_Z + CAR_L / 2 and abs(across) <= max(a.width, b.width):
            return True
    return False


def flight(takeoff, landing, speed_kmh):
    """Where the car's centre comes down after leaving `takeoff` at this speed: the distance
    past the landing surface's start (negative: short of it)."""
    v = speed_kmh / 3.6
    theta = math.atan2(takeoff.h1 - takeoff.h0, takeoff.length)
    vx, vy = v * math.cos(theta), v * math.sin(theta)
    gap = math.hypot(landing.x0 - takeoff.x1, landing.z0 - takeoff.z1)
    t = 0.0
    while t < 5:
        t += 0.002
        d = vx * t
        y = takeoff.h1 + vy * t - GRAVITY * t * t / 2
        if d >= gap:
            s = d - gap
            if s > landing.length:
                return s
            ground = landing.h0 + (landing.h1 - landing.h0) * s / landing.length
            if y <= ground:
                return s
        elif y < 0:
            return d - gap
    return -1e9


def check(course):
    problems = []
    nums = sorted(n for (n, _, _, _) in course.checks)
    if not nums or nums[0] != 1 or nums != list(range(1, len(nums) + 1)):
        problems.append(f"checkpoints {nums}, expected 1 upwards")
    if course.bays != 1:
        problems.append("expected exactly one bay")
    if course.coins < 1:
        problems.append("no coins")
    if not course.skins:
        problems.append("nothing to avoid")
    if len(course.route) < 2 or course.route[0][:2] != (0, 0):
        problems.append("the route must start at the car's spawn (0, 0)")

    worst = (1e9, None, None)
    worst_edge = (1e9, None)
    last_h = None
    last_xz = None
    for (x, z, yaw, rev, sp) in walk(course.route):
        airborne = in_jump(course, x, z)
        hs, edge = [], 1e9
        for (wx, wz) in wheels(x, z, yaw):
            h, on = course.height_at(wx, wz)
            hs.append(h)
            if on is not None and h > 0.2:
                # Surfaces that meet at the same height make one road: the margin is the
                # widest any of them leaves.
                edge = min(edge, max(s.side_margin(wx, wz) for s in course.surfaces
                                     if s.contains(wx, wz) and abs(s.height(wx, wz) - h) < 0.05))
        h_car = sum(hs) / 4
        if not airborne:
            if edge < worst_edge[0]:
                worst_edge = (edge, (x, z))
            left = (hs[0] + hs[2]) / 2
            right = (hs[1] + hs[3]) / 2
            if abs(left - right) > MAX_STEP:
                problems.append(f"the car tips over a side edge at ({x:.1f}, {z:.1f}): "
                                f"wheels at {left:.2f} m and {right:.2f} m")
                break
            if last_h is not None:
                run = math.hypot(x - last_xz[0], z - last_xz[1])
                if abs(h_car - last_h) > MAX_SLOPE * run + MAX_STEP:
                    problems.append(f"a step of {h_car - last_h:+.2f} m at ({x:.1f}, {z:.1f})")
                    break
        last_h, last_xz = h_car, (x, z)
        base = min(hs)
        if airborne:
            # In the air the car is no lower than the lower of the lip and the landing.
            base = min(min(a.h1, b.h0) for (a, b) in course.jumps) - 0.3
        for box in course.skins:
            # Only a skin at the car's height can be touched.
            if box.y1 < base + BODY_BOTTOM - 0.02 or box.y0 > base + BODY_TOP:
                continue
            d = car_box_distance(x, z, yaw, box)
            if d < worst[0]:
                worst = (d, (x, z, yaw), box)
    if worst[0] < ROUTE_MARGIN:
        x, z, yaw = worst[1]
        b = worst[2]
        problems.append(f"the route passes {worst[0]:.2f} m from a {b.what} at ({b.cx:.1f}, {b.cz:.1f}), "
                        f"car at ({x:.1f}, {z:.1f}) yaw {yaw:.0f}")
    if worst_edge[0] < EDGE_MARGIN:
        problems.append(f"a wheel comes {worst_edge[0]:.2f} m from the edge of a raised surface at "
                        f"({worst_edge[1][0]:.1f}, {worst_edge[1][1]:.1f})")
    for s in course.surfaces:
        if abs(s.slope()) > MAX_SLOPE:
            problems.append(f"a {s.kind} at ({s.cx:.1f}, {s.cz:.1f}) climbs {s.slope():.2f}, steeper than {MAX_SLOPE}")
    for (a, b) in course.jumps:
        hint = speed_at(course, a.x1, a.z1)
        for f in JUMP_SPEEDS:
            s = flight(a, b, hint * f)
            if s < WHEEL_Z + 0.6 or s > b.length - CAR_L:
                problems.append(f"the jump at ({a.x1:.1f}, {a.z1:.1f}) at {hint * f:.0f} km/h lands {s:.1f} m "
                                f"into a {b.length:.0f} m landing")
    for (n, x, z, yaw) in course.checks:
        base, _ = course.height_at(x, z)
        for box in course.skins:
            if box.y1 < base + BODY_BOTTOM or box.y0 > base + BODY_TOP:
                continue
            d = car_box_distance(x, z, yaw, box)
            if d < 0.4:
                problems.append(f"a car at Check{n} is {d:.2f} m from a {box.what}")
                break
        if in_jump(course, x, z):
            problems.append(f"Check{n} lies over a jump's gap")
        ry = course.route_yaw_at(x, z)
        if abs((yaw - ry + 180) % 360 - 180) > 20:
            problems.append(f"Check{n} faces {yaw:.0f} but the route runs {ry:.0f} there")
    return problems, min(worst[0], 99.0)


def speed_at(course, x, z):
    """The speed hint of the route leg nearest a point, km/h."""
    best, hint = 1e9, 0
    for a, b in zip(course.route, course.route[1:]):
        d = point_segment((x, z), (a[0], a[1]), (b[0], b[1]))
        if d < best:
            best, hint = d, b[3]
    return hint
