#!/usr/bin/env python3
"""Each level-select picture shows what a player first sees of its level.

Plays the built game headless at the reference screen as a player would: opens
every level of the level table in turn (closing the first-launch guide), lets
it settle and shoots it; then cuts the picture's square out of each shot and
compares it with the picture, pixel by pixel. The HUD and the objects that
start moving cover a little of the shot, so a picture passes when most of its
pixels match: a picture of the wrong place, scale or drawing order does not.

  pictures_match_levels.py ESCAPE_EXECUTABLE SCRATCH_DIR
"""
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                                "scripts", "art"))
import level_pictures  # noqa: E402
import pngio  # noqa: E402

SCREEN = (640, 1136)    # the reference screen: 100 pixels a unit, the camera's view of 6.4 x 11.36 units
TOLERANCE = 48          # per channel, for the rasterisers' edges and the picture's scaling
LEAST_MATCHING = 0.8    # of the picture's face (inside its frame)


def shoot(escape, scratch, records):
    script = os.path.join(scratch, "levels.script")
    with open(script, "w") as f:
        for i, record in enumerate(records):
            f.write(f"level {record['ID']}\nexpect-scene {record['Path']}\n")
            if i == 0:
                f.write("press RZUICanvas/GuidePanel/Box/CloseBtn\n")
            f.write(f"frames 2\nshot {record['ID']}\n")
    data = os.path.join(scratch, "data")  # a fresh save: the guide shows on the first level
    shutil.rmtree(data, ignore_errors=True)
    run = subprocess.run([escape, "--headless", "--screen", f"{SCREEN[0]}x{SCREEN[1]}", "--script", script,
                          "--shots", scratch, "--data-dir", data],
                         capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit(f"the game failed ({run.returncode}):\n{run.stdout}\n{run.stderr}")


def cut(shot, scene):
    """The shot's square that the scene's picture shows, scaled to the picture's size (box averages)."""
    w, h, rows = shot
    if (w, h) != SCREEN:
        raise SystemExit(f"a shot of {w} x {h}, not the reference {SCREEN[0]} x {SCREEN[1]}")
    sources = level_pictures.sprite_sources()
    placed = []
    for _, _, _, ref, matrix in level_pictures.visible_sprites(scene["objects"]):
        svg, size = sources[ref]
        placed.append(((svg, size, matrix), level_pictures.bounds(matrix, size)))
    centre = level_pictures.camera_centre(scene)
    x0, y0, side = level_pictures.crop(placed, centre)
    left = (x0 - (centre[0] - SCREEN[0] / 200)) * 100
    top = (centre[1] + SCREEN[1] / 200 - (y0 + side)) * 100
    step = side * 100 / level_pictures.SIZE
    out = []
    for y in range(level_pictures.SIZE):
        ys = range(int(top + y * step), max(int(top + (y + 1) * step), int(top + y * step) + 1))
        line = []
        for x in range(level_pictures.SIZE):
            xs = range(int(left + x * step), max(int(left + (x + 1) * step), int(left + x * step) + 1))
            px = [rows[min(max(sy, 0), h - 1)][min(max(sx, 0), w - 1) * 4:][:3] for sy in ys for sx in xs]
            line.append(tuple(sum(p[c] for p in px) / len(px) for c in range(3)))
        out.append(line)
    return out


def matching(picture, cut_rows):
    """The share of the picture's face (its frame left out) whose colour is the shot's."""
    w, h, rows = picture
    inset = level_pictures.CORNER
    same = total = 0
    for y in range(inset, h - inset):
        for x in range(inset, w - inset):
            mine = rows[y][x * 4:x * 4 + 3]
            theirs = cut_rows[y][x]
            total += 1
            same += all(abs(mine[c] - theirs[c]) <= TOLERANCE for c in range(3))
    return same / total


def main():
    escape, scratch = sys.argv[1], sys.argv[2]
    os.makedirs(scratch, exist_ok=True)
    with open(os.path.join(level_pictures.RESOURCES, "Configs", "LevelCfg.json")) as f:
        records = json.load(f)
    shoot(escape, scratch, records)
    failures = []
    for record in records:
        with open(os.path.join(level_pictures.SCENES, record["Path"] + ".json")) as f:
            scene = json.load(f)
        shot = pngio.read(os.path.join(scratch, record["ID"] + ".png"))
        picture = pngio.read(os.path.join(level_pictures.RESOURCES, record["Img"] + ".png"))
        share = matching(picture, cut(shot, scene))
        print(f"{record['ID']}: {record['Img']} matches {share:.0%} of its level's first view")
        if share < LEAST_MATCHING:
            failures.append(f"{record['ID']}: {record['Img']} matches only {share:.0%} of the level's first view")
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
