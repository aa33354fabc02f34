#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset, clang) and runs each for a while
# on corpora seeded from the shipped files: fuzz.sh [SECONDS] [TARGET...]
# (default 20 s each, every target). Corpora grow in build/fuzz/corpus/<target>;
# a crashing input is kept in build/fuzz/findings/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(save tables scene fsm anim script)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${ESCAPE_BUILD_JOBS:-$(nproc)}" --target escape-tool "${targets[@]/#/fuzz_}"

root=build/fuzz
mkdir -p "$root/corpus" "$root/findings"
python3 scripts/fuzz_seeds.py . "$root/seeds" "$root/tools/escape-tool"

# A few at a time: the machine is shared.
jobs="${ESCAPE_FUZZ_JOBS:-3}"
run_one() {
  local t="$1"
  mkdir -p "$root/corpus/$t"
  "$root/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$root/findings/$t-" "$root/corpus/$t" "$root/seeds/$t" >"$root/fuzz_$t.log" 2>&1
}
declare -A pids=()
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "fuzz: $t for ${seconds}s"
  run_one "$t" &
  pids[$t]=$!
done
failed=()
for t in "${targets[@]}"; do
  if ! wait "${pids[$t]}"; then
    failed+=("$t")
    tail -40 "$root/fuzz_$t.log"
  fi
  echo "fuzz: $t: $(grep -E '^stat::number_of_executed_units' "$root/fuzz_$t.log" | awk '{print $2}') executions"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]} (inputs in $root/findings/)"
  exit 1
fi
echo "fuzz: no findings"
