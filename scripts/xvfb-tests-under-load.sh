#!/usr/bin/env bash
# Runs the suite's X-server tests (ctest -L xvfb) ROUNDS rounds of RUNS runs in a row (5 of 5 by
# default) while twice as many busy loops as cores keep the machine busy, and names every test
# that failed. Build first (scripts/test.sh, or cmake --build build).
#
#   ROUNDS=5 RUNS=5 scripts/xvfb-tests-under-load.sh
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build=$QUILLMARK_BUILD
rounds=${ROUNDS:-5}
runs=${RUNS:-5}
[ -f "$build/CTestTestfile.cmake" ] || { echo "no build with tests in $build" >&2; exit 1; }

work=$(mktemp -d)
stop() {
  quillmark_stop_busy_loops
  rm -rf "$work"
}
trap stop EXIT

quillmark_start_busy_loops
loops=${#quillmark_busy[@]}

failed_runs=0
for ((r = 1; r <= rounds; r++)); do
  passed=0
  for ((n = 1; n <= runs; n++)); do
    if ctest --test-dir "$build" -L xvfb --output-on-failure >"$work/run.log" 2>&1; then
      passed=$((passed + 1))
    else
      failed_runs=$((failed_runs + 1))
      log=$build/xvfb-under-load-$r-$n.log
      cp "$work/run.log" "$log"
      echo "round $r, run $n failed: $(sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .*\*\*\*.*/\1/p' "$log" | tr '\n' ' ')(output in $log)"
    fi
  done
  echo "round $r: $passed of $runs runs passed"
done
echo "$((rounds * runs - failed_runs)) of $((rounds * runs)) runs of the X-server tests passed under $loops busy loops on $(nproc) cores"
[ "$failed_runs" -eq 0 ]
