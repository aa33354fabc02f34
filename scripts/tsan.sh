#!/usr/bin/env bash
# Builds the tests of the threaded parts (the plug-in bridge's queue and
# threads, the advert callbacks, the per-run singletons) with ThreadSanitizer
# and runs them; any reported race fails.
set -euo pipefail
cd "$(dirname "$0")/.."
tests=(engine/platform/test_engine_platform game/ads/test_game_ads game/core/test_game_core)
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "${ESCAPE_BUILD_JOBS:-$(nproc)}" --target "${tests[@]##*/}"
export ESCAPE_ASSETS_DIR="$PWD/assets"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
for t in "${tests[@]}"; do
  echo "tsan: ${t##*/}"
  "build/tsan/tests/$t" --gtest_brief=1
done
echo "tsan: no races"
