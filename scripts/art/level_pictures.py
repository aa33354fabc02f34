#!/usr/bin/env python3
"""Composes the level-select pictures (art/pictures/LevelN.svg) from the levels' own scenes.

Each record of Configs/LevelCfg.json names a picture in "Img" ("Levels/Level3"); its
SVG shows what the player first sees of that level: every active sprite of the scene
inside the start camera's view, placed, scaled and ordered as the game draws them,
cut to a square round the level's objects and framed in the house style. The
sprites are drawn by reference to their own SVGs (art/levels/LevelN/NAME.svg), which
build_art.py includes when it rasterises, so the pictures follow the stage art.

  level_pictures.py          write art/pictures/*.svg
  level_pictures.py --check  tell whether they match the scenes and the level table
"""
import argparse
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "art")
PICTURES = os.path.join(ART, "pictures")
RESOURCES = os.path.join(ROOT, "assets", "Resources")
SCENES = os.path.join(ROOT, "assets", "Scenes")
SIZE = 256         # the picture's side in pixels, as in art/pictures/group.json
VIEW = (6.4, 11.36)  # the start camera's view in units at the reference 640 x 1136 screen
FRAME = 5          # the outline's width in pixels at SIZE
CORNER = 28


def sprite_sources():
    """{sprite reference as scenes write it: (SVG file, [w, h])} of every group under art/:
    "SpriteAtlas/Level3#Door" for an atlas sprite, "Level/xzgq_sz_3" for a sprite file."""
    found = {}
    for folder, dirs, files in os.walk(ART):
        dirs.sort()
        if "group.json" not in files:
            continue
        with open(os.path.join(folder, "group.json")) as f:
            config = json.load(f)
        joint = "#" if config.get("kind") == "atlas" else "/"
        for svg in sorted(n for n in files if n.endswith(".svg")):
            name = svg[:-4]
            size = config.get("sprites", {}).get(name, {}).get("size", config["size"])
            found[config["output"] + joint + name] = (os.path.join(folder, svg), size)
    return found


def multiply(a, b):
    """a * b for affine matrices (a, b, c, d, e, f) as in SVG's matrix()."""
    return (a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1],
            a[0] * b[2] + a[2] * b[3], a[1] * b[2] + a[3] * b[3],
            a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5])


def local_matrix(obj):
    pos = list(obj.get("position", [0, 0])) + [0, 0]
    scale = list(obj.get("scale", [1, 1])) + [1, 1]
    turn = math.radians(obj.get("rotation", 0))
    c, s = math.cos(turn), math.sin(turn)
    return (c * scale[0], s * scale[0], -s * scale[1], c * scale[1], pos[0], pos[1])


def visible_sprites(objects, parent=(1, 0, 0, 1, 0, 0), z=0.0, out=None):
    """(sortingOrder, z, sequence, sprite, matrix) of every drawn sprite, in the game's draw order."""
    out = [] if out is None else out
    for obj in objects:
        if not obj.get("active", True):
            continue
        matrix = multiply(parent, local_matrix(obj))
        depth = z + (list(obj.get("position", [0, 0, 0])) + [0, 0, 0])[2]
        for comp in obj.get("components", []):
            if comp.get("class") == "SpriteRenderer" and comp.get("enabled", True) and comp.get("sprite"):
                out.append((comp.get("sortingOrder", 0), depth, len(out), comp["sprite"], matrix))
        visible_sprites(obj.get("children", []), matrix, depth, out)
    return sorted(out, key=lambda s: (s[0], -s[1], s[2]))


def bounds(matrix, size):
    """World bounds (x0, y0, x1, y1) of a sprite of size pixels, its pivot in the middle."""
    w, h = size[0] / 200.0, size[1] / 200.0
    xs, ys = [], []
    for px, py in ((-w, -h), (w, -h), (w, h), (-w, h)):
        xs.append(matrix[0] * px + matrix[2] * py + matrix[4])
        ys.append(matrix[1] * px + matrix[3] * py + matrix[5])
    return min(xs), min(ys), max(xs), max(ys)


def camera_centre(scene):
    for obj in scene["objects"]:
        if obj.get("tag") == "MainCamera":
            p = list(obj.get("position", [0, 0])) + [0, 0]
            return p[0], p[1]
    return 0.0, 0.0


def crop(placed, centre):
    """The square (x0, y0, side) cut from the camera's view round the objects in front of the backdrops."""
    side = VIEW[0]
    view = (centre[0] - VIEW[0] / 2, centre[1] - VIEW[1] / 2, centre[0] + VIEW[0] / 2, centre[1] + VIEW[1] / 2)
    ys = []
    for _, box in placed:
        covers = box[2] - box[0] >= VIEW[0] * 0.95
        inside = box[0] < view[2] and box[2] > view[0] and box[1] < view[3] and box[3] > view[1]
        if inside and not covers:
            ys += [max(box[1], view[1]), min(box[3], view[3])]
    middle = (min(ys) + max(ys)) / 2 if ys else centre[1]
    middle = min(max(middle, view[1] + side / 2), view[3] - side / 2)
    return view[0], middle - side / 2, side


def number(v):
    text = f"{v:.4f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def compose(scene_name, sources):
    """The SVG text of one level's picture."""
    with open(os.path.join(SCENES, scene_name + ".json")) as f:
        scene = json.load(f)
    placed = []
    for _, _, _, ref, matrix in visible_sprites(scene["objects"]):
        if ref not in sources:
            raise SystemExit(f"{scene_name}: the sprite {ref} has no SVG under art/")
        svg, size = sources[ref]
        placed.append(((svg, size, matrix), bounds(matrix, size)))
    x0, y0, side = crop(placed, camera_centre(scene))
    k = SIZE / side
    lines = [f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {SIZE} {SIZE}" width="{SIZE}" height="{SIZE}">',
             f"<!-- Made by scripts/art/level_pictures.py from assets/Scenes/{scene_name}.json: do not edit. -->",
             f'<defs><clipPath id="face"><rect x="0" y="0" width="{SIZE}" height="{SIZE}" rx="{CORNER}"/></clipPath></defs>',
             '<rect width="100%" height="100%" rx="{0}" fill="#3a4c7a"/>'.format(CORNER),
             '<g clip-path="url(#face)">',
             # World units (y up) to picture pixels (y down).
             f'<g transform="matrix({number(k)} 0 0 {number(-k)} {number(-x0 * k)} {number((y0 + side) * k)})">']
    for (svg, size, m), box in placed:
        if box[0] >= x0 + side or box[2] <= x0 or box[1] >= y0 + side or box[3] <= y0:
            continue
        w, h = size[0] / 100.0, size[1] / 100.0
        # The sprite's own y runs down: flip it inside its placement.
        flipped = multiply(m, (1, 0, 0, -1, 0, 0))
        href = os.path.relpath(svg, PICTURES).replace(os.sep, "/")
        lines.append(f'<image transform="matrix({" ".join(number(v) for v in flipped)})" x="{number(-w / 2)}" '
                     f'y="{number(-h / 2)}" width="{number(w)}" height="{number(h)}" preserveAspectRatio="none" '
                     f'href="{href}"/>')
    lines += ["</g>", "</g>",
              f'<rect x="{FRAME / 2 + 3}" y="{FRAME / 2 + 3}" width="{SIZE - FRAME - 6}" height="{SIZE - FRAME - 6}" '
              f'rx="{CORNER - 5}" fill="none" stroke="#ffe08a" stroke-opacity="0.7" stroke-width="2"/>',
              f'<rect x="{FRAME / 2}" y="{FRAME / 2}" width="{SIZE - FRAME}" height="{SIZE - FRAME}" rx="{CORNER - 2}" '
              f'fill="none" stroke="#3b2412" stroke-width="{FRAME}"/>',
              "</svg>", ""]
    return "\n".join(lines)


def wanted():
    """{picture file: SVG text} for every record of the level table."""
    with open(os.path.join(RESOURCES, "Configs", "LevelCfg.json")) as f:
        records = json.load(f)
    sources = sprite_sources()
    pictures = {}
    for record in records:
        folder, _, name = record["Img"].rpartition("/")
        if folder != "Levels":
            raise SystemExit(f"LevelCfg.json: {record['ID']}: Img {record['Img']} is not a Levels/ picture")
        pictures[os.path.join(PICTURES, name + ".svg")] = compose(record["Path"], sources)
    return pictures


def check():
    """Problems: pictures missing, out of date with their scenes, or left over from removed levels."""
    problems = []
    pictures = wanted()
    for path, text in sorted(pictures.items()):
        where = os.path.relpath(path, ROOT)
        if not os.path.isfile(path):
            problems.append(f"{where}: missing: run scripts/build_art.sh pictures")
            continue
        with open(path) as f:
            if f.read() != text:
                problems.append(f"{where}: out of date with its scene: run scripts/build_art.sh pictures")
    if os.path.isdir(PICTURES):
        for name in sorted(os.listdir(PICTURES)):
            path = os.path.join(PICTURES, name)
            if name.endswith(".svg") and path not in pictures:
                problems.append(f"{os.path.relpath(path, ROOT)}: no level names it")
    return problems


def write():
    pictures = wanted()
    os.makedirs(PICTURES, exist_ok=True)
    for name in os.listdir(PICTURES):
        path = os.path.join(PICTURES, name)
        if name.endswith(".svg") and path not in pictures:
            os.remove(path)
    for path, text in pictures.items():
        with open(path, "w") as f:
            f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="only tell whether the pictures are up to date")
    if parser.parse_args().check:
        problems = check()
        for p in problems:
            print(p, file=sys.stderr)
        return 1 if problems else 0
    write()
    return 0


if __name__ == "__main__":
    sys.exit(main())
