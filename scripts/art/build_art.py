#!/usr/bin/env python3
"""Rasterises the SVG art under art/ and packs it for the resource store.

Every folder below art/ with a group.json is one group (art/ui, art/levels/Level3):

  {"kind": "atlas", "output": "SpriteAtlas/UIAtlas", "size": [128, 128],
   "sprites": {"panel": {"size": [192, 192], "border": [48, 48, 48, 48]}}}

"atlas" packs every GROUP/*.svg into OUTPUT.png with OUTPUT.json (named
rectangles from the image's top-left, the format the engine reads); "files"
writes OUTPUT/NAME.png per SVG (with NAME.sprite.json when it has a border),
for sprites the game loads by their own path. "size" is the raster size in
pixels, per sprite in "sprites"; "border" is [left, bottom, right, top] in
pixels for sliced drawing.

Each group's built.json records the hashes of its sources and outputs, so
--check tells, without a rasteriser, whether the outputs are up to date and
well formed.

An SVG may draw another SVG of art/ with <image href="../levels/Level3/Door.svg">
(relative to its own folder): the included file is embedded when rasterising and
counts among the group's sources. art/pictures is composed from the level scenes
by level_pictures.py before it is built.
"""
import argparse
import base64
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import level_pictures  # noqa: E402
import pngio  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "art")
RESOURCES = os.path.join(ROOT, "assets", "Resources")
TOOLS = [os.path.join(os.path.dirname(os.path.abspath(__file__)), f) for f in ("build_art.py", "pngio.py")]
INCLUDE = re.compile(r'(<image\b[^>]*?\bhref=")([^"#:]+\.svg)(")')
PAD = 2  # pixels of extruded edge around every packed sprite


def sha(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def rel(path):
    return os.path.relpath(path, ROOT).replace(os.sep, "/")


def groups(only=None):
    """(name, folder, group.json) of every group, nested ones ("levels/Level3") included."""
    found = []
    for folder, dirs, files in os.walk(ART):
        dirs.sort()
        name = os.path.relpath(folder, ART).replace(os.sep, "/")
        if "group.json" in files and (not only or name in only):
            found.append((name, folder, os.path.join(folder, "group.json")))
    if only and len(found) != len(set(only)):
        raise SystemExit(f"art: no group named {sorted(set(only) - {g[0] for g in found})}")
    return sorted(found)


def included(svg):
    """The art/ SVG files that svg draws by <image href>, resolved from its folder."""
    with open(svg) as f:
        text = f.read()
    found = []
    for m in INCLUDE.finditer(text):
        path = os.path.normpath(os.path.join(os.path.dirname(svg), m.group(2)))
        if not path.startswith(ART + os.sep) or not os.path.isfile(path):
            raise SystemExit(f"{rel(svg)}: includes {m.group(2)}, which is no SVG file under art/")
        found.append(path)
    return found


def sources_of(folder, config):
    svgs = sorted(f for f in os.listdir(folder) if f.endswith(".svg"))
    drawn = [os.path.join(folder, f) for f in svgs]
    files = drawn + sorted({p for svg in drawn for p in included(svg)}) + [config] + TOOLS
    return svgs, {rel(f): sha(f) for f in files}


def embedded(svg, tmp):
    """svg with its included SVGs embedded as data, written to tmp (the rasteriser reads no files outside a
    document's own folder)."""
    with open(svg) as f:
        text = f.read()
    if not INCLUDE.search(text):
        return svg

    def data(m):
        with open(os.path.normpath(os.path.join(os.path.dirname(svg), m.group(2))), "rb") as f:
            return m.group(1) + "data:image/svg+xml;base64," + base64.b64encode(f.read()).decode() + m.group(3)

    out = os.path.join(tmp, "embedded-" + os.path.basename(svg))
    with open(out, "w") as f:
        f.write(INCLUDE.sub(data, text))
    return out


def rasterise(svg, size, out):
    drawn = embedded(svg, os.path.dirname(out))
    subprocess.run(["rsvg-convert", "-w", str(size[0]), "-h", str(size[1]), "-f", "png", "-o", out, drawn], check=True)
    w, h, rows = pngio.read(out)
    if (w, h) != tuple(size):
        raise SystemExit(f"{rel(svg)}: rendered {w} x {h}, wanted {size[0]} x {size[1]}")
    return rows


def pack(sizes):
    """Shelf packing of padded boxes, tallest first; the power-of-two width of least area."""
    order = sorted(sizes, key=lambda n: (-sizes[n][1], -sizes[n][0], n))
    best = None
    for width in (128, 256, 512, 1024, 2048, 4096):
        if any(w + 2 * PAD > width for w, _ in sizes.values()):
            continue
        x = y = shelf = 0
        places = {}
        for n in order:
            w, h = sizes[n][0] + 2 * PAD, sizes[n][1] + 2 * PAD
            if x + w > width:
                x, y, shelf = 0, y + shelf, 0
            places[n] = (x + PAD, y + PAD)
            x += w
            shelf = max(shelf, h)
        height = y + shelf
        height += (-height) % 4
        if best is None or width * height < best[0] * best[1]:
            best = (width, height, places)
    return best


def blit_extruded(canvas, rows, x0, y0, w, h):
    """Copies the sprite and repeats its edge pixels PAD times outwards."""
    for dy in range(-PAD, h + PAD):
        src = rows[min(max(dy, 0), h - 1)]
        line = src[:4] * PAD + src + src[-4:] * PAD
        canvas[y0 + dy][(x0 - PAD) * 4:(x0 + w + PAD) * 4] = line


def sprite_settings(config, name):
    entry = config.get("sprites", {}).get(name, {})
    return entry.get("size", config["size"]), entry.get("border")


def build(name, folder, config_path):
    with open(config_path) as f:
        config = json.load(f)
    svgs, sources = sources_of(folder, config_path)
    if not svgs:
        raise SystemExit(f"art/{name}: no SVG sources")
    unknown = set(config.get("sprites", {})) - {s[:-4] for s in svgs}
    if unknown:
        raise SystemExit(f"art/{name}/group.json: settings for missing sprites {sorted(unknown)}")
    outputs = []
    with tempfile.TemporaryDirectory() as tmp:
        rendered = {}
        for svg in svgs:
            sprite = svg[:-4]
            size, _ = sprite_settings(config, sprite)
            rendered[sprite] = rasterise(os.path.join(folder, svg), size, os.path.join(tmp, sprite + ".png"))
        if config["kind"] == "atlas":
            outputs = write_atlas(config, rendered)
        elif config["kind"] == "files":
            outputs = write_files(config, rendered)
        else:
            raise SystemExit(f"art/{name}/group.json: kind must be \"atlas\" or \"files\"")
    manifest = {"sources": sources, "outputs": {rel(o): sha(o) for o in sorted(outputs)}}
    manifest_path = os.path.join(folder, "built.json")
    if os.path.isfile(manifest_path):  # outputs of sprites since removed go too
        with open(manifest_path) as f:
            for old in set(json.load(f).get("outputs", {})) - set(manifest["outputs"]):
                if os.path.isfile(os.path.join(ROOT, old)):
                    os.remove(os.path.join(ROOT, old))
    with open(manifest_path, "w") as f:
        json.dump(manifest, f, indent=1, sort_keys=True)
        f.write("\n")
    print(f"art/{name}: {len(svgs)} sprites -> {', '.join(rel(o) for o in outputs if o.endswith('.png'))}")


def write_atlas(config, rendered):
    sizes = {n: sprite_settings(config, n)[0] for n in rendered}
    width, height, places = pack(sizes)
    canvas = [bytearray(width * 4) for _ in range(height)]
    entries = []
    for n in sorted(rendered):
        (x, y), (w, h) = places[n], sizes[n]
        blit_extruded(canvas, rendered[n], x, y, w, h)
        entry = {"name": n, "rect": [x, y, w, h]}
        border = sprite_settings(config, n)[1]
        if border:
            entry["border"] = border
        entries.append(entry)
    base = os.path.join(RESOURCES, config["output"])
    os.makedirs(os.path.dirname(base), exist_ok=True)
    pngio.write(base + ".png", width, height, canvas)
    with open(base + ".json", "w") as f:
        json.dump({"pixelsPerUnit": config.get("pixelsPerUnit", 100), "sprites": entries}, f, indent=1)
        f.write("\n")
    return [base + ".png", base + ".json"]


def write_files(config, rendered):
    folder = os.path.join(RESOURCES, config["output"])
    os.makedirs(folder, exist_ok=True)
    outputs = []
    for n, rows in sorted(rendered.items()):
        size, border = sprite_settings(config, n)
        png = os.path.join(folder, n + ".png")
        pngio.write(png, size[0], size[1], rows)
        outputs.append(png)
        if border:
            desc = os.path.join(folder, n + ".sprite.json")
            with open(desc, "w") as f:
                json.dump({"border": border}, f)
                f.write("\n")
            outputs.append(desc)
    return outputs


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if not head.startswith(pngio.SIGNATURE):
        return None
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def check(name, folder, config_path):
    """Problems of one group: stale or hand-edited outputs, rectangles out of the image, names twice."""
    problems = []
    where = f"art/{name}"
    manifest_path = os.path.join(folder, "built.json")
    if not os.path.isfile(manifest_path):
        return [f"{where}: never built (no built.json): run scripts/build_art.sh"]
    with open(manifest_path) as f:
        manifest = json.load(f)
    _, sources = sources_of(folder, config_path)
    if sources != manifest.get("sources"):
        changed = sorted(set(sources.items()) ^ set(manifest.get("sources", {}).items()))
        problems.append(f"{where}: sources changed since the last build ({', '.join(sorted({c[0] for c in changed}))}):"
                        " run scripts/build_art.sh")
    for out, digest in manifest.get("outputs", {}).items():
        path = os.path.join(ROOT, out)
        if not os.path.isfile(path):
            problems.append(f"{out}: missing")
        elif sha(path) != digest:
            problems.append(f"{out}: changed by hand since the last build")
    with open(config_path) as f:
        config = json.load(f)
    if config.get("kind") == "atlas":
        base = os.path.join(RESOURCES, config["output"])
        size = png_size(base + ".png") if os.path.isfile(base + ".png") else None
        if size and os.path.isfile(base + ".json"):
            with open(base + ".json") as f:
                atlas = json.load(f)
            problems += check_rects(rel(base + ".json"), atlas, size)
    return problems


def check_rects(where, atlas, size):
    problems, seen = [], set()
    for e in atlas.get("sprites", []):
        rect = e.get("rect")
        if not (isinstance(rect, list) and len(rect) == 4 and all(isinstance(v, (int, float)) for v in rect)):
            problems.append(f"{where}: {e.get('name')}: rect {rect} is not [x, y, width, height]")
            continue
        x, y, w, h = rect
        if w <= 0 or h <= 0 or x < 0 or y < 0 or x + w > size[0] or y + h > size[1]:
            problems.append(f"{where}: {e['name']}: rect {e['rect']} not inside the {size[0]} x {size[1]} image")
        if e["name"] in seen:
            problems.append(f"{where}: the name {e['name']} is used twice")
        seen.add(e["name"])
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="only tell whether the outputs are up to date")
    parser.add_argument("group", nargs="*", help="groups to build (default: all)")
    args = parser.parse_args()
    if args.check:
        problems = level_pictures.check() if not args.group or "pictures" in args.group else []
        problems += [p for g in groups(args.group) for p in check(*g)]
        for p in problems:
            print(p, file=sys.stderr)
        print(f"art: {'up to date' if not problems else f'{len(problems)} problem(s)'}")
        return 1 if problems else 0
    if not args.group or "pictures" in args.group:
        level_pictures.write()
    for g in groups(args.group):
        build(*g)
    return 0


if __name__ == "__main__":
    sys.exit(main())
