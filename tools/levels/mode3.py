"""The fifteen levels of parking mode 3: crowded car parks, tight bays, parked cars filling
the space, multi-level ramps, reversing and parallel bays, growing harder. Written to
assets/levels/mode3/levelNN.json by make.py.

Every level starts at the origin facing +Z up an aisle. The car parks in one of three ways:
straight on into a bay at the head of the aisle, backing into a side bay (past it, then a
reverse arc), or parallel between two parked cars.
"""
import math

from course import Course, FINAL_RADIUS

BAY_SCRIPT = "ParkPointG3"
TIGHT = (2.3, 4.8)       # a tight bay, painted
STANDARD = (2.5, 5.0)


def side_row(c, x, z0, count, pitch, yaw, skip=(), y=0.0, seed=0, lines=True):
    """Perpendicular bays along +Z at x, cars facing `yaw`; `skip` leaves bays empty."""
    for i in range(count):
        z = z0 + i * pitch
        if lines:
            c.marked_bay(x, z, yaw, pitch - 0.08, 5.0, y)
        if i not in skip:
            c.parked_car(x, z, yaw, seed + i, y)


def lamps(c, x0, x1, z0, z1, y=0.0, every=14):
    for z in range(int(z0), int(z1) + 1, every):
        c.lamp(x0, z, y)
        c.lamp(x1, z + every // 2, y)


def boundary(c, x0, x1, z0, z1, y=0.0, gap=None):
    """Low walls round the car park (an opening in the south side at the start)."""
    c.wall(x0, z1, x1, z1, y=y)
    c.wall(x0, z0, x0, z1, y=y)
    c.wall(x1, z0, x1, z1, y=y)
    if gap:
        c.wall(x0, z0, gap[0], z0, y=y)
        c.wall(gap[1], z0, x1, z0, y=y)


def head_bay(c, zb, size, x=0.0, speed=12, y=0.0, neighbours=True, pitch=None, seed=0):
    """Straight on into a bay at zb facing +Z, between two parked cars."""
    w, l = size
    c.wp(x, zb - 9, speed=6)
    c.wp(x, zb - 4, speed=4)
    c.wp(x, zb, speed=2.5, radius=FINAL_RADIUS)
    c.bay(x, zb, 0, w, l, BAY_SCRIPT, y=y)
    p = pitch or (w + 0.12)
    if neighbours:
        for k in (-2, -1, 1, 2):
            c.marked_bay(x + k * p, zb, 0, w, l, y)
            c.parked_car(x + k * p, zb, 0, seed + k + 3, y)
    c.wall(x - 3 * p, zb + l / 2 + 1.2, x + 3 * p, zb + l / 2 + 1.2, y=y)


def reverse_bay(c, z_turn, bay_x, size, R=6.5, y=0.0, pitch=None, seed=0, aisle_x=0.0, speed=5,
                extra=2):
    """Past the bay on the right, then a reverse arc of radius R into it: the car ends facing
    -X at (bay_x, z_turn - R). Parked cars either side of it."""
    w, l = size
    c.wp(aisle_x, z_turn, speed=6, radius=0.6)
    for a in (170, 155, 140, 125, 110, 95):
        t = math.radians(a)
        c.wp(aisle_x + R + R * math.cos(t), z_turn - R * math.sin(t), reverse=True, speed=speed)
    zb = z_turn - R
    c.wp(aisle_x + R, zb, reverse=True, speed=3)
    c.wp(bay_x, zb, reverse=True, speed=2, radius=FINAL_RADIUS)
    c.bay(bay_x, zb, -90, w, l, BAY_SCRIPT, y=y)
    p = pitch or (w + 0.12)
    for k in range(1, extra + 1):
        for s in (-1, 1):
            c.marked_bay(bay_x, zb + s * k * p, -90, w, l, y)
            c.parked_car(bay_x, zb + s * k * p, -90, seed + k * 2 + (s > 0), y)
    c.wall(bay_x + l / 2 + 1.0, zb - (extra + 0.6) * p, bay_x + l / 2 + 1.0, zb + (extra + 0.6) * p, y=y)
    return zb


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


def parallel_bay(c, z_front_car, lat=3.2, R=7.0, gap_len=6.5, seed=0, kerb=True):
    """Parallel parking on the right of the lane x = 0: forward past the gap, then backing
    in on two arcs between the cars ahead of and behind the gap."""
    zs = z_front_car - 2.3 + 1.5
    pts, zbay = s_arcs(0, zs, lat, R)
    c.wp(0, z_front_car + 4, speed=6, radius=0.6)
    c.wp(0, zs, reverse=True, speed=4)
    for i, (x, z) in enumerate(pts[:-1]):
        c.wp(x, z, reverse=True, speed=3, radius=1.5 if i < len(pts) // 2 else 2.2)
    c.wp(lat, zbay, reverse=True, speed=2, radius=FINAL_RADIUS)
    behind = zbay - gap_len / 2 - 2.3 - 0.2
    c.parked_car(lat, behind, 0, seed)
    c.parked_car(lat, behind - 5.6, 0, seed + 1)
    c.parked_car(lat, z_front_car, 0, seed + 2)
    c.parked_car(lat, z_front_car + 5.8, 0, seed + 3)
    c.bay(lat, zbay, 0, 2.3, gap_len, BAY_SCRIPT)
    if kerb:
        c.wall(lat + 2.7, behind - 9, lat + 2.7, z_front_car + 9, height=0.9)
    return zbay


def ramp_up(c, z0, length, h, width=7.0, x=0.0):
    """A car-park ramp up +Z to a deck at h, with walls along its sides."""
    c.ramp(x, z0, 0.0, x, z0 + length, h, width)
    for s in (-1, 1):
        c.wall(x + s * (width / 2 + 0.2), z0 + 2, x + s * (width / 2 + 0.2), z0 + length, height=1.0 + h)
    return z0 + length


def upper_deck(c, x0, x1, z0, z1, h, pillars=True, far_wall=True):
    """A flat storey from z0 to z1 between x0 and x1 at height h, parapets round its edges
    and pillars under it."""
    c.deck((x0 + x1) / 2, z0, (x0 + x1) / 2, z1, h, x1 - x0, texture="asphalt",
           color=(0.44, 0.45, 0.48, 1), thick=0.4)
    c.wall(x0 + 0.2, z0, x0 + 0.2, z1, y=h, height=1.0)
    c.wall(x1 - 0.2, z0, x1 - 0.2, z1, y=h, height=1.0)
    if far_wall:
        c.wall(x0, z1 - 0.2, x1, z1 - 0.2, y=h, height=1.0)
    if pillars:
        for z in range(int(z0) + 4, int(z1), 8):
            for x in (x0 + 1.0, x1 - 1.0):
                c.pillar(x, z, h - 0.4)


def level1():
    c = Course(1, "A quiet car park")
    c.wp(0, 0, speed=14)
    c.wp(0, 24, speed=12)
    side_row(c, -7.0, 6, 9, 2.6, 90, skip=(2, 5))
    side_row(c, 7.0, 6, 9, 2.6, -90, skip=(1, 6), seed=3)
    head_bay(c, 36, STANDARD, neighbours=True, pitch=2.8)
    boundary(c, -10.5, 10.5, -3, 41, gap=(-4, 4))
    c.check_on_route(1, 0, 8, 7)
    c.check_on_route(2, 0, 16, 7)
    c.check_on_route(3, 0, 24, 7)
    for z in (5, 12, 20, 28):
        c.coin(0, z)
    lamps(c, -4.2, 4.2, 0, 30)
    return c


def level2():
    c = Course(2, "Between two rows")
    c.wp(0, 0, speed=14)
    c.wp(0, 28, speed=12)
    side_row(c, -6.5, 4, 11, 2.5, 90, skip=(4,))
    side_row(c, 6.5, 4, 11, 2.5, -90, skip=(8,), seed=2)
    head_bay(c, 40, STANDARD, pitch=2.6, seed=1)
    boundary(c, -10, 10, -3, 45, gap=(-3.6, 3.6))
    c.check_on_route(1, 0, 8, 6)
    c.check_on_route(2, 0, 20, 6)
    c.check_on_route(3, 0, 30, 6)
    for z in (6, 14, 24, 33):
        c.coin(0, z)
    c.coin(1.8, 18)
    lamps(c, -3.8, 3.8, 0, 34)
    return c


def level3():
    c = Course(3, "Backing into a bay")
    c.wp(0, 0, speed=14)
    c.wp(0, 22, speed=12)
    side_row(c, -7.0, 4, 10, 2.6, 90, skip=(3,))
    zb = reverse_bay(c, 38, 8.4, STANDARD, R=6.5, pitch=2.7, extra=2)
    side_row(c, 8.4, 4, 5, 2.6, -90, seed=4)
    c.wall(-10.5, 44, 12, 44)
    c.wall(-10.5, -3, -10.5, 44)
    c.check_on_route(1, 0, 8, 7)
    c.check_on_route(2, 0, 18, 7)
    c.check(3, 0, 30, 0, 7)
    for z in (5, 14, 26):
        c.coin(0, z)
    c.coin(-2.2, 35)
    lamps(c, -4.5, 4.5, 0, 36)
    del zb
    return c


def level4():
    c = Course(4, "A tight bay at the end")
    c.wp(0, 0, speed=14)
    c.wp(0, 30, speed=12)
    side_row(c, -6.0, 4, 12, 2.45, 90, skip=(6,))
    side_row(c, 6.0, 4, 12, 2.45, -90, skip=(2,), seed=3)
    head_bay(c, 42, TIGHT, pitch=2.42, seed=2)
    boundary(c, -9.5, 9.5, -3, 47, gap=(-3.2, 3.2))
    c.check_on_route(1, 0, 8, 5.5)
    c.check_on_route(2, 0, 20, 5.5)
    c.check_on_route(3, 0, 31, 5.5)
    for z in (6, 16, 26, 35):
        c.coin(0, z)
    lamps(c, -3.3, 3.3, 0, 36)
    return c


def level5():
    c = Course(5, "Parallel at the kerb")
    c.wp(0, 0, speed=14)
    c.wp(0, 20, speed=10)
    zbay = parallel_bay(c, 27.0, seed=1)
    c.walls([(-4.6, -2), (-4.6, 42), (6.0, 42)])
    side_row(c, -7.4, 2, 14, 2.6, 90, lines=True, seed=5)
    c.check_on_route(1, 0, 6, 7)
    c.check_on_route(2, 0, 14, 7)
    c.check(3, 0, 29, 0, 7)
    for z in (3, 10, 22, 34):
        c.coin(0, z)
    lamps(c, -4.2, 7.8, 0, 38)
    del zbay
    return c


def level6():
    c = Course(6, "Up the ramp to the first floor")
    c.wp(0, 0, speed=14)
    c.wp(0, 8, speed=12)
    top = ramp_up(c, 10, 14, 3.0, width=7)
    c.wp(0, 24, speed=8)
    upper_deck(c, -10, 10, top, top + 34, 3.0)
    c.wp(0, top + 12, speed=10)
    side_row(c, -7.0, top + 4, 10, 2.6, 90, skip=(4,), y=3.0)
    side_row(c, 7.0, top + 4, 8, 2.6, -90, skip=(5,), y=3.0, seed=2)
    head_bay(c, top + 28, STANDARD, pitch=2.7, y=3.0, seed=4)
    c.check_on_route(1, 0, 6, 7)
    c.check_on_route(2, 0, top + 3, 7)
    c.check_on_route(3, 0, top + 16, 7)
    c.coin(0, 4)
    c.coin(0, 17)
    c.coin(0, top + 8)
    c.coin(0, top + 20)
    lamps(c, -9, 9, top + 2, top + 30, y=3.0)
    c.building(-22, 30, 0, 10, 14, 40, (0.6, 0.62, 0.7, 1))
    return c


def level7():
    c = Course(7, "Backing in between the pillars")
    c.wp(0, 0, speed=14)
    c.wp(0, 24, speed=10)
    side_row(c, -6.6, 4, 12, 2.5, 90, skip=(2, 9))
    for z in (8, 18, 28):
        c.pillar(-4.2, z, 2.6)
        c.pillar(4.4, z, 2.6)
    reverse_bay(c, 40, 11.6, STANDARD, R=6.0, pitch=2.6, extra=2, seed=3)
    c.wall(-9.8, 46, 15.4, 46)
    c.wall(-9.8, -3, -9.8, 46)
    c.block(0, 2.85, 21, 0, 18, 0.3, 44, "concrete", (0.55, 0.56, 0.58, 1))
    c.check_on_route(1, 0, 6, 7)
    c.check_on_route(2, 0, 14, 7)
    c.check(3, 0, 34, 0, 7)
    for z in (4, 12, 24):
        c.coin(0, z)
    c.coin(1.6, 31)
    return c


def level8():
    c = Course(8, "A narrow aisle, backwards")
    c.wp(0, 0, speed=12)
    c.wp(0, 26, speed=9)
    side_row(c, -5.4, 4, 13, 2.45, 90, skip=(7,))
    side_row(c, 5.4, 4, 8, 2.45, -90, skip=(3,), seed=4)
    reverse_bay(c, 42, 11.6, TIGHT, R=6.0, pitch=2.45, extra=2, seed=2)
    c.wall(-8.6, 48, 15.4, 48)
    c.wall(-8.6, -3, -8.6, 48)
    c.check_on_route(1, 0, 8, 5)
    c.check_on_route(2, 0, 18, 5)
    c.check(3, 0, 34, 0, 5)
    for z in (5, 13, 23, 30):
        c.coin(0, z)
    lamps(c, -2.6, 2.6, 0, 30)
    return c


def level9():
    c = Course(9, "Parallel between vans at dusk")
    c.wp(0, 0, speed=12)
    c.wp(0, 22, speed=9)
    zbay = parallel_bay(c, 30.0, lat=3.1, R=6.5, gap_len=6.5, seed=3)
    c.walls([(-4.2, -2), (-4.2, 45), (6.0, 45)])
    side_row(c, -7.0, 2, 15, 2.5, 90, seed=1)
    for z in (10, 15):
        c.cone(1.9, z)
    c.check_on_route(1, 0, 5, 6.5)
    c.check_on_route(2, 0, 18, 6.5)
    c.check(3, 0, 32, 0, 6.5)
    c.coin(0, 3)
    c.coin(-1.4, 11)
    c.coin(0, 25)
    c.coin(0, 37)
    lamps(c, -3.8, 7.6, 0, 42)
    del zbay
    return c


def level10():
    c = Course(10, "First floor, backwards")
    c.wp(0, 0, speed=14)
    c.wp(0, 8, speed=12)
    top = ramp_up(c, 10, 14, 3.0, width=7)
    c.wp(0, 24, speed=8)
    upper_deck(c, -9, 17.8, top, top + 38, 3.0)
    side_row(c, -6.6, top + 3, 13, 2.5, 90, skip=(5,), y=3.0)
    reverse_bay(c, top + 28, 11.6, STANDARD, R=6.0, pitch=2.6, extra=2, y=3.0, seed=5)
    c.check_on_route(1, 0, 6, 7)
    c.check_on_route(2, 0, top + 4, 7)
    c.check(3, 0, top + 20, 0, 7)
    c.coin(0, 4)
    c.coin(0, 18)
    c.coin(0, top + 10)
    c.coin(-1.5, top + 25)
    lamps(c, -8.2, 13, top + 2, top + 34, y=3.0)
    return c


def level11():
    c = Course(11, "Two storeys up")
    c.wp(0, 0, speed=14)
    c.wp(0, 8, speed=12)
    top = ramp_up(c, 10, 14, 3.0, width=7)
    c.wp(0, 24, speed=8)
    upper_deck(c, -9, 9, top, top + 16, 3.0, far_wall=False)
    c.wp(0, top + 8, speed=8)
    top2 = top + 16
    c.ramp(0, top2, 3.0, 0, top2 + 14, 6.0, 7)
    for s in (-1, 1):
        c.wall(s * 3.7, top2, s * 3.7, top2 + 14, y=3.0, height=4.0)
    c.wp(0, top2 + 12, speed=8)
    upper_deck(c, -9, 9, top2 + 14, top2 + 44, 6.0, pillars=False)
    side_row(c, -6.6, top2 + 17, 9, 2.5, 90, skip=(3,), y=6.0)
    side_row(c, 6.6, top2 + 17, 8, 2.5, -90, skip=(6,), y=6.0, seed=2)
    head_bay(c, top2 + 38, TIGHT, pitch=2.45, y=6.0, seed=3)
    c.check_on_route(1, 0, 6, 7)
    c.check_on_route(2, 0, top + 6, 7)
    c.check_on_route(3, 0, top2 + 20, 5.5)
    c.coin(0, 4)
    c.coin(0, top + 4)
    c.coin(0, top2 + 7)
    c.coin(0, top2 + 26)
    lamps(c, -8.2, 8.2, top2 + 16, top2 + 40, y=6.0)
    return c


def level12():
    c = Course(12, "Full house, reverse into the last gap")
    c.wp(0, 0, speed=12)
    c.wp(0, 28, speed=9)
    side_row(c, -5.2, 2, 16, 2.4, 90)
    side_row(c, 5.2, 2, 10, 2.4, -90, seed=3)
    reverse_bay(c, 44, 11.6, TIGHT, R=6.0, pitch=2.46, extra=3, seed=1)
    c.wall(-8.4, 50, 15.4, 50)
    c.wall(-8.4, -3, -8.4, 50)
    c.check_on_route(1, 0, 8, 4.8)
    c.check_on_route(2, 0, 20, 4.8)
    c.check(3, 0, 36, 0, 4.8)
    for z in (4, 12, 24, 32):
        c.coin(0, z)
    lamps(c, -2.4, 2.4, 0, 34)
    return c


def level13():
    c = Course(13, "Parallel on the top deck")
    c.wp(0, 0, speed=14)
    c.wp(0, 8, speed=12)
    top = ramp_up(c, 10, 14, 3.0, width=7)
    c.wp(0, 24, speed=8)
    upper_deck(c, -6, 8.5, top, top + 46, 3.0, pillars=False)
    # Parallel parking on the deck, the parapet behind the parked cars.
    zf = top + 30
    zs = zf - 2.3 + 1.5
    from course import CAR_W  # noqa: F401
    pts, zbay = s_arcs(0, zs, 3.2, 7.0)
    c.wp(0, zf + 4, speed=6, radius=0.6)
    c.wp(0, zs, reverse=True, speed=4)
    for i, (x, z) in enumerate(pts[:-1]):
        c.wp(x, z, reverse=True, speed=3, radius=1.5 if i < len(pts) // 2 else 2.2)
    c.wp(3.2, zbay, reverse=True, speed=2, radius=FINAL_RADIUS)
    behind = zbay - 6.5 / 2 - 2.3 - 0.2
    for k, zc in enumerate((behind, behind - 5.6, zf, zf + 5.8)):
        c.parked_car(3.2, zc, 0, k + 2, y=3.0)
    c.bay(3.2, zbay, 0, 2.3, 6.5, BAY_SCRIPT, y=3.0)
    side_row(c, -3.6, top + 3, 16, 2.5, 90, lines=False, skip=tuple(range(16)), y=3.0)
    c.check_on_route(1, 0, 6, 7)
    c.check_on_route(2, 0, top + 6, 6)
    c.check(3, 0, zf + 1, 0, 6)
    c.coin(0, 4)
    c.coin(0, top + 3)
    c.coin(0, top + 14)
    c.coin(-1.4, zf - 4)
    lamps(c, -5.2, 7.8, top + 2, top + 42, y=3.0)
    return c


def level14():
    c = Course(14, "Pillars, cars and a tight bay backwards")
    c.wp(0, 0, speed=12)
    c.wp(0, 30, speed=9)
    side_row(c, -5.2, 2, 17, 2.4, 90, skip=(11,))
    side_row(c, 5.2, 2, 11, 2.4, -90, skip=(4,), seed=5)
    for z in (6, 15, 24, 33):
        c.pillar(-3.4, z, 2.6, size=0.5)
    reverse_bay(c, 46, 11.6, TIGHT, R=6.0, pitch=2.46, extra=3, seed=2)
    c.wall(-8.4, 52, 15.4, 52)
    c.wall(-8.4, -3, -8.4, 52)
    c.block(0, 2.85, 24, 0, 17, 0.3, 54, "concrete", (0.5, 0.5, 0.53, 1))
    c.check_on_route(1, 0, 10, 4.8)
    c.check_on_route(2, 0, 22, 4.8)
    c.check(3, 0, 38, 0, 4.8)
    for z in (4, 13, 27, 35):
        c.coin(0, z)
    return c


def level15():
    c = Course(15, "The roof at night")
    c.wp(0, 0, speed=14)
    c.wp(0, 8, speed=12)
    top = ramp_up(c, 10, 14, 3.0, width=6.5)
    c.wp(0, 24, speed=8)
    upper_deck(c, -8.5, 9, top, top + 14, 3.0, far_wall=False)
    c.wp(0, top + 7, speed=8)
    top2 = top + 14
    c.ramp(0, top2, 3.0, 0, top2 + 14, 6.0, 6.5)
    for s in (-1, 1):
        c.wall(s * 3.45, top2, s * 3.45, top2 + 14, y=3.0, height=4.0)
    c.wp(0, top2 + 12, speed=8)
    upper_deck(c, -8.5, 17.8, top2 + 14, top2 + 52, 6.0, pillars=False)
    side_row(c, -5.4, top2 + 17, 14, 2.4, 90, skip=(6,), y=6.0)
    reverse_bay(c, top2 + 42, 11.6, TIGHT, R=6.0, pitch=2.46, extra=2, y=6.0, seed=4)
    c.check_on_route(1, 0, 6, 6.5)
    c.check_on_route(2, 0, top + 6, 6.5)
    c.check(3, 0, top2 + 34, 0, 5)
    c.coin(0, 4)
    c.coin(0, top + 4)
    c.coin(0, top2 + 8)
    c.coin(0, top2 + 24)
    lamps(c, -7.8, 12.4, top2 + 16, top2 + 46, y=6.0)
    return c


LEVELS = [level1, level2, level3, level4, level5, level6, level7, level8, level9, level10,
          level11, level12, level13, level14, level15]
