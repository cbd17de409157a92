#!/usr/bin/env bash
# Starts the program N times (default 100), each time as the only client of a fresh X server
# (xvfb-run -a), while twice as many busy loops as cores keep the machine busy, and counts the
# starts that did not bring the main window on screen. A portable copy with lang.dat " 1 " opens
# the main window directly.
#
#   scripts/start-loop.sh [N] [PROGRAM]     (PROGRAM: build/app/quillmark by default)
#
# The window is first seen in the server's framebuffer file (Xvfb -fbdir), read without any X
# connection of our own: a client of ours that came and went before the program connected would
# make the server reset under the program, the very race counted here. Once the screen has
# changed the program holds its connection, and xwininfo then names the window.
set -euo pipefail

title="Quillmark v0.1 - By Dorvan"

# One start, inside xvfb-run: prints one word, window, abort, exit or hang, and the program's
# first line on standard error.
if [ "${1:-}" = --one ]; then
  program=$2 fb=$3/Xvfb_screen0 err=$3/stderr.log
  exec 2>/dev/null # not the shell's own "Aborted": the word below says it
  blank=$(cksum <"$fb") || { echo "no-framebuffer"; exit 0; }
  "$program" 2>"$err" &
  pid=$!
  outcome=hang
  for ((i = 0; i < 600; i++)); do # 60 s
    if ! kill -0 "$pid" 2>/dev/null; then
      status=0
      wait "$pid" || status=$?
      if [ "$status" -eq 134 ] || grep -q "could not connect to display" "$err"; then
        outcome="abort($status)"
      else
        outcome="exit($status)"
      fi
      break
    fi
    if [ "$(cksum <"$fb")" != "$blank" ] &&
      xwininfo -name "$title" 2>/dev/null | grep -q IsViewable; then
      outcome=window
      break
    fi
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$outcome $(head -n 1 "$err")"
  exit 0
fi

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
starts=${1:-100}
program=${2:-$QUILLMARK_BUILD/app/quillmark}
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 1; }

work=$(mktemp -d)
stop() {
  quillmark_stop_busy_loops
  rm -rf "$work"
}
trap stop EXIT
mkdir "$work/portable"
cp "$program" "$work/portable/quillmark"
printf ' 1 \r\n' >"$work/portable/lang.dat"

quillmark_start_busy_loops
loops=${#quillmark_busy[@]}

declare -A count=()
for ((n = 1; n <= starts; n++)); do
  # A folder for each server: xvfb-run does not wait for the last one, which removes its
  # framebuffer file as it ends.
  fb=$work/fb$n
  mkdir "$fb"
  status=0
  line=$(xvfb-run -a -s "-screen 0 1024x768x24 -fbdir $fb" bash "$0" --one "$work/portable/quillmark" "$fb") ||
    status=$?
  rm -rf "$work/fb$((n - 1))"
  [ -n "$line" ] || line="no-start(xvfb-run: $status)"
  word=${line%% *}
  count[$word]=$((${count[$word]:-0} + 1))
  [ "$word" = window ] || echo "start $n: $line"
done

summary=
for word in "${!count[@]}"; do summary+=" $word ${count[$word]},"; done
echo "$starts starts under $loops busy loops on $(nproc) cores:${summary%,}"
[ "${count[window]:-0}" -eq "$starts" ]
