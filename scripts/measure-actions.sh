#!/usr/bin/env bash
# Every user action, timed from its input event to the first frame it draws, as the X server
# reports them (benchmarks/first_window --actions, input through XTest): the start, the first
# click on an entry, the preview's first and second opening, the Print dialog's first opening,
# the print of the catalogue to a PDF file, and the language switch; Quillmark (language
# remembered, English) against the yardstick, a plain Qt program doing the same with the same
# toolkit calls. The programs run in turn, RUNS times each (default 21) after one unmeasured
# run each; prints medians, quartiles and ratios. It reports, it never fails on a ratio.
#
# QUILLMARK_ALSO="name=/path/to/quillmark ..." adds other builds to the same alternating run
# (an A/B of a change), each measured and compared as Quillmark is.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
quillmark_install_packages packages.txt packages-test.txt
quillmark_build

quillmark_on_private_session "$@"

runs=${RUNS:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/runs" "$work/home"
cp "$QUILLMARK_BUILD/benchmarks/first_window" "$QUILLMARK_BUILD/benchmarks/yardstick_window" "$work/"

programs=(yardstick)
declare -A path=([yardstick]="$work/yardstick_window")
declare -A title=([yardstick]="Quillmark yardstick")
add_quillmark() { # add_quillmark <name> <executable>
  mkdir "$work/$1"
  cp "$2" "$work/$1/quillmark"
  printf ' 2 \r\n' > "$work/$1/lang.dat"
  programs+=("$1")
  path[$1]="$work/$1/quillmark"
  title[$1]="Quillmark v0.1 - By Dorvan"
}
add_quillmark quillmark "$QUILLMARK_BUILD/app/quillmark"
for extra in ${QUILLMARK_ALSO:-}; do
  add_quillmark "${extra%%=*}" "${extra#*=}"
done

# No print server: the Print dialog offers the PDF file alone, which Quillmark names
# $HOME/quillmark.pdf (no Documents folder here), and the yardstick and earlier builds
# $HOME/print.pdf.
export HOME="$work/home" CUPS_SERVER="$work/no-print-server"
cd "$HOME"
entry=$("$work/yardstick_window" --entry-point | tr ' ' ,)

# once <name>: one run; appends its times to runs/<name>
once() {
  local name=$1 try status pdf
  for try in 1 2 3 4 5; do
    rm -f "$HOME/quillmark.pdf" "$HOME/print.pdf"
    [ "$name" = yardstick ] || printf ' 2 \r\n' > "$work/$name/lang.dat"
    status=0
    "$work/first_window" --actions "$entry" "${title[$name]}" "${path[$name]}" >> "$work/runs/$name" 2>> "$work/stderr.log" || status=$?
    [ "$status" -ne 3 ] || continue # mapped before it could be watched: run again
    if [ "$status" -ne 0 ]; then
      echo "$name: the actions could not be timed:" >&2
      cat "$work/stderr.log" >&2
      exit 1
    fi
    pdf=$HOME/quillmark.pdf
    [ -e "$pdf" ] || pdf=$HOME/print.pdf
    if ! tail -c 32 "$pdf" 2>/dev/null | grep -q '%%EOF'; then
      echo "$name: the print left no whole PDF file" >&2
      exit 1
    fi
    return 0
  done
  echo "$name: a window was mapped before it could be watched, five times over" >&2
  exit 1
}

quillmark_alternate "$work/runs" "$runs" once "${programs[@]}"

# quantile <name> <column> <q>
quantile() { quillmark_quantile "$work/runs/$1" "$2" "$3"; }

# paired <name> <column>: the median of each round's ratio to the yardstick, which a change in
# the machine's load between rounds does not move
paired() {
  paste -d' ' <(cut -d' ' -f"$2" "$work/runs/$1") <(cut -d' ' -f"$2" "$work/runs/yardstick") \
    | awk '{ print $1 / $2 }' | sort -n | awk '{ v[NR] = $1 } END { printf "%.2f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

rows=("start to first frame" "first click on an entry" "preview open, first" "preview open, again"
  "Print dialog, first opening" "print to PDF" "language switch")
echo "milliseconds from the input event to the first frame drawn; median (quartiles) of $runs runs each"
echo "ratio: of the medians; paired: the median of the rounds' own ratios"
for name in "${programs[@]:1}"; do
  printf '\n%-28s %-20s %-20s %6s %7s\n' "" "yardstick" "$name" "ratio" "paired"
  for ((r = 0; r < ${#rows[@]}; r++)); do
    column=$((r + 1))
    y=$(quantile yardstick "$column" 0.5)
    q=$(quantile "$name" "$column" 0.5)
    printf '%-28s %-20s %-20s %6s %7s\n' "${rows[r]}" \
      "$y ($(quantile yardstick "$column" 0.25)-$(quantile yardstick "$column" 0.75))" \
      "$q ($(quantile "$name" "$column" 0.25)-$(quantile "$name" "$column" 0.75))" \
      "$(awk -v q="$q" -v y="$y" 'BEGIN { printf "%.2f", q / y }')" "$(paired "$name" "$column")"
  done
done
