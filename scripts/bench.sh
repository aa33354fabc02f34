#!/usr/bin/env bash
# Builds the release preset and runs every benchmark program under bench/,
# printing each benchmark's median of repeated runs and, after each program,
# the figures derived within that run (ratios, slopes, allocations, targets).
#
#   ./scripts/bench.sh                               # everything
#   ./scripts/bench.sh --benchmark_filter=Raise      # extra flags go to every program
#
# ESCAPE_BENCH_REPETITIONS (default 5) sets the repetitions; ESCAPE_BENCH_BUILD_DIR
# builds the release configuration in another folder than build/release.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${ESCAPE_BENCH_BUILD_DIR:-build/release}"
repetitions="${ESCAPE_BENCH_REPETITIONS:-5}"
jobs="$(nproc)"

# Only the benchmark programs (and what they link) are built.
if [ "$build" = "build/release" ]; then
  cmake --preset release
  cmake --build --preset release -j "$jobs" --target benchmarks
else
  cmake --preset release -B "$build"
  cmake --build "$build" -j "$jobs" --target benchmarks
fi

mapfile -t programs < <(find "$build/bench" -mindepth 2 -maxdepth 2 -type f -name 'bench_*' -perm -u+x | sort)
if [ "${#programs[@]}" -eq 0 ]; then
  echo "bench: no benchmark programs were built (is Google Benchmark installed? libbenchmark-dev)" >&2
  exit 1
fi

echo "== Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) threads," \
     "load $(cut -d' ' -f1-3 /proc/loadavg), $(uname -sr), $(date -u '+%Y-%m-%d %H:%M UTC')"
status=0
for program in "${programs[@]}"; do
  echo
  echo "== $(basename "$program")"
  "$program" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true "$@" || status=1
done
exit "$status"
