#!/usr/bin/env bash
# Renders every screen of the game in every language into PNGs:
#   scripts/gallery.sh [OUT]            (OUT defaults to ./gallery)
# ESCAPE names the executable (default build/default/app/escape). Each
# script under scripts/gallery/ is played headless at 640 x 1136 from a fresh
# save, once per language; its shots land in OUT/LANG/.
# The level screens are shot on the small test level, which stands in for the
# first level of an asset copy.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$repo/gallery}
escape=${ESCAPE:-$repo/build/default/app/escape}
languages=(${GALLERY_LANGS:-zh-CN zh-HK ja ko en})
[ -x "$escape" ] || { echo "gallery: no executable at $escape (set ESCAPE)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$repo/assets" "$work/assets"
scene=$(python3 -c 'import json,sys; print(next(r["Path"] for r in json.load(open(sys.argv[1])) if r["ID"] == "s1"))' \
  "$work/assets/Resources/Configs/LevelCfg.json")
cp "$repo/tests/game/level/test_level/TestLevel.json" "$work/assets/Scenes/$scene.json"
mkdir -p "$work/assets/Resources/Sfx"
cp "$repo/tests/engine/audio/data/tone_half_second.ogg" "$work/assets/Resources/Sfx/click.ogg"

status=0
for script in "$repo"/scripts/gallery/*.script; do
  name=$(basename "$script" .script)
  for lang in "${languages[@]}"; do
    code=$(echo "$lang" | tr 'A-Z' 'a-z')
    mkdir -p "$out/$code"
    rm -rf "$work/data"
    if ! ESCAPE_ASSETS_DIR="$work/assets" "$escape" --headless --screen 640x1136 --lang "$lang" \
        --data-dir "$work/data" --shots "$work/shots" --script "$script" --frames 20000 >"$work/log" 2>&1; then
      echo "gallery: $name ($lang) failed:" >&2
      cat "$work/log" >&2
      status=1
    fi
    for png in "$work/shots"/*.png; do
      [ -e "$png" ] || continue
      base=$(basename "$png")
      [ "$base" = final.png ] || mv "$png" "$out/$code/$name-$base"
    done
    rm -rf "$work/shots"
  done
done
[ $status -eq 0 ] && echo "gallery: $(find "$out" -name '*.png' | wc -l) pictures in $out"
exit $status
