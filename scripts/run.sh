#!/usr/bin/env bash
# Sets up the machine, builds the game and runs it: in a window where there is a
# display, otherwise a headless demo that saves PNG frames to ./shots.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target escape
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/default/app/escape "$@"
else
  echo "run: no display; running the headless demo, frames go to ./shots"
  exec ./build/default/app/escape --headless --frames 600 --shots shots --shot-every 100 "$@"
fi
