#!/usr/bin/env python3
"""Writes assets/Scenes/StageScene.json, the level select's fixed layout of
thirty level buttons for the 640 x 1136 reference portrait screen.

The scene is written by this script because its thirty buttons differ only
in name, place and number; edit here, run it, and commit both:

    python3 scripts/scenes/stage_scene.py

What the component on "Levels" (ItemSpecification) expects of it:
levels 1 to 29 are its children 0 to 28, named by their number, with child 0
the selection mark, child 6 the two passed marks, child 9 the lock cover and
a button; level 30 is child 29 with child 0 its passed mark and child 1 its
lock (child 0 the padlock, an animator); "Home", "Key" (children 0 and 1
shown when every achievement is earned, 3 and 4 the digits of the earned
count) and "Achi1" to "Achi12" are found by name.
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "Scenes", "StageScene.json")

UI = "SpriteAtlas/UIAtlas#"
ART = "Sprites/StageScene/"
DIGIT = "Level/xzgq_sz_"
LEVELS = "Canvas/List/Viewport/Levels"
ACHIEVEMENTS = 12

COLUMNS = [-195, 0, 195]
TILE = 170
ROW = 200
TOP = 20
LAST_W, LAST_H = 320, 240
# The buttons are placed from the top of the list, which grows downwards.
TOP_CENTRE = ((0.5, 1), (0.5, 1))


def rect(pos=(0, 0), size=(0, 0), anchor=None, pivot=None):
    r = {"anchoredPosition": list(pos), "sizeDelta": list(size)}
    if anchor:
        r["anchorMin"] = list(anchor[0])
        r["anchorMax"] = list(anchor[1])
    if pivot:
        r["pivot"] = list(pivot)
    return r


def stretch():
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def image(sprite=None, color=None, hit=False, sliced=False):
    c = {"class": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    if sliced:
        c["type"] = 1
    c["raycastTarget"] = hit
    return c


def obj(name, r, components=(), children=(), active=True):
    o = {"name": name, "rect": r, "components": list(components)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def digits(number, y, size, gap):
    """The level's number as digit sprites; a one-digit number has its tens digit hidden."""
    tens, units = divmod(number, 10)
    if tens:
        return [obj("Tens", rect((-gap, y), size), [image(DIGIT + str(tens))]),
                obj("Units", rect((gap, y), size), [image(DIGIT + str(units))])]
    return [obj("Tens", rect((-gap, y), size), [image(DIGIT + "0")], active=False),
            obj("Units", rect((0, y), size), [image(DIGIT + str(units))])]


def level_button(n):
    row, col = divmod(n - 1, 3)
    x = COLUMNS[col] if row < 9 else (-97.5, 97.5)[col]
    y = -(TOP + TILE / 2 + ROW * row)
    path = f"{LEVELS}/{n}"
    click = {"target": LEVELS, "component": "ItemSpecification", "method": "OnButtonClickUp",
             "argument": {"object": path, "component": "RZButtonScale"}}
    children = [
        obj("Selected", rect(size=(TILE, TILE)), [image(UI + "level_selected")], active=False),
        obj("Door", rect((0, -20), (80, 100)), [image(ART + "Door")]),
        obj("Knob", rect((20, -30), (14, 14)), [image(ART + "Knob")]),
        obj("Step", rect((0, -72), (100, 10)), [image(color=[0.48, 0.29, 0.13, 1])]),
        obj("Plaque", rect((0, 52), (84, 44)), [image(ART + "Plaque")]),
        obj("Shine", rect((-24, 60), (22, 8)), [image(color=[1, 1, 1, 0.35])]),
        obj("Passed", rect(size=(TILE, TILE)), children=[
            obj("Open", rect((0, -20), (80, 100)), [image(ART + "DoorOpen")], active=False),
            obj("Check", rect((52, -52), (56, 56)), [image(UI + "passed")], active=False),
        ]),
    ] + digits(n, 52, (26, 38), 13) + [
        obj("Lock", rect(size=(TILE, TILE)), [image(ART + "LockCover")], children=[
            obj("Padlock", rect((0, -12), (72, 84)), [image(UI + "lock")]),
        ]),
    ]
    assert [c["name"] for c in children][6] == "Passed" and children[9]["name"] == "Lock"
    return obj(str(n), rect((x, y), (TILE, TILE), anchor=TOP_CENTRE),
               [image(UI + "level_button", hit=True),
                {"class": "RZButtonScale", "m_Interactable": False, "onClick": [click]}],
               children)


def last_level_y():
    return -(TOP + ROW * 10 + LAST_H / 2)


def last_level():
    path = f"{LEVELS}/30"
    unlock = {"name": "Unlock", "clip": {"length": 0.6, "tracks": [
        {"path": "Padlock", "property": "active",
         "keys": [{"time": 0, "value": True}, {"time": 0.6, "value": False}]},
        {"path": "Padlock", "property": "scale",
         "keys": [{"time": 0, "value": [1, 1]}, {"time": 0.6, "value": [1.6, 1.6]}]},
        {"path": "Padlock", "property": "color",
         "keys": [{"time": 0, "value": [1, 1, 1, 1]}, {"time": 0.6, "value": [1, 1, 1, 0]}]}]}}
    children = [
        obj("Passed", rect((LAST_W / 2 - 44, LAST_H / 2 - 44), (64, 64)), [image(UI + "passed")], active=False),
        obj("Lock", rect(size=(LAST_W, LAST_H)),
            [{"class": "Animator", "enabled": False, "layers": [{"name": "Base", "states": [unlock]}]}],
            [obj("Padlock", rect((0, -4), (96, 112)), [image(UI + "lock")])]),
    ] + digits(30, -100, (22, 32), 11)
    return obj("30", rect((0, last_level_y()), (LAST_W, LAST_H), anchor=TOP_CENTRE),
               [image(ART + "GrandDoor", hit=True),
                {"class": "RZButtonScale", "m_Interactable": False,
                 "onClick": [{"target": LEVELS, "component": "ItemSpecification", "method": "End"}]}],
               children)


def levels():
    height = TOP + ROW * 10 + LAST_H + 40
    pulse = {"name": "Unlock", "clip": {"length": 0.6, "tracks": [
        {"path": "30", "property": "scale",
         "keys": [{"time": 0, "value": [1, 1]}, {"time": 0.3, "value": [1.12, 1.12]}, {"time": 0.6, "value": [1, 1]}]}]}}
    return obj("Levels", rect((0, 0), (600, height), anchor=((0.5, 1), (0.5, 1)), pivot=(0.5, 1)),
               [{"class": "ItemSpecification"},
                {"class": "Animator", "enabled": False, "layers": [{"name": "Base", "states": [pulse]}]}],
               [level_button(n) for n in range(1, 30)] + [last_level()])


def achievements():
    slots = []
    for i in range(ACHIEVEMENTS):
        row, col = divmod(i, 6)
        slots.append(obj(f"Achi{i + 1}", rect((-165 + 66 * col, 31 - 62 * row), (56, 56)),
                         [image(UI + "star_empty")]))
    return obj("Achievements", rect((-72, -214), (430, 140), anchor=((0.5, 1), (0.5, 1))),
               [image(UI + "panel_parchment", sliced=True)], slots)


def key():
    return obj("Key", rect((222, -214), (140, 140), anchor=((0.5, 1), (0.5, 1))),
               [image(ART + "KeyPlate", hit=True), {"class": "RZButtonScale"}],
               [obj("Glow", rect(size=(170, 170)), [image(ART + "KeyGlow")], active=False),
                obj("Sparkle", rect((50, 50), (44, 44)), [image(UI + "star")], active=False),
                obj("Icon", rect((0, 22), (84, 49)), [image(ART + "Key")]),
                obj("Tens", rect((-15, -32), (28, 42)), [image(DIGIT + "0")]),
                obj("Units", rect((15, -32), (28, 42)), [image(DIGIT + "0")])])


def scene():
    canvas = obj("Canvas", {}, [
        {"class": "Canvas", "renderMode": 1, "worldCamera": {"object": "Main Camera"}},
        {"class": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [640, 1136], "matchWidthOrHeight": 0},
        {"class": "RZCanvasMatch"},
        {"class": "GraphicRaycaster"}],
        [obj("Background", stretch(), [image(UI + "bg_night")]),
         obj("Home", rect((76, -76), (104, 104), anchor=((0, 1), (0, 1))),
             [image(UI + "btn_home", hit=True), {"class": "RZButtonScale"}]),
         obj("Title", rect((40, -76), (340, 96), anchor=((0.5, 1), (0.5, 1))),
             [image(UI + "title_ribbon", sliced=True)],
             # A door tile on the ribbon says "levels" in every language.
             [obj("Label", rect((0, 10), (72, 72)), [image(UI + "icon_door")])]),
         achievements(),
         key(),
         obj("List", {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, -155],
                      "sizeDelta": [0, -330]},
             [{"class": "ScrollRect", "content": {"object": LEVELS}, "viewport": {"object": "Canvas/List/Viewport"},
               "horizontal": False, "vertical": True}],
             [obj("Viewport", stretch(), [image(color=[0.08, 0.1, 0.2, 0.35], hit=True), {"class": "RectMask2D"}],
                  [levels()])])])
    canvas["layer"] = 5
    camera = {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
              "components": [{"class": "Camera", "orthographicSize": 5.68, "backgroundColor": [0.08, 0.11, 0.22]}]}
    return {"objects": [camera, canvas]}


def write(value, indent=0):
    """JSON with one line per object: its own keys on the line, children below."""
    pad = "  " * indent
    if isinstance(value, dict) and ("children" in value or "objects" in value):
        key = "children" if "children" in value else "objects"
        head = {k: v for k, v in value.items() if k != key}
        inner = ",\n".join(write(c, indent + 2) for c in value[key])
        first = json.dumps(head, separators=(", ", ": "))[:-1]
        sep = ", " if head else ""
        return f'{pad}{first}{sep}"{key}": [\n{inner}\n{pad}]}}'
    return pad + json.dumps(value, separators=(", ", ": "))


if __name__ == "__main__":
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(write(scene()) + "\n")
    json.load(open(OUT, encoding="utf-8"))
    print("wrote", os.path.relpath(OUT, ROOT))
