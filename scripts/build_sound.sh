#!/usr/bin/env bash
# Synthesises the music and sound effects (sound/*.py) into assets/Resources as Ogg Vorbis.
#   ./scripts/build_sound.sh           rebuild every clip
#   ./scripts/build_sound.sh --check   tell whether the committed clips are up to date
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != "--check" ]; then
  for tool in sox oggenc; do
    command -v "$tool" >/dev/null || { echo "build_sound: $tool is missing: run scripts/setup.sh" >&2; exit 1; }
  done
fi
exec python3 scripts/sound/build_sound.py "$@"
