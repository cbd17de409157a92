#!/usr/bin/env bash
# The desktop entry's StartupWMClass is the class the window system reads from the
# installed program's windows, so a launcher ties the two together.
set -euo pipefail
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
pid=
cmake --install "$QUILLMARK_BUILD" --prefix "$work/prefix" >/dev/null
mkdir "$work/home"
HOME=$work/home XDG_CONFIG_HOME= "$work/prefix/bin/quillmark" >"$work/stderr.log" 2>&1 &
pid=$!
title="Welcome to Quillmark v0.1"
for ((i = 0; i < 200; i++)); do
  xwininfo -name "$title" 2>/dev/null | grep -q IsViewable && break
  kill -0 "$pid" 2>/dev/null || { cat "$work/stderr.log"; exit 1; }
  sleep 0.05
done
id=$(xwininfo -name "$title" | awk '/Window id:/ {print $4}')
# WM_CLASS(STRING) = "instance", "class"
class=$(xprop -id "$id" WM_CLASS | sed -n 's/.*= ".*", "\(.*\)"$/\1/p')
wanted=$(sed -n 's/^StartupWMClass=//p' "$work/prefix/share/applications/org.quillmark.Quillmark.desktop")
echo "window class: '$class', StartupWMClass: '$wanted'"
[ -n "$class" ] && [ "$class" = "$wanted" ]
