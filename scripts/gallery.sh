#!/usr/bin/env bash
# Renders every screen of the game in every language into PNGs:
#   scripts/gallery.sh [OUT]            (OUT defaults to ./gallery)
# ESCAPE names the executable (default build/default/app/escape), ESCAPE_TOOL
# the tool that enciphers the prepared saves (default build/default/tools/escape-tool).
# Each script under scripts/gallery/ is played headless at 640 x 1136 from a
# fresh save, once per language, in a scratch folder holding the saves made
# from scripts/gallery/saves/*.json (a script starts from one with
# "set-progress saves/NAME.rezo"); its shots land in OUT/LANG/NAME.png.
# Every screen named in scripts/gallery/screens.txt must come out in every
# language, and no two scripts may shoot the same name.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$repo/gallery}
escape=${ESCAPE:-$repo/build/default/app/escape}
tool=${ESCAPE_TOOL:-$repo/build/default/tools/escape-tool}
languages=(${GALLERY_LANGS:-zh-CN zh-HK ja ko en})
gallery=$repo/scripts/gallery
[ -x "$escape" ] || { echo "gallery: no executable at $escape (set ESCAPE)" >&2; exit 2; }
[ -x "$tool" ] || { echo "gallery: no escape-tool at $tool (set ESCAPE_TOOL)" >&2; exit 2; }
escape=$(cd "$(dirname "$escape")" && pwd)/$(basename "$escape")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/saves"
for save in "$gallery"/saves/*.json; do
  [ -e "$save" ] || continue
  "$tool" save-make "$work/saves/$(basename "$save" .json).rezo" <"$save"
done

status=0
declare -A shot_by
for lang in "${languages[@]}"; do
  code=$(echo "$lang" | tr 'A-Z' 'a-z')
  rm -f "$out/$code"/*.png
done
for script in "$gallery"/*.script; do
  name=$(basename "$script" .script)
  for lang in "${languages[@]}"; do
    code=$(echo "$lang" | tr 'A-Z' 'a-z')
    mkdir -p "$out/$code"
    rm -rf "$work/data" "$work/shots"
    if ! (cd "$work" && ESCAPE_ASSETS_DIR="${ESCAPE_ASSETS_DIR:-$repo/assets}" "$escape" --headless --screen 640x1136 \
        --lang "$lang" --data-dir data --shots shots --script "$script" --frames 20000 >log 2>&1); then
      echo "gallery: $name ($lang) failed:" >&2
      cat "$work/log" >&2
      status=1
    fi
    for png in "$work/shots"/*.png; do
      [ -e "$png" ] || continue
      base=$(basename "$png" .png)
      [ "$base" = final ] && continue
      if [ -n "${shot_by[$code/$base]:-}" ] && [ "${shot_by[$code/$base]}" != "$name" ]; then
        echo "gallery: $base is shot by both ${shot_by[$code/$base]} and $name" >&2
        status=1
      fi
      shot_by[$code/$base]=$name
      mv "$png" "$out/$code/$base.png"
    done
  done
done

# The screens every language must show.
while read -r screen _; do
  case "$screen" in '' | '#'*) continue ;; esac
  for lang in "${languages[@]}"; do
    code=$(echo "$lang" | tr 'A-Z' 'a-z')
    if [ -z "${shot_by[$code/$screen]:-}" ]; then
      echo "gallery: no $screen in $code (no script shot it)" >&2
      status=1
    fi
  done
done <"$gallery/screens.txt"
[ $status -eq 0 ] && echo "gallery: $(find "$out" -name '*.png' | wc -l) pictures in $out"
exit $status
