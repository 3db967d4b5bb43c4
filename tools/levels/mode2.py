"""The ten stunt levels of parking mode 2 (levels 11 to 20): ramps, narrow raised beams,
bridges and jumps with a landing, against the clock, each ending in a bay. Written to
assets/levels/mode2/levelNN.json by make.py.
"""
import math

from course import Course, FINAL_RADIUS, heading, yaw_of

BAY_SCRIPT = "ParkPointG2"


class Run:
    """Lays a stunt course out piece by piece along a heading from the start, keeping the
    road height, and drops the autopilot's waypoints on the centre line as it goes."""

    def __init__(self, course, x=0.0, z=0.0, yaw=0.0):
        self.c = course
        self.x, self.z, self.yaw, self.h = x, z, yaw, 0.0
        self.last_piece = None

    def _ahead(self, d):
        fx, fz = heading(self.yaw)
        return self.x + fx * d, self.z + fz * d

    def _waypoints(self, x1, z1, length, speed, every=4.0):
        n = max(1, int(length / every))
        for k in range(1, n + 1):
            t = k / n
            self.c.wp(self.x + (x1 - self.x) * t, self.z + (z1 - self.z) * t, speed=speed)

    def ground(self, length, speed=20):
        x1, z1 = self._ahead(length)
        self._waypoints(x1, z1, length, speed)
        self.x, self.z = x1, z1
        self.last_piece = None
        return self

    def _pit_along(self, x0, z0, x1, z1, width):
        self.c.pit(x0, z0, x1, z1, width)

    def ramp(self, length, rise, width=7.0, speed=16, pit=True):
        x1, z1 = self._ahead(length)
        s = self.c.ramp(self.x, self.z, self.h, x1, z1, self.h + rise, width)
        if pit:
            # Under the part of the ramp high enough for a drop to hurt (and too high for the
            # car climbing it to brush the pit with its front).
            lo = min(self.h, self.h + rise)
            hi = max(self.h, self.h + rise)
            if hi > 1.2:
                t0 = max(0.0, (1.2 - lo) / (hi - lo)) if hi > lo else 0.0
                if rise < 0:
                    t0 = 0.0
                    t1 = min(1.0, (self.h - 1.2) / (-rise))
                else:
                    t1 = 1.0
                ax, az = self.x + (x1 - self.x) * t0, self.z + (z1 - self.z) * t0
                bx, bz = self.x + (x1 - self.x) * t1, self.z + (z1 - self.z) * t1
                self._pit_along(ax, az, bx, bz, width + 8)
        self._waypoints(x1, z1, length, speed)
        self.x, self.z, self.h = x1, z1, self.h + rise
        self.last_piece = s
        return self

    def ramp_to(self, length, height, width=7.0, speed=16):
        """A ramp from the road height to `height`."""
        return self.ramp(length, height - self.h, width, speed)

    def deck(self, length, width=7.0, speed=18, pit=True, kind="deck", route=True):
        x1, z1 = self._ahead(length)
        if kind == "beam":
            s = self.c.beam(self.x, self.z, x1, z1, self.h, width)
        else:
            s = self.c.deck(self.x, self.z, x1, z1, self.h, width)
        if pit and self.h > 0.5:
            self._pit_along(self.x, self.z, x1, z1, width + 8)
        if route:
            self._waypoints(x1, z1, length, speed)
        self.x, self.z = x1, z1
        self.last_piece = s
        return self

    def beam(self, length, width=3.0, speed=14):
        return self.deck(length, width, speed, kind="beam")

    def bridge(self, length, width=5.0, speed=16):
        """A deck with barriers along both edges (touching one fails the level)."""
        x0, z0 = self.x, self.z
        self.deck(length, width, speed)
        fx, fz = heading(self.yaw)
        rx, rz = fz, -fx
        for side in (-1, 1):
            ox, oz = rx * side * (width / 2 - 0.2), rz * side * (width / 2 - 0.2)
            self.c.barrier(x0 + ox + fx * 0.5, z0 + oz + fz * 0.5, self.x + ox - fx * 0.5, self.z + oz - fz * 0.5,
                           y=self.h)
        return self

    def jump(self, run_up, rise, gap, landing, width=7.0, speed=48):
        """A kicker ramp of `run_up` metres rising `rise`, a gap, and a landing deck a little
        lower than the lip."""
        self.ramp(run_up, rise, width, speed=speed)
        takeoff = self.last_piece
        x0, z0 = self.x, self.z
        lx, lz = self._ahead(gap)
        self.c.pit(x0, z0, lx, lz, width + 8)
        # Waypoints across the gap keep the autopilot's heading and speed.
        self._waypoints(lx, lz, gap, speed, every=gap)
        self.x, self.z = lx, lz
        self.h -= 0.25
        self.deck(landing, width, speed=speed - 16)
        self.c.jump(takeoff, self.last_piece)
        return self

    def platform_turn(self, degrees, radius=7.0, speed=10):
        """A square deck at the road height on which the route turns by `degrees`."""
        side = 1 if degrees > 0 else -1
        fx, fz = heading(self.yaw)
        rx, rz = fz * side, -fx * side
        cx, cz = self.x + rx * radius, self.z + rz * radius
        a0 = math.atan2(self.x - cx, self.z - cz)
        n = max(3, int(abs(degrees) / 15))
        pts = []
        for k in range(1, n + 1):
            a = a0 + math.radians(degrees) * k / n
            pts.append((cx + radius * math.sin(a), cz + radius * math.cos(a)))
        ex, ez = pts[-1]
        if self.h > 0.2:
            # One square deck under the whole bend, three metres past it all round.
            x_lo = min(self.x, ex, cx) - 3.0
            x_hi = max(self.x, ex, cx) + 3.0
            z_lo = min(self.z, ez, cz) - 3.0
            z_hi = max(self.z, ez, cz) + 3.0
            self.c.deck((x_lo + x_hi) / 2, z_lo, (x_lo + x_hi) / 2, z_hi, self.h, x_hi - x_lo)
            self.c.pit((x_lo + x_hi) / 2, z_lo - 4, (x_lo + x_hi) / 2, z_hi + 4, x_hi - x_lo + 8)
        for (px, pz) in pts:
            self.c.wp(px, pz, speed=speed)
        self.x, self.z = ex, ez
        self.yaw += degrees
        self.last_piece = None
        return self

    def park(self, distance=10.0, width=3.0, length=5.6):
        """Runs on `distance` metres and stops in the bay there, facing the way of travel."""
        bx, bz = self._ahead(distance)
        mx, mz = self._ahead(distance - 4)
        self.c.wp(mx, mz, speed=6)
        self.c.wp(bx, bz, speed=3, radius=FINAL_RADIUS)
        self.c.bay(bx, bz, self.yaw, width, length, BAY_SCRIPT, y=self.h)
        self.x, self.z = bx, bz
        return self

    def point(self, d=0.0):
        return self._ahead(d)


def surroundings(c, x0, z0, x1, z1):
    for z in range(int(z0), int(z1) + 1, 24):
        c.lamp(x0 - 3, z)
        c.lamp(x1 + 3, z + 12)
    for i, z in enumerate(range(int(z0) + 6, int(z1) + 1, 16)):
        c.tree(x0 - 9 - (i % 2) * 2, z, 1.0 + 0.2 * (i % 3))
        c.tree(x1 + 9 + (i % 2) * 2, z + 6, 1.1 - 0.1 * (i % 2))


def bay_guard(c, r, width=3.0, length=5.6):
    """Cones round the back and the sides of the bay so that a sloppy stop touches one."""
    x, z, yaw = r.x, r.z, r.yaw
    fx, fz = heading(yaw)
    rx, rz = fz, -fx
    back = length / 2 + 1.4
    for s in (-1, 0, 1):
        c.cone(x + fx * back + rx * s * 1.6, z + fz * back + rz * s * 1.6, r.h)
    for side in (-1, 1):
        off = width / 2 + 1.3
        c.cone(x + rx * side * off + fx * 1.5, z + rz * side * off + fz * 1.5, r.h)


def level11():
    c = Course(11, "The first ramp", "stunt")
    r = Run(c)
    c.wp(0, 0, speed=20)
    r.ground(18)
    r.ramp(12, 1.6, width=8)
    r.deck(24, width=8)
    r.ramp(12, -1.6, width=8)
    r.ground(10)
    r.park(10)
    bay_guard(c, r)
    c.check_on_route(1, 0, 10, 9)
    c.check_on_route(2, 0, 42, 9)
    c.check_on_route(3, 0, 70, 9)
    for z in (6, 26, 36, 48, 64):
        c.coin(0, z)
    c.coin(2.4, 40)
    surroundings(c, -10, -4, 10, 90)
    return c


def level12():
    c = Course(12, "Up and over, twice", "stunt")
    r = Run(c)
    c.wp(0, 0, speed=20)
    r.ground(14)
    r.ramp(10, 1.4, width=7).deck(10, width=7).ramp(10, -1.4, width=7)
    r.ground(14)
    r.ramp(12, 2.0, width=6).deck(12, width=6).ramp(12, -2.0, width=6)
    r.ground(8)
    r.park(10)
    bay_guard(c, r)
    c.check_on_route(1, 0, 8, 9)
    c.check_on_route(2, 0, 46, 9)
    c.check_on_route(3, 0, 100, 9)
    for z in (4, 29, 52, 70, 96):
        c.coin(0, z)
    c.coin(-1.8, 73)
    surroundings(c, -10, -4, 10, 125)
    return c


def level13():
    c = Course(13, "The long bridge", "stunt")
    r = Run(c)
    c.wp(0, 0, speed=20)
    r.ground(14)
    r.ramp(14, 2.4, width=6)
    r.bridge(40, width=5.4, speed=14)
    r.ramp(14, -2.4, width=6)
    r.ground(8)
    r.park(10)
    bay_guard(c, r)
    c.check_on_route(1, 0, 8, 9)
    c.check_on_route(2, 0, 45, 5)
    c.check_on_route(3, 0, 86, 9)
    for z in (4, 34, 54, 66, 80):
        c.coin(0, z)
    c.coin(1.2, 60)
    surroundings(c, -10, -4, 10, 110)
    return c


def level14():
    c = Course(14, "A narrow beam", "stunt")
    r = Run(c)
    c.wp(0, 0, speed=20)
    r.ground(16)
    r.ramp(12, 1.6, width=7).deck(8, width=7)
    r.beam(28, width=3.2, speed=12)
    r.deck(8, width=7).ramp(12, -1.6, width=7)
    r.ground(8)
    r.park(10)
    bay_guard(c, r)
    c.check_on_route(1, 0, 10, 9)
    c.check_on_route(2, 0, 50, 3)
    c.check_on_route(3, 0, 92, 9)
    for z in (5, 40, 56, 64, 84):
        c.coin(0, z)
    surroundings(c, -10, -4, 10, 115)
    return c


def level15():
    c = Course(15, "The first jump", "stunt")
    r = Run(c)
    c.wp(0, 0, speed=30)
    r.ground(30, speed=48)
    r.jump(7, 1.6, 3.1, 20, width=8)
    r.ramp_to(10, 0, width=8, speed=20)
    r.ground(10, speed=16)
    r.park(10)
    bay_guard(c, r)
    c.check_on_route(1, 0, 12, 9)
    c.check_on_route(2, 0, 56, 9)
    c.check_on_route(3, 0, 80, 9)
    for z in (6, 20, 60, 76):
        c.coin(0, z)
    c.coin(2.5, 66)
    surroundings(c, -10, -4, 10, 104)
    return c


def level16():
    c = Course(16, "Beam round the corner", "stunt")
    r = Run(c)
    c.wp(0, 0, speed=20)
    r.ground(14)
    r.ramp(12, 1.8, width=7).deck(6, width=7)
    r.platform_turn(90, radius=7)
    r.beam(26, width=3.2, speed=12)
    r.deck(6, width=7).ramp(12, -1.8, width=7)
    r.ground(8)
    r.park(10)
    bay_guard(c, r)
    c.check_on_route(1, 0, 8, 9)
    x, z = 7 + 7 + 13, 32 + 7
    c.check_on_route(2, x, z, 3)
    c.check_on_route(3, r.x - 14, r.z, 9)
    c.coin(0, 4)
    c.coin(0, 22)
    c.coin(20, 39)
    c.coin(34, 39)
    c.coin(r.x - 8, r.z)
    surroundings(c, -12, -4, r.x + 12, 60)
    return c


def level17():
    c = Course(17, "Two jumps", "stunt")
    r = Run(c)
    c.wp(0, 0, speed=30)
    r.ground(30, speed=48)
    r.jump(7, 1.6, 3.1, 18, width=8)
    r.ramp_to(10, 0, width=8, speed=24)
    r.ground(24, speed=48)
    r.jump(7, 1.6, 3.1, 20, width=8)
    r.ramp_to(10, 0, width=8, speed=20)
    r.ground(8, speed=16)
    r.park(10)
    bay_guard(c, r)
    c.check_on_route(1, 0, 14, 9)
    c.check_on_route(2, 0, 82, 9)
    c.check_on_route(3, 0, 150, 9)
    for z in (6, 22, 58, 78, 130, 146):
        c.coin(0, z)
    surroundings(c, -10, -4, 10, 175)
    return c


def level18():
    c = Course(18, "Bridge, beam, and a bay up high", "stunt")
    r = Run(c)
    c.wp(0, 0, speed=20)
    r.ground(14)
    r.ramp(14, 2.2, width=6)
    r.bridge(30, width=5.4, speed=14)
    r.deck(6, width=7)
    r.beam(24, width=3.2, speed=12)
    # The bay sits on the raised deck itself.
    r.deck(22, width=9, route=False)
    r.x, r.z = r.point(-22)
    r.park(12)
    bay_guard(c, r)
    c.check_on_route(1, 0, 8, 9)
    c.check_on_route(2, 0, 46, 5)
    c.check_on_route(3, 0, 76, 3)
    for z in (4, 24, 38, 60, 72):
        c.coin(0, z)
    c.coin(-1.2, 56)
    surroundings(c, -10, -4, 10, 120)
    return c


def level19():
    c = Course(19, "Zig-zag beams", "stunt")
    r = Run(c)
    c.wp(0, 0, speed=20)
    r.ground(14)
    r.ramp(12, 1.8, width=7).deck(6, width=7)
    r.beam(22, width=3.2, speed=12)
    r.deck(4, width=7)
    r.platform_turn(-90, radius=7)
    r.beam(20, width=3.2, speed=12)
    r.deck(4, width=7)
    r.platform_turn(90, radius=7)
    r.beam(20, width=3.2, speed=12)
    r.deck(6, width=7).ramp(12, -1.8, width=7)
    r.ground(8)
    r.park(10)
    bay_guard(c, r)
    c.check_on_route(1, 0, 8, 9)
    c.check_on_route(2, 0, 40, 3)
    c.check_on_route(3, r.x, r.z - 40, 3)
    c.coin(0, 4)
    c.coin(0, 34)
    c.coin(-17, 61)
    c.coin(r.x, r.z - 48)
    c.coin(r.x, r.z - 16)
    surroundings(c, r.x - 12, -4, 12, r.z + 10)
    return c


def level20():
    c = Course(20, "The final stunt", "stunt")
    r = Run(c)
    c.wp(0, 0, speed=30)
    r.ground(30, speed=48)
    r.jump(7, 1.6, 3.1, 16, width=8)
    r.ramp_to(10, 2.0, width=7, speed=16)
    r.beam(24, width=3.2, speed=12)
    r.deck(6, width=7)
    r.platform_turn(90, radius=7)
    r.bridge(24, width=5.4, speed=14)
    r.deck(6, width=7).ramp_to(14, 0, width=7)
    r.ground(8)
    r.park(10)
    bay_guard(c, r)
    c.check_on_route(1, 0, 14, 9)
    c.check_on_route(2, 0, 84, 3)
    c.check_on_route(3, r.x - 30, r.z, 5)
    c.coin(0, 6)
    c.coin(0, 22)
    c.coin(0, 60)
    c.coin(0, 78)
    c.coin(r.x - 38, r.z)
    c.coin(r.x - 14, r.z)
    surroundings(c, -12, -4, r.x + 12, 120)
    return c


LEVELS = [level11, level12, level13, level14, level15, level16, level17, level18, level19, level20]
