#!/usr/bin/env bash
# Whole-program start-up figures, read from the X server's events (benchmarks/first_window, no
# polling): time from the start to the first Expose of the window and to its first frame drawn,
# and resident memory at that frame, for Quillmark (main window at once, and the language chooser)
# against the yardstick window, which draws what the main window draws. The programs start in
# turn, RUNS times each (default 21) after one unmeasured start each; prints medians and ratios.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
quillmark_install_packages packages.txt packages-test.txt
quillmark_build

if [ -z "${QUILLMARK_ON_XVFB:-}" ]; then
  QUILLMARK_ON_XVFB=1 exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$@"
fi

runs=${RUNS:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/remember" "$work/ask" "$work/runs"
cp "$QUILLMARK_BUILD/benchmarks/first_window" "$QUILLMARK_BUILD/benchmarks/yardstick_window" "$work/"
cp "$QUILLMARK_BUILD/app/quillmark" "$work/remember/"
cp "$QUILLMARK_BUILD/app/quillmark" "$work/ask/"
printf ' 2 \r\n' > "$work/remember/lang.dat"

# once <name> <window title> <program>: one start; appends "expose frame KiB" to runs/<name>
once() {
  local name=$1 title=$2 program=$3 try status
  for try in 1 2 3 4 5; do
    rm -f "$work/ask/lang.dat" # the chooser's start writes one
    status=0
    "$work/first_window" "$title" "$program" >> "$work/runs/$name" 2>> "$work/stderr.log" || status=$?
    [ "$status" -ne 3 ] || continue # mapped before it could be watched: start again
    if [ "$status" -ne 0 ]; then
      echo "$name: no window \"$title\" measured:" >&2
      cat "$work/stderr.log" >&2
      exit 1
    fi
    return 0
  done
  echo "$name: the window was mapped before it could be watched, five times over" >&2
  exit 1
}

programs=(yardstick remembered chooser)
start() {
  case $1 in
    yardstick) once yardstick "Quillmark yardstick" "$work/yardstick_window" ;;
    remembered) once remembered "Quillmark v0.1 - By Dorvan" "$work/remember/quillmark" ;;
    chooser) once chooser "Welcome to Quillmark v0.1" "$work/ask/quillmark" ;;
  esac
}

for name in "${programs[@]}"; do start "$name"; done # warm the caches, unmeasured
rm -f "$work"/runs/*
for ((i = 0; i < runs; i++)); do
  # A different program goes first in each round, so none always follows the same one.
  for ((k = 0; k < ${#programs[@]}; k++)); do
    start "${programs[(i + k) % ${#programs[@]}]}"
  done
done

# median <name> <column>
median() {
  cut -d' ' -f"$2" "$work/runs/$1" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "median of $runs starts each, from the X server's events"
printf '%-34s %12s %12s %12s\n' "" "first Expose" "first frame" "memory"
for name in "${programs[@]}"; do
  case $name in
    yardstick) label="yardstick (tree, label, menu bar)" ;;
    remembered) label="Quillmark, language remembered" ;;
    chooser) label="Quillmark, language chooser" ;;
  esac
  printf '%-34s %9s ms %9s ms %8s KiB\n' "$label" "$(median "$name" 1)" "$(median "$name" 2)" "$(median "$name" 3)"
done
awk -v q="$(median remembered 2)" -v y="$(median yardstick 2)" \
  'BEGIN { printf "ratio of the first frames, Quillmark (language remembered) / yardstick: %.3f\n", q / y }'
