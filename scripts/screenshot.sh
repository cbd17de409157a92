#!/usr/bin/env bash
# Draws the README's picture of the main window, docs/main-window.png: the program in
# English on a virtual X server of its own, captured as the window shows it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
quillmark_install_packages packages.txt packages-test.txt
quillmark_build_quietly quillmark

if [ -z "${QUILLMARK_ON_XVFB:-}" ]; then
  QUILLMARK_ON_XVFB=1 exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$@"
fi

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
# A portable copy of its own, with English remembered, opens the main window directly.
cp "$QUILLMARK_BUILD/app/quillmark" "$work/quillmark"
printf ' 2 \r\n' >"$work/lang.dat"
QT_QPA_PLATFORM=xcb "$work/quillmark" >"$work/stderr.log" 2>&1 &
pid=$!
title="Quillmark v0.1 - By Dorvan"
for ((i = 0; i < 200; i++)); do
  xwininfo -name "$title" 2>/dev/null | grep -q IsViewable && break
  kill -0 "$pid" 2>/dev/null || { cat "$work/stderr.log" >&2; exit 1; }
  sleep 0.05
done
sleep 0.5 # the first paint after mapping
id=$(xwininfo -name "$title" | awk '/Window id:/ {print $4}')
mkdir -p "$QUILLMARK_ROOT/docs"
import -window "$id" -strip png:"$work/shot.png"
# A palette of 64 colours keeps the picture small and its text sharp.
convert "$work/shot.png" -strip -colors 64 -define png:compression-level=9 "$QUILLMARK_ROOT/docs/main-window.png"
echo "docs/main-window.png: $(identify -format '%wx%h' "$QUILLMARK_ROOT/docs/main-window.png"), $(stat -c %s "$QUILLMARK_ROOT/docs/main-window.png") bytes"
