#!/usr/bin/env python3
"""Builds and checks the parking levels of every mode.

    tools/levels/make.py            # write modes 2 and 3 (levels and scenes), check every mode
    tools/levels/make.py --check    # check only: every level fair, every file as generated

Mode 1 keeps its generator beside its levels (assets/levels/mode1/make_levels.py); its check
runs from here too. The bus level is bus.py. Modes 2 and 3 are made by mode2.py and mode3.py in this folder on the
pieces of course.py, whose check walks the widest car along each route in three dimensions.
"""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import bus  # noqa: E402
import course  # noqa: E402
import mode2  # noqa: E402
import mode3  # noqa: E402
import scenes  # noqa: E402


def scene_text(scene):
    return json.dumps(scene, indent=1, ensure_ascii=False) + "\n"


def main():
    only_check = "--check" in sys.argv
    failed = False
    mode1 = os.path.join(ROOT, "assets", "levels", "mode1", "make_levels.py")
    r = subprocess.run([sys.executable, mode1, "--check"], capture_output=True, text=True)
    print("mode 1:", "ok" if r.returncode == 0 else "FAIL")
    if r.returncode != 0:
        print(r.stdout + r.stderr)
        failed = True

    problems = bus.check()
    print("bus level:", "ok" if not problems else "FAIL")
    for p in problems:
        print("   ", p)
    failed |= bool(problems)

    files = [(path, scene_text(data)) for path, data in bus.outputs()]
    for mode, makers in ((2, mode2.LEVELS), (3, mode3.LEVELS)):
        folder = os.path.join(ROOT, "assets", "levels", f"mode{mode}")
        for i, make in enumerate(makers, 1):
            L = make().finish()
            problems, clearance = course.check(L)
            status = "ok" if not problems else "FAIL"
            print(f"mode {mode} level {L.number:2d} {status}: {L.title}; closest pass {clearance:.2f} m; "
                  f"{L.coins} coins; {len(L.route)} waypoints")
            for p in problems:
                print("   ", p)
            failed |= bool(problems)
            files.append((os.path.join(folder, f"level{i:02d}.json"), L.text()))
    for path, scene in scenes.outputs():
        files.append((path, scene_text(scene)))

    for path, text in files:
        rel = os.path.relpath(path, ROOT)
        if only_check:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                print(f"{rel} is not what the generator writes: run tools/levels/make.py")
                failed = True
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if not only_check:
        print(f"wrote {len(files)} files")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
