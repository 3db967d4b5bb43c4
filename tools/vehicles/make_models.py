#!/usr/bin/env python3
"""Writes the body model of every vehicle (assets/vehicles/NAME.gltf) from its description
(assets/vehicles/NAME.json): a low-poly body and cabin of the description's size and colours,
windows, bumpers, a grille, four wheels as nodes of their own, and the lamps as named nodes:

    Body, Windows, Trim, WheelFL, WheelFR, WheelRL, WheelRR,
    HeadLightL/R, TailLightL/R, BrakeLightL/R, ReverseLightL/R

The game turns every node into a child object of the same name; it poses the wheel nodes from
the car's simulation and switches the BrakeLight and ReverseLight objects on and off. A model
made elsewhere (Blender's glTF export) works when it has those node names; the car's collision
size always comes from the description, never from the mesh.

    python3 tools/vehicles/make_models.py           # write every model
    python3 tools/vehicles/make_models.py --check   # fail if a committed model is stale

Output is byte for byte the same on every run. Coordinates: metres, Y up, the car facing +Z
with its origin on the ground under the middle of the body. The game's +X is the car's right;
glTF is right-handed, so there +X is the car's left: x is negated on the way out (and the
game's loader negates it back).
"""
import base64
import json
import math
import os
import struct
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
VEHICLES = os.path.join(ROOT, "assets", "vehicles")
NAMES = ["car1", "car2", "car3", "car4", "bus"]

LAMP_COLOURS = {  # sRGB
    "HeadLamp": (1.0, 0.96, 0.84),
    "TailLamp": (0.42, 0.05, 0.04),
    "BrakeLamp": (1.0, 0.1, 0.06),
    "ReverseLamp": (0.96, 0.97, 1.0),
}
EMISSIVE = {"HeadLamp", "BrakeLamp", "ReverseLamp"}
WHEEL_SEGMENTS = 14
HUB_SIDES = 5  # an odd polygon, so a turning wheel reads as turning


# ---- small vector helpers ------------------------------------------------------------------

def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    n = math.sqrt(a[0] ** 2 + a[1] ** 2 + a[2] ** 2)
    return (a[0] / n, a[1] / n, a[2] / n)


def f32(x):
    """The value as a 32-bit float stores it (so min/max match the data exactly)."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def hex_colour(s):
    s = s.lstrip("#")
    return tuple(int(s[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


# ---- meshes: flat-shaded triangle lists per material, in game coordinates ------------------

def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


class Mesh:
    """Triangles by material. Shapes are added as convex pieces; each piece's triangles are
    turned so that their normal (b - a) x (c - a) points away from the piece's centre."""

    def __init__(self):
        self.parts = {}  # material -> list of triangles (a, b, c)
        self.piece = None

    def begin(self, mat, centre=None):
        self.piece = (mat, [], centre)

    def end(self):
        mat, tris, centre = self.piece
        self.piece = None
        if not tris:
            return
        if centre is None:
            pts = [p for t in tris for p in t]
            centre = tuple(sum(p[k] for p in pts) / len(pts) for k in range(3))
        out = self.parts.setdefault(mat, [])
        for (a, b, c) in tris:
            mid = tuple((a[k] + b[k] + c[k]) / 3 for k in range(3))
            if dot(cross(sub(b, a), sub(c, a)), sub(mid, centre)) < 0:
                b, c = c, b
            out.append((a, b, c))

    def tri(self, a, b, c):
        self.piece[1].append((a, b, c))

    def quad(self, a, b, c, d):
        self.tri(a, b, c)
        self.tri(a, c, d)

    def polygon(self, pts):
        for i in range(1, len(pts) - 1):
            self.tri(pts[0], pts[i], pts[i + 1])


def clip(poly, axis, value, keep_above):
    """Clips a convex polygon of (z, y) points by the line coordinate[axis] = value."""
    out = []
    for i, p in enumerate(poly):
        q = poly[(i + 1) % len(poly)]
        pin = (p[axis] >= value) if keep_above else (p[axis] <= value)
        qin = (q[axis] >= value) if keep_above else (q[axis] <= value)
        if pin:
            out.append(p)
        if pin != qin:
            t = (value - p[axis]) / (q[axis] - p[axis])
            out.append((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
    return out


def box_clip(poly, z0, z1, y0, y1):
    for axis, v, above in ((0, z0, True), (0, z1, False), (1, y0, True), (1, y1, False)):
        poly = clip(poly, axis, v, above)
        if len(poly) < 3:
            return []
    return poly


def prism(mesh, mat, profile, x0, x1):
    """Extrudes a convex side profile of (z, y) points from x0 to x1."""
    if len(profile) < 3:
        return
    right = [(x1, y, z) for (z, y) in profile]
    left = [(x0, y, z) for (z, y) in profile]
    mesh.begin(mat)
    mesh.polygon(right)
    mesh.polygon(left)
    n = len(profile)
    for i in range(n):
        j = (i + 1) % n
        mesh.quad(left[i], left[j], right[j], right[i])
    mesh.end()


def hexahedron(mesh, mat, bottom, top, faces=None):
    """A solid from a bottom and a top quad (each rear-left, rear-right, front-right,
    front-left); returns the six faces as quads for windows to be laid on."""
    rl, rr, fr, fl = bottom
    trl, trr, tfr, tfl = top
    quads = {
        "bottom": (rl, fl, fr, rr), "top": (trl, trr, tfr, tfl),
        "front": (fl, tfl, tfr, fr), "rear": (rr, trr, trl, rl),
        "left": (rl, trl, tfl, fl), "right": (fr, tfr, trr, rr),
    }
    mesh.begin(mat)
    for name, q in quads.items():
        if faces is None or name in faces:
            mesh.quad(*q)
    mesh.end()
    return quads


def inset_quad(q, border, lift, inside):
    """The quad shrunk towards its centre by `border` (a fraction) and lifted by `lift` along
    its normal, away from the point `inside`."""
    c = tuple(sum(p[k] for p in q) / 4 for k in range(3))
    n = norm(cross(sub(q[1], q[0]), sub(q[2], q[0])))
    if dot(n, sub(c, inside)) < 0:
        n = (-n[0], -n[1], -n[2])
    return [tuple(c[k] + (p[k] - c[k]) * (1 - border) + n[k] * lift for k in range(3)) for p in q]


def block(mesh, mat, centre, size):
    cx, cy, cz = centre
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    b = [(cx - hx, cy - hy, cz - hz), (cx + hx, cy - hy, cz - hz),
         (cx + hx, cy - hy, cz + hz), (cx - hx, cy - hy, cz + hz)]
    t = [(x, cy + hy, z) for (x, _, z) in b]
    hexahedron(mesh, mat, b, t)


def wheel_mesh(radius, width):
    m = Mesh()
    hw = width / 2
    ring = [(math.sin(2 * math.pi * i / WHEEL_SEGMENTS) * radius,
             math.cos(2 * math.pi * i / WHEEL_SEGMENTS) * radius) for i in range(WHEEL_SEGMENTS)]
    # Tread, then the two side walls (axle along X; (y, z) = (cos, sin) turns +Z to +Y).
    m.begin("Tyre", (0, 0, 0))
    for i in range(WHEEL_SEGMENTS):
        (z0, y0), (z1, y1) = ring[i], ring[(i + 1) % WHEEL_SEGMENTS]
        m.quad((-hw, y0, z0), (-hw, y1, z1), (hw, y1, z1), (hw, y0, z0))
    m.polygon([(hw, y, z) for (z, y) in ring])
    m.polygon([(-hw, y, z) for (z, y) in ring])
    m.end()
    hub = [(math.sin(2 * math.pi * i / HUB_SIDES) * radius * 0.62,
            math.cos(2 * math.pi * i / HUB_SIDES) * radius * 0.62) for i in range(HUB_SIDES)]
    m.begin("Hub", (0, 0, 0))
    for side in (1, -1):
        m.polygon([(side * (hw + 0.006), y, z) for (z, y) in hub])
    m.end()
    return m


# ---- one vehicle ---------------------------------------------------------------------------

def build(desc):
    W, H, L = desc["size"]
    body = desc["body"]
    bottom, belt = body["bottom"], body["belt"]
    wheels = desc["wheels"]
    R, WW, base, track = wheels["radius"], wheels["width"], wheels["base"], wheels["track"]
    is_bus = "cabinWidth" not in body
    hx, hl = W / 2, L / 2
    bumper_top = bottom + min(0.22, 0.3 * (belt - bottom))
    ends = 0.03  # the body stands back from the bumpers' faces

    nodes = []  # (name, translation, mesh)

    # Lower body: a side profile with bevelled ends, cut around the wheel arches so the
    # wheels show from the side.
    nose = 0.1 if is_bus else 0.16
    profile = [(-hl + ends, bottom), (hl - ends, bottom), (hl - ends, bumper_top),
               (hl, bumper_top + 0.04), (hl, belt - nose), (hl - nose * 1.3, belt),
               (-hl + 0.12, belt), (-hl, belt - 0.1), (-hl, bumper_top + 0.04),
               (-hl + ends, bumper_top)]
    paint = Mesh()
    arch_top = min(2 * R + 0.05, belt - 0.08)
    arch_half = R + 0.07
    inner = track / 2 - WW / 2 - 0.03
    cuts = sorted([-hl, hl, -base / 2 - arch_half, -base / 2 + arch_half,
                   base / 2 - arch_half, base / 2 + arch_half])
    for z0, z1 in zip(cuts, cuts[1:]):
        mid = (z0 + z1) / 2
        over_wheel = any(abs(mid - a) < arch_half for a in (-base / 2, base / 2))
        if over_wheel:
            prism(paint, "Paint", box_clip(profile, z0, z1, arch_top, belt + 1), -hx, hx)
            prism(paint, "Paint", box_clip(profile, z0, z1, bottom, arch_top), -inner, inner)
        else:
            prism(paint, "Paint", box_clip(profile, z0, z1, bottom, belt + 1), -hx, hx)

    windows = Mesh()
    if not is_bus:
        cw, cl, cz = body["cabinWidth"], body["cabinLength"], body["cabinOffsetZ"]
        screen = min(0.55, 0.3 * cl)
        rear = min(0.35, 0.2 * cl)
        tuck = 0.09  # the cabin's sides lean in towards the roof
        b = [(-cw / 2, belt, cz - cl / 2), (cw / 2, belt, cz - cl / 2),
             (cw / 2, belt, cz + cl / 2), (-cw / 2, belt, cz + cl / 2)]
        t = [(-cw / 2 + tuck, H, cz - cl / 2 + rear), (cw / 2 - tuck, H, cz - cl / 2 + rear),
             (cw / 2 - tuck, H, cz + cl / 2 - screen), (-cw / 2 + tuck, H, cz + cl / 2 - screen)]
        faces = hexahedron(paint, "Paint", b, t, {"top", "front", "rear", "left", "right"})
        inside = (0, (belt + H) / 2, cz)
        windows.begin("Glass", inside)
        for name in ("front", "rear", "left", "right"):
            border = 0.12 if name in ("front", "rear") else 0.1
            windows.quad(*inset_quad(faces[name], border, 0.006, inside))
        windows.end()
    else:
        # A bus: one tall body; a windscreen across the front, a band of windows each side.
        y0, y1 = bottom + 1.05, H - 0.3
        windows.begin("Glass", (0, (bottom + H) / 2, 0))
        windows.quad((-hx + 0.12, y0 - 0.35, hl + 0.004), (hx - 0.12, y0 - 0.35, hl + 0.004),
                     (hx - 0.12, y1, hl + 0.004), (-hx + 0.12, y1, hl + 0.004))
        for side in (1, -1):
            x = side * (hx + 0.006)
            for i in range(int((L - 2.2) / 1.25)):
                z = -hl + 0.6 + i * 1.25
                windows.quad((x, y0, z), (x, y0, z + 1.05), (x, y1, z + 1.05), (x, y1, z))
        windows.end()
    nodes.append(("Body", (0, 0, 0), paint))
    nodes.append(("Windows", (0, 0, 0), windows))

    # Bumpers, sills and a grille: the car's extreme front and rear faces.
    trim = Mesh()
    bh = bumper_top - bottom + 0.04
    for side in (1, -1):
        block(trim, "Trim", (0, bottom + bh / 2, side * (hl - 0.07)), (W, bh, 0.14))
    head = desc["lights"]["head"]
    hy = head["at"][1]
    grille_w = max(0.3, 2 * (head["at"][0] - head["size"][0] / 2) - 0.1)
    block(trim, "Trim", (0, hy - 0.01, hl - 0.004), (grille_w, head["size"][1] * 0.9, 0.02))
    nodes.append(("Trim", (0, 0, 0), trim))

    # Wheels, each its own node at its rest pose: the game turns and steers them.
    wm = wheel_mesh(R, WW)
    for name, x, z in (("WheelFL", -track / 2, base / 2), ("WheelFR", track / 2, base / 2),
                       ("WheelRL", -track / 2, -base / 2), ("WheelRR", track / 2, -base / 2)):
        nodes.append((name, (x, R, z), wm))

    # Lamps: thin lenses standing a few millimetres proud of the body's ends.
    def lamp(kind, material, spot, depth, proud, rear):
        m = Mesh()
        w, h = spot["size"]
        block(m, material, (0, 0, 0), (w, h, depth))
        x, y, _ = spot["at"]
        z = -(hl - depth / 2 + proud) if rear else (hl - depth / 2 + proud)
        for suffix, sx in (("L", -x), ("R", x)):
            nodes.append((kind + suffix, (sx, y, z), m))

    lights = desc["lights"]
    lamp("HeadLight", "HeadLamp", lights["head"], 0.03, 0.004, False)
    lamp("TailLight", "TailLamp", lights["brake"], 0.03, 0.004, True)
    lamp("BrakeLight", "BrakeLamp", lights["brake"], 0.02, 0.008, True)
    lamp("ReverseLight", "ReverseLamp", lights["reverse"], 0.03, 0.006, True)
    return nodes


# ---- glTF 2.0 writing ----------------------------------------------------------------------

def gltf(desc, nodes):
    colours = desc["colours"]
    srgb = {"Paint": hex_colour(colours["body"]), "Trim": hex_colour(colours["trim"]),
            "Glass": hex_colour(colours["glass"]), "Tyre": hex_colour(colours["tyres"]),
            "Hub": hex_colour(colours["hubs"])}
    srgb.update(LAMP_COLOURS)
    materials, mat_index = [], {}
    for name, c in srgb.items():
        lin = [round(srgb_to_linear(v), 6) for v in c]
        m = {"name": name,
             "pbrMetallicRoughness": {"baseColorFactor": lin + [1.0],
                                      "metallicFactor": 0.0,
                                      "roughnessFactor": 0.25 if name == "Glass" else 0.6}}
        if name in EMISSIVE:
            m["emissiveFactor"] = lin
        mat_index[name] = len(materials)
        materials.append(m)

    blob = bytearray()
    views, accessors, meshes, mesh_of = [], [], [], {}

    def add_view(data, target):
        while len(blob) % 4:
            blob.append(0)
        views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data),
                      "target": target})
        blob.extend(data)
        return len(views) - 1

    def add_primitive(mat, tris):
        pos, nrm, idx = [], [], []
        for (a, b, c) in tris:
            # glTF is right-handed: mirror x, which turns the winding round.
            a, b, c = [(-p[0], p[1], p[2]) for p in (a, c, b)]
            n = norm(cross(sub(b, a), sub(c, a)))
            for p in (a, b, c):
                idx.append(len(pos))
                pos.append(tuple(f32(v) for v in p))
                nrm.append(tuple(f32(v) for v in n))
        pv = add_view(b"".join(struct.pack("<3f", *p) for p in pos), 34962)
        nv = add_view(b"".join(struct.pack("<3f", *n) for n in nrm), 34962)
        fmt, ctype = ("<H", 5123) if len(pos) < 65536 else ("<I", 5125)
        iv = add_view(b"".join(struct.pack(fmt, i) for i in idx), 34963)
        lo = [min(p[k] for p in pos) for k in range(3)]
        hi = [max(p[k] for p in pos) for k in range(3)]
        accessors.append({"bufferView": pv, "componentType": 5126, "count": len(pos),
                          "type": "VEC3", "min": lo, "max": hi})
        accessors.append({"bufferView": nv, "componentType": 5126, "count": len(nrm),
                          "type": "VEC3"})
        accessors.append({"bufferView": iv, "componentType": ctype, "count": len(idx),
                          "type": "SCALAR"})
        n = len(accessors)
        return {"attributes": {"POSITION": n - 3, "NORMAL": n - 2}, "indices": n - 1,
                "material": mat_index[mat]}

    out_nodes = []
    for name, t, mesh in nodes:
        if id(mesh) not in mesh_of:
            prims = [add_primitive(mat, tris) for mat, tris in mesh.parts.items() if tris]
            mesh_name = name.rstrip("LR") if name.startswith(("Wheel", "Head", "Tail", "Brake",
                                                                "Reverse")) else name
            if name.startswith("Wheel"):
                mesh_name = "Wheel"
            mesh_of[id(mesh)] = len(meshes)
            meshes.append({"name": mesh_name, "primitives": prims})
        node = {"name": name, "mesh": mesh_of[id(mesh)]}
        if any(t):
            node["translation"] = [f32(-t[0]) if t[0] else 0.0, f32(t[1]), f32(t[2])]
        out_nodes.append(node)

    uri = "data:application/octet-stream;base64," + base64.b64encode(bytes(blob)).decode()
    return {
        "asset": {"version": "2.0", "generator": "Kerbside tools/vehicles/make_models.py"},
        "scene": 0,
        "scenes": [{"name": desc["name"], "nodes": list(range(len(out_nodes)))}],
        "nodes": out_nodes,
        "meshes": meshes,
        "materials": materials,
        "accessors": accessors,
        "bufferViews": views,
        "buffers": [{"byteLength": len(blob), "uri": uri}],
    }


def render(name):
    with open(os.path.join(VEHICLES, name + ".json")) as f:
        desc = json.load(f)
    doc = gltf(desc, build(desc))
    return json.dumps(doc, indent=1) + "\n", desc["model"]


def main():
    check = "--check" in sys.argv
    stale = []
    for name in NAMES:
        text, model = render(name)
        path = os.path.join(ROOT, "assets", model)
        if check:
            try:
                with open(path) as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                stale.append(model)
        else:
            with open(path, "w") as f:
                f.write(text)
            print(f"wrote assets/{model}")
    if stale:
        print("stale models (run tools/vehicles/make_models.py): " + ", ".join(stale))
        sys.exit(1)


if __name__ == "__main__":
    main()
