#!/usr/bin/env bash
# Wall times of the levels' solution scripts and of the solver, on the release
# build:
# - every tests/levels/*.script played headless from a fresh save, without
#   shots (escape --headless --data-dir TMP --script FILE; a script's shot steps,
#   which fail in a run without shots, are left out of a copy), one after
#   another, and their sum (target: under 60 s in all);
# - escape-tool solve sN for every level with a solution script LevelN.script
#   (target: under 60 s each).
#
#   ./scripts/bench_levels.sh                 # both
#   ./scripts/bench_levels.sh scripts         # the scripts only
#   ./scripts/bench_levels.sh solver [sN...]  # the solver only (every level, or those named)
#
# ESCAPE_BENCH_BUILD_DIR builds the release configuration in another folder
# than build/release (ESCAPE_BENCH_NO_BUILD=1 uses it as it is);
# ESCAPE_SOLVE_MAX_SECONDS (default 300, as CI gives it) is the solver's cap, so
# a level over the 60 s target shows its real time; ESCAPE_SOLVE_JOBS (default
# 1) runs that many solver runs at once (faster, but each one's time is then
# taken on a busier machine). A script or level that fails is reported and
# makes the exit code 1; the times are printed all the same.
set -uo pipefail
cd "$(dirname "$0")/.."
build="${ESCAPE_BENCH_BUILD_DIR:-build/release}"
max_seconds="${ESCAPE_SOLVE_MAX_SECONDS:-300}"
solve_jobs="${ESCAPE_SOLVE_JOBS:-1}"
what="${1:-all}"
[ $# -gt 0 ] && shift
case "$what" in
  all|scripts|solver) ;;
  *) echo "usage: $0 [all|scripts|solver [sN...]]" >&2; exit 2 ;;
esac

if [ "${ESCAPE_BENCH_NO_BUILD:-0}" != 1 ]; then
  if [ "$build" = "build/release" ]; then
    cmake --preset release >/dev/null && cmake --build --preset release -j 5 --target escape escape-tool || exit 1
  else
    cmake --preset release -B "$build" >/dev/null && cmake --build "$build" -j 5 --target escape escape-tool || exit 1
  fi
fi
escape="$build/app/escape"
tool="$build/tools/escape-tool"
export ESCAPE_ASSETS_DIR="${ESCAPE_ASSETS_DIR:-$PWD/assets}"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/escape-bench-levels.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }

echo "== Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) threads," \
     "load $(cut -d' ' -f1-3 /proc/loadavg), $(uname -sr), $(date -u '+%Y-%m-%d %H:%M UTC')"
status=0

# Level1, Level1-lose, Level2, ... Level10: by number, then the win before the loss.
mapfile -t scripts < <(ls tests/levels/*.script 2>/dev/null | sort -V)

if [ "$what" != solver ]; then
  echo
  echo "== Solution scripts, headless, no shots (escape --headless --data-dir TMP --script FILE)"
  printf '%-24s %9s %8s  %s\n' script seconds frames result
  total=0
  count=0
  for script in "${scripts[@]}"; do
    name="$(basename "$script" .script)"
    data="$scratch/data-$name"
    rm -rf "$data"
    # A run without shots fails a shot step; such steps are left out of a copy.
    played="$script"
    note=""
    if grep -Eq '^[[:space:]]*shot([[:space:]]|$)' "$script"; then
      played="$scratch/$name.script"
      grep -Ev '^[[:space:]]*shot([[:space:]]|$)' "$script" >"$played"
      note=" (shot steps left out)"
    fi
    start="$(now)"
    "$escape" --headless --data-dir "$data" --script "$played" --frames 200000 >"$scratch/$name.log" 2>&1
    code=$?
    took="$(seconds "$start" "$(now)")"
    frames="$(grep -o 'passed after [0-9]* frames' "$scratch/$name.log" | grep -o '[0-9]*' || true)"
    if [ "$code" -eq 0 ]; then
      result="passed$note"
    else
      result="FAILED (exit code $code): $(grep -v '^\[' "$scratch/$name.log" | tail -1)"
      status=1
    fi
    printf '%-24s %9s %8s  %s\n' "$name" "$took" "${frames:--}" "$result"
    total="$(awk -v a="$total" -v b="$took" 'BEGIN { printf "%.2f", a + b }')"
    count=$((count + 1))
  done
  verdict="$(awk -v t="$total" 'BEGIN { print (t < 60 ? "met" : "MISSED") }')"
  echo "all $count scripts: $total s (target < 60 s: $verdict)"
fi

if [ "$what" != scripts ]; then
  echo
  echo "== Solver (escape-tool solve sN --max-seconds $max_seconds, $solve_jobs at a time)"
  levels=("$@")
  if [ "${#levels[@]}" -eq 0 ]; then
    for script in "${scripts[@]}"; do
      name="$(basename "$script" .script)"
      [[ "$name" =~ ^Level([0-9]+)$ ]] && levels+=("s${BASH_REMATCH[1]}")
    done
  fi
  solve_one() {
    local id="$1" start code took
    start="$(now)"
    "$tool" solve "$id" --max-seconds "$max_seconds" >"$scratch/solve-$id.log" 2>&1
    code=$?
    took="$(seconds "$start" "$(now)")"
    echo "$code $took" >"$scratch/solve-$id.result"
  }
  running=0
  for id in "${levels[@]}"; do
    solve_one "$id" &
    running=$((running + 1))
    if [ "$running" -ge "$solve_jobs" ]; then
      wait -n
      running=$((running - 1))
    fi
  done
  wait
  printf '%-6s %9s %8s %8s  %s\n' level seconds states actions report
  slowest=0
  for id in "${levels[@]}"; do
    code=1
    took=-
    [ -s "$scratch/solve-$id.result" ] && read -r code took <"$scratch/solve-$id.result"
    log="$scratch/solve-$id.log"
    verdict="$(grep -m1 "^level $id: " "$log" | sed "s/^level $id: //")"
    [ -z "$verdict" ] && verdict="no report: $(tail -1 "$log")"
    explored="$(grep -m1 '^explored' "$log")"
    states="$(echo "$explored" | awk '{ print $2 }')"
    actions="$(echo "$explored" | awk '{ print $5 }')"
    [ "$code" -ne 0 ] && verdict="$verdict (exit code $code)" && status=1
    printf '%-6s %9s %8s %8s  %s\n' "$id" "$took" "${states:--}" "${actions:--}" "$verdict"
    [ "$took" != - ] && slowest="$(awk -v a="$slowest" -v b="$took" 'BEGIN { print (b > a ? b : a) }')"
  done
  verdict="$(awk -v t="$slowest" 'BEGIN { print (t < 60 ? "met" : "MISSED") }')"
  echo "slowest level: $slowest s (target < 60 s each: $verdict)"
fi
exit "$status"
