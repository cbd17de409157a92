#!/usr/bin/env bash
# Whole-program figures: time from start to the first window on screen, and resident memory at that
# moment, for Quillmark (main window at once, and the language chooser) against an empty Qt window.
# Runs on its own X server; RUNS sets the number of starts of each (default 15). Prints medians.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
quillmark_install_packages packages.txt packages-test.txt
quillmark_build

if [ -z "${QUILLMARK_ON_XVFB:-}" ]; then
  QUILLMARK_ON_XVFB=1 exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$@"
fi

runs=${RUNS:-15}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$QUILLMARK_BUILD/app/quillmark" "$work/quillmark"
cp "$QUILLMARK_BUILD/benchmarks/empty_window" "$work/empty_window"

# measure <label> <window title> <program>: median milliseconds and KiB over $runs starts
measure() {
  local label=$1 title=$2 program=$3 times=() rss=() i t0 t1 pid
  for ((i = 0; i < runs; i++)); do
    t0=$(date +%s%N)
    "$program" >/dev/null 2>>"$work/stderr.log" &
    pid=$!
    until xwininfo -name "$title" 2>/dev/null | grep -q IsViewable; do
      kill -0 "$pid" 2>/dev/null || { echo "$label: the program ended before its window showed:" >&2; cat "$work/stderr.log" >&2; return 1; }
      sleep 0.002
    done
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000000 )))
    rss+=("$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")")
    kill "$pid"; wait "$pid" 2>/dev/null || true
  done
  printf '%-40s %6s ms %8s KiB\n' "$label" \
    "$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")" \
    "$(printf '%s\n' "${rss[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")"
}

echo "median of $runs starts: time to first window, resident memory"
measure "empty Qt window" "Empty Qt window" "$work/empty_window"
printf ' 2 \r\n' > "$work/lang.dat"
measure "Quillmark, language remembered" "Quillmark v0.1 - By Dorvan" "$work/quillmark"
rm -f "$work/lang.dat"
measure "Quillmark, language chooser" "Welcome to Quillmark v0.1" "$work/quillmark"
