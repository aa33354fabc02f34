#!/bin/sh
# Runs a command in a real window on a virtual X display. Exits 77 (reported
# as skipped) when there is no xvfb-run on this machine.
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "skipped: xvfb-run is not installed (Debian packages xvfb and xauth)"
    exit 77
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
