#!/usr/bin/env python3
"""Builds the ten mode-1 parking levels (levelNN.json beside this file) and checks them.

Each level is a prefab the ParkingMode1 scene includes as an inactive group. The car starts
every level at the origin facing +Z; a level lays its course out from there. Run it after a
change and commit the JSON it writes:

    python3 assets/levels/mode1/make_levels.py           # write and check
    python3 assets/levels/mode1/make_levels.py --check   # check only
    python3 assets/levels/mode1/make_levels.py --sizes   # the car sizes the check uses

The check walks the widest and longest of the cars (their sizes from assets/vehicles/, the
cars' description files) along each level's route, with its heading
following the route (backwards on reverse legs), and fails when it comes closer than the
margin to a failure skin, or when a car put at a checkpoint's pose would touch one.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
VEHICLES = os.path.join(HERE, "..", "..", "vehicles")
MODE1_CARS = ["car1", "car2", "car3", "car4"]  # every car may be driven in every level


def vehicle_size(name):
    """Width and length of a vehicle, as its description file gives them."""
    with open(os.path.join(VEHICLES, name + ".json")) as f:
        w, _, length = json.load(f)["size"]
    return w, length


CAR_W = max(vehicle_size(n)[0] for n in MODE1_CARS)  # the widest car
CAR_L = max(vehicle_size(n)[1] for n in MODE1_CARS)  # the longest car
FINAL_RADIUS = 0.8       # the autopilot stops this close to the bay centre (the bay judges the rest)
ROUTE_MARGIN = 0.30      # what the walk along the route must keep from every failure skin
SKIN = 0.06              # how much larger the failure skin is than the solid it wraps
PARALLEL_REVERSE_KMH = 5   # the reverse limit of the kerbside levels
LINE = 1 / 16            # a painted line's width, as a share of the bay's size (half each side)


def r3(v):
    return round(v, 3)


def heading(yaw):
    a = math.radians(yaw)
    return math.sin(a), math.cos(a)


def yaw_of(dx, dz):
    return math.degrees(math.atan2(dx, dz))


class Level:
    def __init__(self, number, title):
        self.number = number
        self.title = title
        self.children = []
        self.route = []        # (x, z, reverse, speed, radius)
        self.boxes = []        # failure skins as (cx, cz, yaw, width, length)
        self.circles = []      # failure skins as (cx, cz, radius)
        self.checks = []       # (n, x, z, yaw)
        self.counts = {}
        self._names = {}

    def _name(self, base):
        self._names[base] = self._names.get(base, 0) + 1
        return f"{base}{self._names[base]}"

    def add(self, obj):
        self.children.append(obj)
        return obj

    # ---- pieces that fail the level when touched --------------------------------------------

    def cone(self, x, z):
        self.add({"prefab": "prefabs/parking-cone", "name": self._name("Cone"),
                  "position": [r3(x), 0, r3(z)]})
        self.circles.append((x, z, 0.28))

    def cone_line(self, x0, z0, x1, z1, spacing=3.0):
        n = max(1, int(round(math.hypot(x1 - x0, z1 - z0) / spacing)))
        for i in range(n + 1):
            t = i / n
            self.cone(x0 + (x1 - x0) * t, z0 + (z1 - z0) * t)

    def _long_piece(self, prefab, base, x0, z0, x1, z1, height, thick, texture=None, color=None):
        length = math.hypot(x1 - x0, z1 - z0)
        yaw = yaw_of(x1 - x0, z1 - z0)
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        s = {
            "Collider.size": [thick, height, r3(length)],
            "Collider.center": [0, height / 2, 0],
            "Mesh:scale": [thick, height, r3(length)],
            "Mesh:position": [0, height / 2, 0],
            "Skin:Collider.size": [r3(thick + 2 * SKIN), r3(height + 0.2), r3(length + 2 * SKIN)],
            "Skin:Collider.center": [0, r3((height + 0.2) / 2), 0],
            "Mesh:MeshRenderer.textureScale": [1, r3(max(1.0, length / 2))],
        }
        if texture:
            s["Mesh:MeshRenderer.texture"] = texture
        if color:
            s["Mesh:MeshRenderer.color"] = color
        self.add({"prefab": prefab, "name": self._name(base),
                  "position": [r3(cx), 0, r3(cz)], "rotation": [0, r3(yaw), 0], "set": s})
        self.boxes.append((cx, cz, yaw, thick + 2 * SKIN, length + 2 * SKIN))

    def wall(self, x0, z0, x1, z1, height=1.2, thick=0.3):
        self._long_piece("prefabs/parking-wall", "Wall", x0, z0, x1, z1, height, thick)

    def walls(self, points, **kw):
        for (a, b) in zip(points, points[1:]):
            self.wall(a[0], a[1], b[0], b[1], **kw)

    def barrier(self, x0, z0, x1, z1):
        self._long_piece("prefabs/parking-barrier", "Barrier", x0, z0, x1, z1, 0.9, 0.25)

    def barriers(self, points):
        for (a, b) in zip(points, points[1:]):
            self.barrier(a[0], a[1], b[0], b[1])

    def parked_car(self, x, z, yaw, color):
        self.add({"prefab": "prefabs/parking-parkedcar", "name": self._name("ParkedCar"),
                  "position": [r3(x), 0, r3(z)], "rotation": [0, r3(yaw), 0],
                  "set": {"Body:MeshRenderer.color": color}})
        self.boxes.append((x, z, yaw, 1.9 + 2 * SKIN, 4.6 + 2 * SKIN))

    def corridor(self, path, half_width, piece="wall", every=2, sides=(True, True)):
        """Failure walls (or barriers) either side of a centre path, `half_width` out."""
        left, right = [], []
        for i, (x, z) in enumerate(path):
            a = path[max(0, i - 1)]
            b = path[min(len(path) - 1, i + 1)]
            dx, dz = b[0] - a[0], b[1] - a[1]
            n = math.hypot(dx, dz)
            nx, nz = dz / n, -dx / n
            left.append((x - nx * half_width, z - nz * half_width))
            right.append((x + nx * half_width, z + nz * half_width))
        put = self.walls if piece == "wall" else self.barriers
        for side, pts in zip(sides, (left, right)):
            if side:
                chosen = pts[::every]
                if chosen[-1] != pts[-1]:
                    chosen.append(pts[-1])
                put(chosen)

    # ---- the bay, checkpoints, coins -----------------------------------------------------------

    def bay(self, x, z, yaw, width, length, either_way=True):
        """The final bay: centre, facing (the way a parked car points) and painted size. It
        counts a car stopped with every tyre inside the middle of its lines and turned along
        it (either way round unless the level is about parking one way)."""
        inner_w, inner_l = width * (1 - LINE), length * (1 - LINE)
        self.add({"prefab": "prefabs/parking-bay", "name": "Bay", "position": [r3(x), 0, r3(z)],
                  "rotation": [0, r3(yaw), 0],
                  "set": {"Lines:scale": [width, 1, length],
                          "LinesInside:scale": [width, 1, length],
                          "Target:scale": [r3(width - 0.3), 1, r3(length - 0.3)],
                          "Flare:position": [0, 2.6, r3(length / 2 + 0.4)],
                          "ParkingBay.width": r3(inner_w), "ParkingBay.length": r3(inner_l),
                          "ParkingBay.eitherWay": either_way,
                          "Zone:Collider.size": [r3(inner_w), 1.0, r3(inner_l)]}})
        self.counts["bay"] = self.counts.get("bay", 0) + 1
        self.bay_rect = (x, z, yaw, inner_w, inner_l, either_way)

    def marked_bay(self, x, z, yaw, width=2.6, length=5.0):
        """Painted lines of an ordinary bay (no zone): the look of a car park."""
        self.add({"prefab": "prefabs/parking-lines", "name": self._name("Lines"),
                  "position": [r3(x), 0, r3(z)], "rotation": [0, r3(yaw), 0],
                  "scale": [width, 1, length]})

    def check(self, n, x, z, yaw, width=7.0):
        self.add({"prefab": "prefabs/parking-checkpoint", "name": f"CheckPoint{n}",
                  "tag": f"Check{n}", "position": [r3(x), 0, r3(z)], "rotation": [0, r3(yaw), 0],
                  "set": {"Collider.size": [width, 2.0, 1.2],
                          "PostL:position": [r3(width / 2), 0.6, 0],
                          "PostR:position": [r3(-width / 2), 0.6, 0]}})
        self.checks.append((n, x, z, yaw))

    def check_on_route(self, n, x, z, width=7.0):
        """A checkpoint at (x, z) turned along the route's direction there."""
        self.check(n, x, z, self.route_yaw_at(x, z), width)

    def coin(self, x, z):
        """A coin turned to face a car coming along the route."""
        yaw = self.route_yaw_at(x, z) if len(self.route) > 1 else 0.0
        self.add({"prefab": "prefabs/parking-coin", "name": self._name("Coin"),
                  "position": [r3(x), 0, r3(z)], "rotation": [0, r3(yaw), 0]})
        self.counts["coin"] = self.counts.get("coin", 0) + 1

    # ---- decoration ----------------------------------------------------------------------------

    def paint(self, x, z, yaw, width, length, texture, color=(1, 1, 1, 1), y=0.012):
        self.add({"name": self._name("Paint"), "position": [r3(x), y, r3(z)],
                  "rotation": [0, r3(yaw), 0], "scale": [r3(width), 1, r3(length)],
                  "components": [{"type": "MeshRenderer", "mesh": "plane", "texture": texture,
                                  "color": list(color), "static": True}]})

    def centre_line(self, x0, z0, x1, z1):
        length = math.hypot(x1 - x0, z1 - z0)
        self.paint((x0 + x1) / 2, (z0 + z1) / 2, yaw_of(x1 - x0, z1 - z0), 0.25, length,
                   "dashes", (1, 0.85, 0.2, 1))

    def lamp(self, x, z):
        self.add({"prefab": "prefabs/parking-lamp", "name": self._name("Lamp"),
                  "position": [r3(x), 0, r3(z)]})

    def tree(self, x, z, size=1.0):
        self.add({"prefab": "prefabs/parking-tree", "name": self._name("Tree"),
                  "position": [r3(x), 0, r3(z)], "scale": size})

    def building(self, x, z, yaw, w, h, d):
        self.add({"name": self._name("Building"), "position": [r3(x), r3(h / 2), r3(z)],
                  "rotation": [0, r3(yaw), 0], "scale": [w, h, d],
                  "components": [{"type": "MeshRenderer", "mesh": "box", "texture": "windows",
                                  "color": [0.85, 0.82, 0.78, 1], "textureScale": [r3(w / 6), r3(h / 6)],
                                  "static": True}]})

    # ---- the autopilot's route -----------------------------------------------------------------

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
                    dx, dz = -dx, -dz  # on a reverse leg the car faces against its travel
                yaw = yaw_of(dx, dz)
        return yaw

    def to_json(self):
        waypoints = [{"position": [r3(x), 0, r3(z)], "reverse": rev, "speed": sp, "radius": rad}
                     for (x, z, rev, sp, rad) in self.route]
        self.children.append({"name": "Route", "components": [{"type": "Route", "waypoints": waypoints}]})
        return {"name": f"Level{self.number:02d}", "children": self.children}


# ---- 2D geometry for the check ---------------------------------------------------------------

def point_segment(p, a, b):
    ax, az = a
    bx, bz = b
    dx, dz = bx - ax, bz - az
    L = dx * dx + dz * dz
    t = 0 if L == 0 else max(0, min(1, ((p[0] - ax) * dx + (p[1] - az) * dz) / L))
    return math.hypot(p[0] - (ax + t * dx), p[1] - (az + t * dz))


def rect_corners(cx, cz, yaw, w, l):
    fx, fz = heading(yaw)
    rx, rz = fz, -fx  # a perpendicular
    out = []
    for sf, sr in ((1, 1), (1, -1), (-1, -1), (-1, 1)):
        out.append((cx + fx * sf * l / 2 + rx * sr * w / 2, cz + fz * sf * l / 2 + rz * sr * w / 2))
    return out


def to_local(p, cx, cz, yaw):
    fx, fz = heading(yaw)
    rx, rz = fz, -fx
    dx, dz = p[0] - cx, p[1] - cz
    return dx * rx + dz * rz, dx * fx + dz * fz  # (across, along)


def point_rect_distance(p, rect):
    cx, cz, yaw, w, l = rect
    a, b = to_local(p, cx, cz, yaw)
    da = max(0, abs(a) - w / 2)
    db = max(0, abs(b) - l / 2)
    return math.hypot(da, db)


def rect_rect_distance(r1, r2):
    # Convex rectangles: the distance is reached at a corner of one against the other, or 0
    # when they overlap (a corner inside, or crossing edges, caught by edge samples).
    best = 1e9
    for (ra, rb) in ((r1, r2), (r2, r1)):
        cs = rect_corners(*ra)
        for i in range(4):
            p, q = cs[i], cs[(i + 1) % 4]
            for k in range(9):
                t = k / 8
                best = min(best, point_rect_distance((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t), rb))
    return best


def rect_circle_distance(rect, circle):
    cx, cz, r = circle
    return max(0.0, point_rect_distance((cx, cz), rect) - r)


def car_clearance(level, x, z, yaw):
    car = (x, z, yaw, CAR_W, CAR_L)
    best, what = 1e9, None
    for b in level.boxes:
        d = rect_rect_distance(car, b)
        if d < best:
            best, what = d, ("box", b)
    for c in level.circles:
        d = rect_circle_distance(car, c)
        if d < best:
            best, what = d, ("cone", c)
    return best, what


def smooth_route(route, step=0.25):
    """The route as a chain of poses: points along straight legs, the car turned along its travel
    (against it on reverse legs); corners are rounded a little the way the autopilot drives."""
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
            pts.append((a[0] + dx * t, a[1] + dz * t, yaw, b[2]))
    last = route[-1]
    if pts:
        pts.append((last[0], last[1], pts[-1][2], last[2]))
    # Headings blended over a short window so corners turn gradually, as a real car does.
    out = []
    w = 6
    for i, (x, z, _, rev) in enumerate(pts):
        sx = sz = 0.0
        for j in range(max(0, i - w), min(len(pts), i + w + 1)):
            if pts[j][3] != rev:
                continue
            fx, fz = heading(pts[j][2])
            sx += fx
            sz += fz
        out.append((x, z, yaw_of(sx, sz), rev))
    return out


def check_level(level):
    problems = []
    nums = sorted(n for (n, _, _, _) in level.checks)
    if nums != [1, 2, 3]:
        problems.append(f"checkpoints {nums}, expected 1, 2, 3")
    if level.counts.get("bay") != 1:
        problems.append("expected exactly one bay")
    if level.counts.get("coin", 0) < 1:
        problems.append("no coins")
    if not level.boxes and not level.circles:
        problems.append("nothing to avoid")
    if len(level.route) < 2 or level.route[0][:2] != (0, 0):
        problems.append("the route must start at the car's spawn (0, 0)")
    worst = (1e9, None, None)
    for (x, z, yaw, _) in smooth_route(level.route):
        d, what = car_clearance(level, x, z, yaw)
        if d < worst[0]:
            worst = (d, (x, z, yaw), what)
    if worst[0] < ROUTE_MARGIN:
        (x, z, yaw) = worst[1]
        problems.append(f"the route passes {worst[0]:.2f} m from a {worst[2][0]} at "
                        f"({worst[2][1][0]:.1f}, {worst[2][1][1]:.1f}), car at ({x:.1f}, {z:.1f}) yaw {yaw:.0f}")
    for (n, x, z, yaw) in level.checks:
        d, what = car_clearance(level, x, z, yaw)
        if d < 0.4:
            problems.append(f"a car at Check{n} is {d:.2f} m from a {what[0]}")
        ry = level.route_yaw_at(x, z)
        diff = abs((yaw - ry + 180) % 360 - 180)
        if diff > 20:
            problems.append(f"Check{n} faces {yaw:.0f} but the route runs {ry:.0f} there")
    return problems, worst[0]


# ---- coins along the route -------------------------------------------------------------------

COIN_VALUE = 10          # what a coin picked up credits
SECOND_CAR_PRICE = 1500  # the showroom's second car
COIN_SPACING = 1.8      # metres between coins of a row
COIN_CLEAR = 1.25       # what a coin keeps from every failure skin (its pick-up sphere is 0.8 m)
RISK_OFFSET = 1.9       # how far a risky coin sits beside the route
RISK_EVERY = 3          # every so many coins of a row, one beside it
BAY_KEEP = 6.0          # no row coins this close to the bay: the approach stays clear
START_KEEP = 4.0        # nor right at the spawn
CHECK_KEEP = 3.3        # nor where a continue puts the car down


def coin_gap(level, x, z):
    """Distance from a coin at (x, z) to the nearest failure skin."""
    best = 1e9
    for b in level.boxes:
        best = min(best, point_rect_distance((x, z), b))
    for (cx, cz, r) in level.circles:
        best = min(best, math.hypot(x - cx, z - cz) - r)
    return best


def coin_rows(level):
    """Rows of coins along the route, so that a level driven once pays its way to the second car,
    with now and then one a little off the line for a driver who dares. Coins keep clear of the
    failure skins, of one another and of the bay's approach."""
    bay = level.route[-1]
    placed = [(c["position"][0], c["position"][2]) for c in level.children
              if c.get("prefab") == "prefabs/parking-coin"]

    def free(x, z):
        return (coin_gap(level, x, z) >= COIN_CLEAR
                and math.hypot(x - bay[0], z - bay[1]) >= BAY_KEEP
                and math.hypot(x, z) >= START_KEEP
                and all(math.hypot(x - cx, z - cz) >= CHECK_KEEP for (_, cx, cz, _) in level.checks)
                and all(math.hypot(x - px, z - pz) >= COIN_SPACING * 0.8 for px, pz in placed))

    ahead = COIN_SPACING  # how far along the route the next coin is due
    n = 0
    for a, b in zip(level.route, level.route[1:]):
        dx, dz = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dz)
        if length < 1e-6:
            continue
        ux, uz = dx / length, dz / length
        t = ahead
        while t <= length:
            x, z = a[0] + ux * t, a[1] + uz * t
            if free(x, z):
                level.coin(x, z)
                placed.append((x, z))
                n += 1
                if n % RISK_EVERY == 0:
                    for side in (1, -1):
                        rx, rz = x + uz * RISK_OFFSET * side, z - ux * RISK_OFFSET * side
                        if free(rx, rz):
                            level.coin(rx, rz)
                            placed.append((rx, rz))
                            break
            t += COIN_SPACING
        ahead = t - length


# ---- the ten levels ------------------------------------------------------------------------------

PARKED = [[0.75, 0.12, 0.12, 1], [0.15, 0.3, 0.7, 1], [0.9, 0.9, 0.92, 1], [0.2, 0.2, 0.22, 1],
          [0.85, 0.6, 0.1, 1], [0.25, 0.55, 0.3, 1]]


def car_colour(i):
    return PARKED[i % len(PARKED)]


def surroundings(L, x0, z0, x1, z1):
    """Lamps and trees outside the course: the look of a car park at the edge of town."""
    for z in range(int(z0), int(z1) + 1, 18):
        L.lamp(x0 - 2.5, z)
        L.lamp(x1 + 2.5, z + 9)
    for i, z in enumerate(range(int(z0) + 4, int(z1) + 1, 14)):
        L.tree(x0 - 7 - (i % 2) * 2, z, 1.0 + 0.2 * (i % 3))
        L.tree(x1 + 7 + (i % 2) * 2, z + 5, 1.1 - 0.1 * (i % 2))


def level1():
    L = Level(1, "A straight run into a wide bay")
    L.wp(0, 0, speed=18)
    L.wp(0, 28, speed=18)
    L.wp(0, 40, speed=8, radius=FINAL_RADIUS)
    L.cone_line(-4.5, 3, -4.5, 45, 3.5)
    L.cone_line(4.5, 3, 4.5, 36, 3.5)
    L.cone_line(3.2, 37.5, 3.2, 43.5, 3.0)
    L.barrier(-4.5, 45.5, 3.5, 45.5)
    L.check_on_route(1, 0, 10, 8.0)
    L.check_on_route(2, 0, 20, 8.0)
    L.check_on_route(3, 0, 30, 8.0)
    for z in (6, 15, 25):
        L.coin(0, z)
    L.coin(2.2, 33)
    L.bay(0, 40, 0, 4.0, 6.8)
    L.centre_line(0, 2, 0, 35)
    for z in (12, 20, 28):
        L.marked_bay(-7.5, z, 90, 2.6, 5.0)
        L.marked_bay(7.5, z, -90, 2.6, 5.0)
    surroundings(L, -11, -4, 11, 50)
    return L


def level2():
    L = Level(2, "One turn")
    L.wp(0, 0, speed=16)
    L.wp(0, 14, speed=16)
    L.wp(0, 22, speed=10)
    for a in (165, 150, 135, 120, 105):
        t = math.radians(a)
        L.wp(10 + 10 * math.cos(t), 22 + 10 * math.sin(t), speed=10)
    L.wp(10, 32, speed=12)
    L.wp(24, 32, speed=12)
    L.wp(36, 32, speed=7, radius=FINAL_RADIUS)
    L.walls([(-5.5, -2), (-5.5, 38), (44, 38), (44, 27)])
    L.walls([(5.5, -2), (5.5, 24), (8, 26.5), (30, 26.5)])
    L.cone_line(30, 26.5, 33, 26.5, 3)
    L.cone_line(33.2, 28.6, 39, 28.6, 2.9)
    L.cone_line(33.2, 35.4, 39, 35.4, 2.9)
    L.check_on_route(1, 0, 10, 9.0)
    L.check_on_route(2, 16, 32, 9.0)
    L.check_on_route(3, 26, 32, 9.0)
    L.coin(0, 6)
    L.coin(0, 17)
    L.coin(2.9, 29.1)
    L.coin(20, 32)
    L.coin(29, 34.2)
    L.bay(36, 32, 90, 3.6, 6.4)
    L.centre_line(0, 2, 0, 20)
    L.centre_line(12, 32, 30, 32)
    surroundings(L, -9, -4, 9, 26)
    L.building(18, 46, 0, 30, 12, 8)
    return L


def level3():
    L = Level(3, "Cone slalom")
    L.wp(0, 0, speed=12)
    L.wp(0, 4, speed=12)
    for k in range(0, 21):
        z = 5 + k * 2.1
        L.wp(2.4 * math.sin(math.pi * (z - 5) / 14), z, speed=11)
    L.wp(0, 52, speed=10)
    L.wp(0, 62, speed=6, radius=FINAL_RADIUS)
    for z in (12, 26, 40):
        L.cone(0, z)
    L.cone_line(-6, 2, -6, 66, 3.2)
    L.cone_line(6, 2, 6, 56, 3.2)
    L.parked_car(3.1, 62, 0, car_colour(0))
    L.parked_car(-3.1, 62, 0, car_colour(1))
    L.barrier(-4.6, 66.2, 4.6, 66.2)
    L.check_on_route(1, 2.4 * math.sin(math.pi * 14 / 14), 19, 10.0)
    L.check_on_route(2, 2.4 * math.sin(math.pi * 28 / 14), 33, 10.0)
    L.check_on_route(3, 0, 50, 10.0)
    L.coin(2.4, 12)
    L.coin(-2.4, 26)
    L.coin(2.4, 40)
    L.coin(-4.3, 19)
    L.coin(0, 56)
    L.bay(0, 62, 0, 3.1, 5.6)
    for z in (10, 20, 30, 40, 50):
        L.marked_bay(-9, z, 90)
        L.marked_bay(9, z, -90)
    surroundings(L, -12, -4, 12, 68)
    return L


def level4():
    L = Level(4, "Reverse into a bay")
    L.wp(0, 0, speed=14)
    L.wp(0, 24, speed=12)
    L.wp(0, 38, speed=7, radius=0.6)
    R = 6.5
    for a in (170, 155, 140, 125, 110, 95):
        t = math.radians(a)
        L.wp(R + R * math.cos(t), 38 - R * math.sin(t), reverse=True, speed=5)
    L.wp(R, 38 - R, reverse=True, speed=4)
    L.wp(8.6, 38 - R, reverse=True, speed=3, radius=FINAL_RADIUS)
    zb = 38 - R
    # The bay row on the right: the target between two parked cars.
    L.bay(8.6, zb, -90, 3.3, 5.6, either_way=False)
    L.parked_car(8.6, zb + 3.4, -90, car_colour(2))
    L.parked_car(8.6, zb - 3.4, -90, car_colour(3))
    L.parked_car(8.6, zb - 6.8, -90, car_colour(4))
    L.marked_bay(8.6, zb + 3.4, -90, 3.3, 5.6)
    L.marked_bay(8.6, zb - 3.4, -90, 3.3, 5.6)
    L.marked_bay(8.6, zb - 6.8, -90, 3.3, 5.6)
    L.wall(11.8, zb - 9, 11.8, zb + 6)
    L.cone_line(6.4, zb + 5.6, 6.4, 44, 3)
    L.walls([(-5.5, -2), (-5.5, 45.5), (6.4, 45.5)])
    L.cone_line(5.5, 0, 5.5, zb - 9, 3)
    L.check_on_route(1, 0, 10, 9.0)
    L.check_on_route(2, 0, 20, 9.0)
    L.check(3, 0, 33, 0, 9.0)
    L.coin(0, 6)
    L.coin(0, 15)
    L.coin(-2.5, 27)
    L.coin(1.2, 42)
    L.centre_line(0, 2, 0, 30)
    surroundings(L, -9, -4, 13, 46)
    return L


def level5():
    L = Level(5, "Barrier corridor")
    L.wp(0, 0, speed=12)
    path = [(0, z) for z in (0, 4, 8)]
    A, D, z0 = 5.0, 18.0, 8.0
    for k in range(1, 13):
        z = z0 + k * D / 12
        path.append((A * (1 - math.cos(math.pi * (z - z0) / D)) / 2, z))
    for z in (30, 34):
        path.append((A, z))
    z1 = 34.0
    for k in range(1, 13):
        z = z1 + k * D / 12
        path.append((A - A * (1 - math.cos(math.pi * (z - z1) / D)) / 2, z))
    path.append((0, 56))
    for (x, z) in path[1:]:
        L.wp(x, z, speed=10)
    L.wp(0, 62, speed=6)
    L.wp(0, 66, speed=4, radius=FINAL_RADIUS)
    # Barriers either side of the path, 2.2 m out, from z = 6 to z = 58.
    left, right = [], []
    for i, (x, z) in enumerate(path):
        if z < 6:
            continue
        a = path[max(0, i - 1)]
        b = path[min(len(path) - 1, i + 1)]
        dx, dz = b[0] - a[0], b[1] - a[1]
        n = math.hypot(dx, dz)
        nx, nz = dz / n, -dx / n
        left.append((x - nx * 2.25, z - nz * 2.25))
        right.append((x + nx * 2.25, z + nz * 2.25))
    L.barriers(left[::2] + [left[-1]])
    L.barriers(right[::2] + [right[-1]])
    L.cone_line(-2.25, 57, -2.25, 70, 3.2)
    L.cone_line(2.25, 57, 2.25, 62.5, 3)
    L.parked_car(3.1, 66, 0, car_colour(5))
    L.barrier(-2.25, 69.6, 2.0, 69.6)
    L.check_on_route(1, 0, 6, 6.0)
    L.check_on_route(2, 5, 32, 6.0)
    L.check_on_route(3, 0, 57.5, 6.0)
    L.coin(0, 3)
    L.coin(2.5, 17)
    L.coin(5, 30)
    L.coin(2.5, 43)
    L.coin(0, 60)
    L.bay(0, 66, 0, 3.0, 5.6)
    surroundings(L, -8, -4, 10, 70)
    return L


def s_arcs(x0, z0, lat, R, n=8):
    """Centre path of a car backing down -Z and moving over by `lat` (+X) on two arcs of
    radius R, the way a driver parks parallel: points after (x0, z0), and the final z."""
    th = math.acos(1 - lat / (2 * R))
    ze = z0 - 2 * R * math.sin(th)
    pts = []
    for k in range(1, n + 1):
        a = th * k / n
        pts.append((x0 + R - R * math.cos(a), z0 - R * math.sin(a)))
    for k in range(1, n + 1):
        a = th * (1 - k / n)
        pts.append((x0 + lat - R + R * math.cos(a), ze + R * math.sin(a)))
    return pts, ze


def level6():
    L = Level(6, "Parallel parking")
    lat, R = 3.2, 5.0
    b_car = 27.0                    # the parked car ahead of the gap
    # The bay sits where a driver who backs up until the rear is level with that car's bumper
    # and then turns in on full lock ends up; the autopilot's wider arcs start further up.
    zbay = b_car - 2.3 - 2.5 - 3.25
    a_car = zbay - 3.25 - 0.75 - 2.3  # the car behind the gap
    zs = zbay + 2 * R * math.sin(math.acos(1 - lat / (2 * R)))
    pts, _ = s_arcs(0, zs, lat, R)
    L.wp(0, 0, speed=14)
    L.wp(0, 20, speed=10)
    L.wp(0, 31, speed=6, radius=0.6)
    L.wp(0, zs, reverse=True, speed=4)
    for i, (x, z) in enumerate(pts[:-1]):
        # The car may be stopped in the bay before the last arc ends: wide radii there.
        L.wp(x, z, reverse=True, speed=3, radius=1.5 if i < len(pts) // 2 else 2.2)
    L.wp(lat, zbay, reverse=True, speed=2, radius=FINAL_RADIUS)
    # Kerbside row: parked cars either side of the gap, a fence behind the pavement.
    L.parked_car(lat, a_car, 0, car_colour(0))
    L.parked_car(lat, a_car - 5.6, 0, car_colour(3))
    L.parked_car(lat, b_car, 0, car_colour(1))
    L.parked_car(lat, b_car + 5.8, 0, car_colour(2))
    L.bay(lat, zbay, 0, 2.6, 6.5)
    # Parallel parking is done at walking pace in reverse: each moment a lock is held too
    # long or too short then costs a driver only a few centimetres.
    L.add({"name": "Pace", "components": [{"type": "LevelPace", "reverseLimitKmh": PARALLEL_REVERSE_KMH}]})
    L.wall(5.9, -2, 5.9, 40)
    L.walls([(-5.0, -2), (-5.0, 40), (5.9, 40)])
    L.check_on_route(1, 0, 6, 9.0)
    L.check_on_route(2, 0, 14, 9.0)
    L.check(3, 0, 29, 0, 9.0)
    L.coin(0, 3)
    L.coin(0, 10)
    L.coin(-2.5, 22)
    L.coin(0, 17.5)
    L.coin(0, 36)
    L.paint(4.9, 19, 0, 0.3, 42, "none", (0.75, 0.75, 0.72, 1), 0.015)
    L.centre_line(-1.8, 2, -1.8, 38)
    surroundings(L, -8, -4, 9, 42)
    L.building(12, 18, 0, 6, 10, 30)
    return L


def level7():
    L = Level(7, "A diagonal bay between parked cars")
    L.wp(0, 0, speed=14)
    L.wp(0, 18, speed=10)
    L.wp(0, 24, speed=8)
    # Swing right into a bay turned 45 degrees.
    bx, bz = 6.6, 33.4
    for a in (170, 155, 140, 125):
        t = math.radians(a)
        cx, cz = 8.0, 24.0
        L.wp(cx + 8.0 * math.cos(t), cz + 8.0 * math.sin(t), speed=6)
    L.wp(bx - 2.0 * 0.7071, bz - 2.0 * 0.7071, speed=5)
    L.wp(bx, bz, speed=3, radius=FINAL_RADIUS)
    step = 3.0 / 0.7071
    L.bay(bx, bz, 45, 3.0, 5.6, either_way=False)
    for k in (-2, -1, 1, 2):
        x, z = bx, bz + k * step
        L.parked_car(x, z, 45, car_colour(k + 3))
        L.marked_bay(x, z, 45, 3.0, 5.6)
    L.wall(11.4, 18, 11.4, 48)
    L.walls([(-5.0, -2), (-5.0, 48), (11.4, 48)])
    L.cone_line(5.0, -1, 5.0, 17.5, 3)
    L.check_on_route(1, 0, 8, 9.0)
    L.check_on_route(2, 0, 16, 9.0)
    L.check_on_route(3, 2.4, 29.5, 6.0)
    L.coin(0, 4)
    L.coin(0, 12)
    L.coin(-2.5, 30)
    L.coin(1.0, 26.5)
    L.centre_line(0, 2, 0, 20)
    surroundings(L, -8, -4, 14, 50)
    return L


class Track:
    """A centre line built from straights and arcs, sampled every half metre."""

    def __init__(self, x=0.0, z=0.0, yaw=0.0):
        self.points = [(x, z)]
        self.yaw = yaw

    def straight(self, length):
        x, z = self.points[-1]
        fx, fz = heading(self.yaw)
        n = max(1, int(round(length / 0.5)))
        for k in range(1, n + 1):
            self.points.append((x + fx * length * k / n, z + fz * length * k / n))
        return self

    def turn(self, radius, degrees):
        """Positive degrees turn right (towards +X when heading +Z), negative left."""
        x, z = self.points[-1]
        fx, fz = heading(self.yaw)
        side = 1 if degrees > 0 else -1
        # Right of the heading (fx, fz) is (fz, -fx) rotated... for yaw 0 (+Z) right is +X.
        rx, rz = fz * side, -fx * side
        cx, cz = x + rx * radius, z + rz * radius
        a0 = math.atan2(x - cx, z - cz)
        n = max(2, int(abs(math.radians(degrees)) * radius / 0.5))
        for k in range(1, n + 1):
            a = a0 + math.radians(degrees) * k / n
            self.points.append((cx + radius * math.sin(a), cz + radius * math.cos(a)))
        self.yaw += degrees
        return self

    def end(self):
        return self.points[-1]

    def waypoints(self, level, every=3.0, speed=10, skip_first=True):
        dist = 0.0
        last = self.points[0]
        for i, p in enumerate(self.points[1:], 1):
            dist += math.hypot(p[0] - last[0], p[1] - last[1])
            last = p
            if dist >= every or i == len(self.points) - 1:
                level.wp(p[0], p[1], speed=speed)
                dist = 0.0


def level8():
    L = Level(8, "Three checkpoints and several turns")
    # North, right, left, left, right into the bay, along a lane 7.4 m wide between walls.
    t = Track().straight(14).turn(9, 90).straight(5).turn(9, -90).straight(6).turn(9, -90)
    t.straight(10).turn(9, 90).straight(5)
    L.wp(0, 0, speed=12)
    t.waypoints(L, 3.0, speed=10)
    bx, bz = t.end()
    L.wp(bx, bz + 5, speed=5)
    L.wp(bx, bz + 10, speed=3, radius=FINAL_RADIUS)
    L.corridor(t.points, 3.7, "wall", every=4)
    L.cone_line(bx - 3.7, bz, bx - 3.7, bz + 13.5, 3)
    L.cone_line(bx + 3.7, bz, bx + 3.7, bz + 6.4, 3)
    L.parked_car(bx + 3.2, bz + 10, 0, car_colour(4))
    L.barrier(bx - 3.7, bz + 13.8, bx + 3.7, bz + 13.8)
    L.check_on_route(1, *t.points[len(t.points) // 5], 7.0)
    L.check_on_route(2, *t.points[len(t.points) // 2], 7.0)
    L.check_on_route(3, *t.points[len(t.points) * 4 // 5], 7.0)
    for i in (6, 3, 2, 1.5, 1.2):
        x, z = t.points[int(len(t.points) / i) - 3]
        L.coin(x, z)
    L.bay(bx, bz + 10, 0, 3.0, 5.6)
    xs = [p[0] for p in t.points]
    zs = [p[1] for p in t.points]
    surroundings(L, min(xs) - 8, -4, max(xs) + 8, max(zs) + 14)
    return L


def level9():
    L = Level(9, "Reverse into a garage")
    L.wp(0, 0, speed=14)
    L.wp(0, 22, speed=12)
    L.wp(0, 40, speed=7, radius=0.6)
    R = 7.0
    for a in (170, 155, 140, 125, 110, 95):
        t = math.radians(a)
        L.wp(R + R * math.cos(t), 40 - R * math.sin(t), reverse=True, speed=4)
    zg = 40 - R
    L.wp(R, zg, reverse=True, speed=3)
    L.wp(R + 2, zg, reverse=True, speed=3)
    gx = R + 4.7  # garage centre
    L.wp(gx, zg, reverse=True, speed=2, radius=FINAL_RADIUS)
    # The garage: 3.3 x 6.2 inside, walls on three sides, the mouth facing the aisle (-X).
    inner_w, inner_l = 3.3, 6.2
    x_mouth = gx - inner_l / 2
    x_back = gx + inner_l / 2
    L.wall(x_mouth, zg + inner_w / 2 + 0.15, x_back + 0.3, zg + inner_w / 2 + 0.15, height=2.4, thick=0.3)
    L.wall(x_mouth, zg - inner_w / 2 - 0.15, x_back + 0.3, zg - inner_w / 2 - 0.15, height=2.4, thick=0.3)
    L.wall(x_back + 0.15, zg - inner_w / 2 - 0.3, x_back + 0.15, zg + inner_w / 2 + 0.3, height=2.4, thick=0.3)
    L.add({"name": "GarageRoof", "position": [r3(gx + 0.15), 2.45, r3(zg)],
           "scale": [r3(inner_l + 0.6), 0.12, r3(inner_w + 0.6)],
           "components": [{"type": "MeshRenderer", "mesh": "box", "texture": "concrete",
                           "color": [0.7, 0.7, 0.72, 1], "static": True},
                          # Solid, so that the bay camera sees it and never looks through it.
                          {"type": "Collider", "shape": "box", "size": [1, 1, 1]}]})
    L.bay(gx, zg, -90, 3.0, 5.6, either_way=False)
    L.walls([(-5.5, -2), (-5.5, 46), (x_back + 2, 46), (x_back + 2, zg - 8)])
    L.cone_line(5.5, -1, 5.5, zg - 3.0, 3)
    L.cone_line(5.5, zg + 3.4, 5.5, 44, 3)
    L.parked_car(gx, zg - 6.2, -90, car_colour(1))
    L.check_on_route(1, 0, 10, 9.0)
    L.check_on_route(2, 0, 22, 9.0)
    L.check(3, 0, 36, 0, 9.0)
    L.coin(0, 5)
    L.coin(0, 16)
    L.coin(-3, 28)
    L.coin(-0.5, 43)
    L.centre_line(0, 2, 0, 30)
    surroundings(L, -9, -4, x_back + 4, 48)
    return L


def level10():
    L = Level(10, "The final course")
    # A slalom, a barrier bend to the right, then parallel parking at the kerb.
    L.wp(0, 0, speed=11)
    L.wp(0, 4, speed=10)
    for k in range(0, 14):
        z = 5 + k * 2.0
        L.wp(2.2 * math.sin(math.pi * (z - 5) / 13), z, speed=9)
    for z in (12, 25):
        L.cone(0, z)
    L.cone_line(-5.2, 2, -5.2, 34, 3.0)
    L.cone_line(5.2, 2, 5.2, 34, 3.0)
    t = Track(0, 31).straight(7).turn(9, 90).straight(3)
    t.waypoints(L, 3.0, speed=8)
    L.corridor(t.points[6:], 3.6, "barrier", every=3)
    # The kerb row along the lane z = 47 (heading +X), on its right (-Z) side.
    zl = t.end()[1]
    lat, R = 3.2, 6.0
    xb = 34.0                      # the parked car ahead of the gap
    xs = xb - 2.3 + 1.5
    pts, xbay = s_arcs(0, xs, lat, R)
    # s_arcs backs down -Z moving over to +X: here the car backs down -X moving over to -Z.
    world = [(pz, zl - px) for (px, pz) in pts]
    xa = xbay - 2.5 - 1.5 - 2.3    # the car behind the gap
    L.wp(xb + 5, zl, speed=6, radius=0.6)
    L.wp(xs, zl, reverse=True, speed=3)
    for i, (x, z) in enumerate(world[:-1]):
        L.wp(x, z, reverse=True, speed=2.5, radius=1.5 if i < len(world) // 2 else 2.2)
    L.wp(xbay, zl - lat, reverse=True, speed=2, radius=FINAL_RADIUS)
    for x in (xa - 5.6, xa, xb, xb + 5.8):
        L.parked_car(x, zl - lat, 90, car_colour(int(x)))
    L.bay(xbay, zl - lat, 90, 2.5, 6.5)
    L.add({"name": "Pace", "components": [{"type": "LevelPace", "reverseLimitKmh": PARALLEL_REVERSE_KMH}]})
    L.wall(t.end()[0] + 1, zl - lat - 2.6, xb + 9, zl - lat - 2.6, height=1.0)
    L.barrier(t.end()[0], zl + 3.6, xb + 9, zl + 3.6)
    L.barrier(xb + 9, zl + 3.6, xb + 9, zl - lat - 2.6)
    L.check_on_route(1, 2.2 * math.sin(math.pi * 13.5 / 13), 18.5, 10.0)
    L.check_on_route(2, 0, 35, 7.0)
    L.check(3, xa - 2, zl, 90, 7.0)
    L.coin(2.2, 12)
    L.coin(-2.2, 25)
    L.coin(0, 33)
    L.coin(*t.points[len(t.points) // 2])
    L.coin(xa + 2, zl + 1.2)
    L.coin(-3.8, 18.5)
    surroundings(L, -9, -4, xb + 12, zl + 8)
    return L


LEVELS = [level1, level2, level3, level4, level5, level6, level7, level8, level9, level10]


def main():
    if "--sizes" in sys.argv:
        for n in MODE1_CARS:
            w, length = vehicle_size(n)
            print(f"{n} {w:.3f} {length:.3f}")
        print(f"checked {CAR_W:.3f} {CAR_L:.3f}")
        return
    only_check = "--check" in sys.argv
    failed = False
    total_coins = 0
    for make in LEVELS:
        L = make()
        coin_rows(L)
        total_coins += L.counts.get("coin", 0)
        problems, clearance = check_level(L)
        status = "ok" if not problems else "FAIL"
        print(f"level {L.number:2d} {status}: {L.title}; closest pass {clearance:.2f} m; "
              f"{L.counts.get('coin', 0)} coins; {len(L.route)} waypoints")
        for p in problems:
            print("   ", p)
        failed |= bool(problems)
        if not only_check:
            with open(os.path.join(HERE, f"level{L.number:02d}.json"), "w") as f:
                json.dump(L.to_json(), f, indent=1)
                f.write("\n")
    # The levels played once pay for the second car (1,500 coins, 10 a coin) with some to spare.
    if total_coins * COIN_VALUE < SECOND_CAR_PRICE:
        print(f"the ten levels carry {total_coins} coins, {total_coins * COIN_VALUE} in all: "
              f"less than the second car's {SECOND_CAR_PRICE}")
        failed = True
    else:
        print(f"{total_coins} coins in the ten levels, {total_coins * COIN_VALUE} in all")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
