#!/usr/bin/env bash
# Rasterises art/*/ *.svg and packs them into assets/Resources (atlases and sprite files).
#   ./scripts/build_art.sh            rebuild every group
#   ./scripts/build_art.sh items ui   rebuild some groups
#   ./scripts/build_art.sh --check    tell whether the committed outputs are up to date
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != "--check" ] && ! command -v rsvg-convert >/dev/null; then
  echo "build_art: rsvg-convert is missing: run scripts/setup.sh" >&2
  exit 1
fi
exec python3 scripts/art/build_art.py "$@"
