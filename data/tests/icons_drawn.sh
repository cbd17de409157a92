#!/usr/bin/env bash
# The icons kept in the checkout are the ones tools/draw_icon.py draws today: the
# program's built-in ones and the desktop theme's, all from the same shapes.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$QUILLMARK_SOURCE/tools/draw_icon.py" "$work/builtin" "$work/hicolor"
diff -r "$work/builtin" "$QUILLMARK_SOURCE/program_icon/icons" --exclude=icons.qrc
diff -r "$work/hicolor" "$QUILLMARK_SOURCE/data/icons/hicolor"
echo "icons match tools/draw_icon.py"
