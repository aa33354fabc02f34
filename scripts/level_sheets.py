#!/usr/bin/env python3
"""Contact sheets of the levels: plays each level's solution script headless on
a small screen, shooting a frame before every tap, drop and stage change and
at the end, and lays out at most 24 of them, evenly
chosen, on one PNG per level.

    scripts/level_sheets.py [--out DIR] [--escape EXE] [LEVEL...]

LEVEL is a number (default: every tests/levels/LevelN.script). Sheets go to
DIR/LevelN.png (default gallery/levels). A script that fails is reported and
the run exits 1; its sheet is still written from the frames it got to.
"""
import argparse
import os
import pathlib
import re
import subprocess
import sys
import tempfile

REPO = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(REPO / "scripts" / "art"))
import pngio  # noqa: E402

SCREEN = (216, 384)
COLUMNS = 8
MAX_FRAMES = 24
GAP = 6
BACKGROUND = (24, 28, 52, 255)


def shooting_copy(script_text):
    """The script with a numbered shot before each tap, drop and stage change and at the end.

    A shot takes no frame and goes before an action, never between an action and
    the expectations that follow it (they look at what was raised since the
    previous step), so the copy plays exactly as the script does.
    """
    out, count = [], 0
    for line in script_text.splitlines():
        step = line.strip()
        if step.startswith("shot "):
            continue  # the sheet takes its own frames; a script's names could clash
        if re.match(r"(stage |drag-item |tap )", step):
            out.append(f"shot sheet-{count:03d}")
            count += 1
        out.append(line)
    out.append("frames 30")
    out.append(f"shot sheet-{count:03d}")
    return "\n".join(out) + "\n"


def pick(frames):
    if len(frames) <= MAX_FRAMES:
        return frames
    step = (len(frames) - 1) / (MAX_FRAMES - 1)
    return [frames[round(i * step)] for i in range(MAX_FRAMES)]


def lay_out(paths, target):
    images = [pngio.read(str(p)) for p in paths]
    w, h = SCREEN
    columns = min(COLUMNS, len(images))
    rows_n = (len(images) + columns - 1) // columns
    width = GAP + columns * (w + GAP)
    height = GAP + rows_n * (h + GAP)
    fill = bytes(BACKGROUND)
    sheet = [bytearray(fill * width) for _ in range(height)]
    for i, (iw, ih, rows) in enumerate(images):
        x0 = GAP + (i % columns) * (w + GAP)
        y0 = GAP + (i // columns) * (h + GAP)
        for y in range(min(ih, h)):
            sheet[y0 + y][x0 * 4:(x0 + min(iw, w)) * 4] = rows[y][:min(iw, w) * 4]
    pngio.write(str(target), width, height, sheet)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=str(REPO / "gallery" / "levels"))
    parser.add_argument("--escape", default=os.environ.get("ESCAPE", str(REPO / "build/default/app/escape")))
    parser.add_argument("levels", nargs="*", type=int)
    args = parser.parse_args()
    levels = args.levels or sorted(
        int(m.group(1)) for p in (REPO / "tests/levels").glob("Level*.script")
        if (m := re.fullmatch(r"Level(\d+)\.script", p.name)))
    if not os.access(args.escape, os.X_OK):
        sys.exit(f"level_sheets: no executable at {args.escape} (build it or pass --escape)")
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    failed = []
    for n in levels:
        with tempfile.TemporaryDirectory() as work:
            work = pathlib.Path(work)
            script = work / f"Level{n}.script"
            script.write_text(shooting_copy((REPO / f"tests/levels/Level{n}.script").read_text()))
            run = subprocess.run(
                [args.escape, "--headless", "--screen", f"{SCREEN[0]}x{SCREEN[1]}", "--data-dir", str(work / "data"),
                 "--shots", str(work / "shots"), "--script", str(script), "--frames", "100000"],
                capture_output=True, text=True, env={**os.environ, "ESCAPE_ASSETS_DIR": str(REPO / "assets")})
            if run.returncode != 0:
                failed.append(n)
                print(f"level_sheets: Level{n} failed:\n{run.stdout}{run.stderr}", file=sys.stderr)
            frames = sorted((work / "shots").glob("sheet-*.png"))
            if not frames:
                failed.append(n)
                print(f"level_sheets: Level{n}: no frame was shot", file=sys.stderr)
                continue
            lay_out(pick(frames), out / f"Level{n}.png")
            print(f"level_sheets: Level{n}: {len(frames)} frames")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
