"""The level scenes of parking modes 2 and 3 (EasyStuntMode2.json, ParkingMode3.json), built
from the mode-1 scene's pieces so that the HUD, the drive controls, the panels, the cars and the
cameras are laid out once: the buttons are pointed at the mode's own controller and what the
mode does not have is left out.
"""
import copy
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SCENES = os.path.join(ROOT, "assets", "scenes")
STUNT_LIMIT = (0, 0)  # km/h forward, in reverse; 0 is the car's own top speed


def _mode1_scene_module():
    path = os.path.join(ROOT, "assets", "levels", "mode1", "make_scene.py")
    found = importlib.util.spec_from_file_location("mode1_scene", path)
    mod = importlib.util.module_from_spec(found)
    found.loader.exec_module(mod)
    return mod


def _walk(obj, fn):
    if isinstance(obj, dict):
        fn(obj)
        for v in list(obj.values()):
            _walk(v, fn)
    elif isinstance(obj, list):
        for v in obj:
            _walk(v, fn)


def _find(objects, path):
    """The object at /A/B/C among `objects` (a list of scene objects)."""
    parts = [p for p in path.split("/") if p]
    cur, level = None, objects
    for p in parts:
        cur = next((o for o in level if o.get("name") == p), None)
        if cur is None:
            raise KeyError(path)
        level = cur.get("children", [])
    return cur


def _remove(objects, path):
    parent_path, name = path.rsplit("/", 1)
    holder = objects if not parent_path else _find(objects, parent_path).setdefault("children", [])
    holder[:] = [o for o in holder if o.get("name") != name]


def _edge_walls(ms, objects, half, centre_z):
    """The low wall round the grass, moved with the ground it rings."""
    _find(objects, "/EdgeWalls").update(ms.edge_walls(half=half, centre_z=centre_z))


def _retarget(scene, controller, offer_script):
    def fix(o):
        for b in o.get("onPress", []) if o.get("type") == "Button" else []:
            call = b.get("call", "")
            if call.startswith("GamePlay1."):
                b["call"] = controller + call[len("GamePlay1."):]
            if call.startswith("CheckPointsG1.") and offer_script:
                b["call"] = offer_script + call[len("CheckPointsG1."):]
        if o.get("type") == "CheckPointsG1" and offer_script:
            o["type"] = offer_script.rstrip(".")
            o["_GamePlay3"] = o.pop("_GamePlay1")
    _walk(scene, fix)


def _set_text(objects, path, text):
    o = _find(objects, path)
    for c in o["components"]:
        if c["type"] == "Text":
            c["text"] = text


def _levels(mode, first, count):
    return {"name": "Levels", "children": [
        {"prefab": f"levels/mode{mode}/level{n:02d}", "name": f"lv{first + n - 1}", "active": False}
        for n in range(1, count + 1)]}


def _controller(objects):
    gc = _find(objects, "/GameController")
    return gc["components"][0]


def mode2_scene():
    ms = _mode1_scene_module()
    scene = ms.scene()
    objs = scene["objects"]
    _retarget(scene, "GamePlay2.", None)
    gp = _controller(objs)
    old = dict(gp)
    gp.clear()
    gp["type"] = "GamePlay2"
    for k in ("failPanel", "pausePanel", "completePanel", "driveButtons", "Coin_Info_Panel",
              "Controlss", "Planee", "Loadingg", "cameras", "TimeDisplay", "star1", "star2",
              "star3", "coins", "followCamera"):
        gp[k] = old[k]
    gp["Skyboxes"] = ["noon", "dawn", "overcast"]
    for n in range(11, 21):
        gp[f"lv{n}"] = f"/Levels/lv{n}"
    gp["Sound"] = "/Music/Track1"
    for i in range(1, 5):
        gp[f"Player{i}"] = f"/Cars/Car{i}"
    # The level-choice button returns to the mode-2 grid.
    _find(objs, "/GameController")["components"].append({"type": "SceneLink"})
    # No tutorial, no cross-promotion, no level label in this mode.
    _remove(objs, "/Canvas/Tutorial")
    _remove(objs, "/Canvas/HUD/Promo")
    _remove(objs, "/Canvas/HUD/LevelBox")
    _remove(objs, "/Canvas/NotEnoughCoins")
    _remove(objs, "/Canvas/AdLoading")
    _remove(objs, "/Canvas/CompletePanel/Card/Reward")
    # The continue is free here: the accept button calls the controller itself, and a decline
    # button fails the level.
    offer = _find(objs, "/Canvas/CoinInfoPanel")
    offer["components"] = [c for c in offer["components"] if c["type"] != "CheckPointsG1"]
    card = "/Canvas/CoinInfoPanel/Card"
    for b in _find(objs, card)["children"]:
        for c in b.get("components", []):
            if c["type"] != "Button":
                continue
            for bind in c["onPress"]:
                if b["name"] == "Accept":
                    bind.update({"target": "/GameController", "call": "GamePlay2.Reset_Position"})
                if b["name"] == "Decline":
                    bind.update({"target": "/GameController", "call": "GamePlay2.Decline"})
    _set_text(objs, card + "/Accept/Label", "CONTINUE")
    _set_text(objs, card + "/Price", "free in stunt mode")
    for panel in ("FailPanel", "PausePanel", "CompletePanel"):
        try:
            lv = _find(objs, f"/Canvas/{panel}/Card/Levels")
        except KeyError:
            continue
        for c in lv["components"]:
            if c["type"] == "Button":
                c["onPress"] = [{"target": "/GameController", "call": "SceneLink.Load", "arg": "ModeSelection"}]
    _set_text(objs, "/Canvas/HUD/Hint", "Beat the clock to the blue bay")
    # The countdown has the top centre in this mode: the hint goes under it.
    for comp in _find(objs, "/Canvas/HUD/Hint")["components"]:
        if comp["type"] == "UiRect":
            comp["offset"] = [0, 74]
    # One music object.
    music = _find(objs, "/Music")
    music["children"] = music["children"][:1]
    # The completion camera: a high view that swings round the car while the level completes.
    objs.append({"name": "CompleteCam", "tag": "CompleteCam", "position": [6, 7, -8], "components": [
        {"type": "Camera", "fov": 56, "priority": 20},
        {"type": "FollowCamera", "distance": 11.0, "height": 6.5, "lookHeight": 0.6, "turnRate": 0.6}]})
    ground = _find(objs, "/Ground")
    ground["position"] = [0, -0.1, 60]
    ground["components"][0]["size"] = [320, 0.2, 320]
    _find(objs, "/Ground/Asphalt")["scale"] = [140, 1, 200]
    _find(objs, "/Ground/Grass")["scale"] = [320, 1, 320]  # the grass as wide as the ground
    _edge_walls(ms, objs, 160, 60)
    _find(objs, "/Levels").update(_levels(2, 11, 10))
    # Stunts need run-ups: no car-park speed limit here, each car keeps its own top speed.
    for i in range(1, 5):
        _find(objs, f"/Cars/Car{i}")["set"].update(
            {"CarController.speedLimitKmh": STUNT_LIMIT[0], "CarController.reverseLimitKmh": STUNT_LIMIT[1]})
    scene["sky"] = "noon"
    return scene


def mode3_scene():
    ms = _mode1_scene_module()
    scene = ms.scene()
    objs = scene["objects"]
    _retarget(scene, "GamePlay3.", "CheckPointsG3.")
    gp = _controller(objs)
    gp["type"] = "GamePlay3"
    for n in range(1, 11):
        gp.pop(f"lv{n}")
    gp.pop("tutorial")
    for n in range(21, 36):
        gp[f"lv{n}"] = f"/Levels/lv{n}"
    gp["Skyboxes"] = ["night", "dusk", "night"]
    _remove(objs, "/Canvas/Tutorial")
    _find(objs, "/Levels").update(_levels(3, 21, 15))
    _set_text(objs, "/Canvas/HUD/Hint", "Find the blue bay in the crowded car park; touch nothing")
    ground = _find(objs, "/Ground")
    ground["position"] = [0, -0.1, 30]
    _edge_walls(ms, objs, 130, 30)
    scene["sky"] = "night"
    scene["fog"] = {"color": [0.1, 0.12, 0.2, 1], "start": 50, "end": 200}
    return scene


def outputs():
    """(file, scene) of every scene this tool writes."""
    return [(os.path.join(SCENES, "EasyStuntMode2.json"), mode2_scene()),
            (os.path.join(SCENES, "ParkingMode3.json"), mode3_scene())]
