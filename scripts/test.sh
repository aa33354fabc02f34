#!/usr/bin/env bash
# Sets up the machine, builds with AddressSanitizer and UBSan, and runs every
# test; then (for the default preset, which CI runs) the threaded parts under
# ThreadSanitizer and every fuzz target for 20 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-asan}"
./scripts/setup.sh
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
if [ "$preset" = asan ]; then
  ./scripts/tsan.sh
  ./scripts/fuzz.sh 20
fi
