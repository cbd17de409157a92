#!/usr/bin/env bash
# Whole-program start-up figures, read from the X server's events (benchmarks/first_window, no
# polling): time from the start to the first Expose of the window and to its first frame drawn,
# and resident memory at that frame, for Quillmark (main window at once, and the language chooser)
# against the yardstick window, which draws what the main window draws, and against a bare window
# (the main window's menu bar and a 30-node tree alone), what any Qt program showing that tree pays.
# The programs start in turn, RUNS times each (default 21) after one unmeasured start each; prints
# medians and ratios.
#
# QUILLMARK_ALSO="name=/path/to/quillmark ..." adds other builds, language remembered, to the same
# alternating run (an A/B of a change), each with its ratios to the yardstick and the bare window.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
quillmark_install_packages packages.txt packages-test.txt
quillmark_build

quillmark_on_private_session "$@"

runs=${RUNS:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/remember" "$work/ask" "$work/runs"
cp "$QUILLMARK_BUILD/benchmarks/first_window" "$QUILLMARK_BUILD/benchmarks/yardstick_window" \
  "$QUILLMARK_BUILD/benchmarks/bare_window" "$work/"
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

programs=(yardstick bare remembered chooser)
for extra in ${QUILLMARK_ALSO:-}; do
  mkdir "$work/also-${extra%%=*}"
  cp "${extra#*=}" "$work/also-${extra%%=*}/quillmark"
  printf ' 2 \r\n' > "$work/also-${extra%%=*}/lang.dat"
  programs+=("${extra%%=*}")
done
start() {
  case $1 in
    yardstick) once yardstick "Quillmark yardstick" "$work/yardstick_window" ;;
    bare) once bare "Quillmark bare window" "$work/bare_window" ;;
    remembered) once remembered "Quillmark v0.1 - By Dorvan" "$work/remember/quillmark" ;;
    chooser) once chooser "Welcome to Quillmark v0.1" "$work/ask/quillmark" ;;
    *) once "$1" "Quillmark v0.1 - By Dorvan" "$work/also-$1/quillmark" ;;
  esac
}

quillmark_alternate "$work/runs" "$runs" start "${programs[@]}"

# quantile <name> <column> <q>
quantile() { quillmark_quantile "$work/runs/$1" "$2" "$3"; }
# ratio <name> <against>: the median first frame of one against the other's
ratio() { awk -v q="$(quantile "$1" 2 0.5)" -v y="$(quantile "$2" 2 0.5)" 'BEGIN { printf "%.3f", q / y }'; }

echo "median of $runs starts each, from the X server's events; the first frame's quartiles in brackets"
printf '%-34s %12s %25s %12s %8s %8s\n' "" "first Expose" "first frame" "memory" "ratio" "to bare"
for name in "${programs[@]}"; do
  case $name in
    yardstick) label="yardstick (plain Qt)" ;;
    bare) label="bare window (menus and tree)" ;;
    remembered) label="Quillmark, language remembered" ;;
    chooser) label="Quillmark, language chooser" ;;
    *) label="$name, language remembered" ;;
  esac
  printf '%-34s %9s ms %9s ms (%5s-%5s) %8.0f KiB %8s %8s\n' "$label" "$(quantile "$name" 1 0.5)" "$(quantile "$name" 2 0.5)" \
    "$(quantile "$name" 2 0.25)" "$(quantile "$name" 2 0.75)" "$(quantile "$name" 3 0.5)" \
    "$(ratio "$name" yardstick)" "$(ratio "$name" bare)"
done
echo "ratio: first frame against the yardstick's"
echo "to bare: first frame against the bare window's (Quillmark's goal: at most 1.05)"
# The same, round by round: a change in the machine's load between rounds moves it less.
paste -d' ' <(cut -d' ' -f2 "$work/runs/remembered") <(cut -d' ' -f2 "$work/runs/bare") \
  | awk '{ print $1 / $2 }' | sort -n \
  | awk '{ v[NR] = $1 } END { printf "Quillmark, language remembered, to bare, median of the rounds: %.3f\n", v[int((NR + 1) / 2)] }'
# An A/B: each round's difference, so that a change in the machine's load between rounds cancels.
for name in "${programs[@]:4}"; do
  paste -d' ' <(cut -d' ' -f2 "$work/runs/$name") <(cut -d' ' -f2 "$work/runs/remembered") \
    | awk '{ print $1 - $2 }' | sort -n \
    | awk -v n="$name" '{ v[NR] = $1 } END { printf "%s minus Quillmark, first frame, median of the rounds: %+.1f ms (quartiles %+.1f, %+.1f)\n", n, v[int((NR + 1) / 2)], v[int((NR + 3) / 4)], v[int((3 * NR + 1) / 4)] }'
done
