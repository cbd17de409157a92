#!/usr/bin/env bash
# Runs every command of the README's sh blocks as written, from the top of the checkout, each once,
# so that a documented command cannot rot. `--skip COMMAND` leaves out one the caller runs itself
# (CI runs the test and sanitizer commands directly). The home is a temporary folder, so that an
# install into ~/.local lands there. The run command needs a display: it is run under a private
# X server until its first window shows, then closed. A Debian package installed by `apt install`
# is checked for its dependencies and removed again.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

skip=()
while [ $# -gt 0 ]; do
  case $1 in
    --skip) skip+=("$2"); shift 2 ;;
    *) echo "readme-commands: unknown argument $1" >&2; exit 2 ;;
  esac
done

home=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT

# The lines of the ```sh blocks, comments and blank lines left out.
mapfile -t commands < <(awk '/^```sh[ \t]*$/ {inside=1; next} /^```/ {inside=0} inside' README.md \
  | sed -e 's/[ \t]#.*$//' -e 's/^#.*$//' -e 's/[ \t]*$//' | grep -v '^$' | awk '!seen[$0]++')

# The run command, on an X server of its own (no reset when its last client goes), until the
# program's first window is mapped; and without any display, where it must say so and stop.
run_command() {
  local display=:$((RANDOM % 400 + 300)) pid
  Xvfb "$display" -noreset -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
  DISPLAY=$display HOME=$home bash -c "$1" &
  pid=$!
  if ! DISPLAY=$display timeout 120 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null; then
    kill "$pid" 2>/dev/null || true
    echo "readme-commands: \"$1\" showed no window within 120 s" >&2
    exit 1
  fi
  pkill -P "$pid" 2>/dev/null || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  kill "$xvfb_pid"; wait "$xvfb_pid" 2>/dev/null || true; xvfb_pid=
  local said status=0
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$home" bash -c "$1" 2>&1) || status=$?
  if [ "$status" -eq 0 ] || [ "$(printf '%s\n' "$said" | wc -l)" -ne 1 ]; then
    printf 'readme-commands: without a display "%s" should say so in one line and fail; it said (status %s):\n%s\n' \
      "$1" "$status" "$said" >&2
    exit 1
  fi
}

for command in "${commands[@]}"; do
  case $command in ./scripts/readme-commands.sh*) continue ;; esac
  for s in "${skip[@]}"; do
    [ "$command" != "$s" ] || continue 2
  done
  echo "== $command ($(date -u +%T))"
  case $command in
    ./scripts/run.sh) run_command "$command" ;;
    "apt install "*)
      if [ "$(id -u)" -ne 0 ]; then
        echo "readme-commands: not root, \"$command\" left out"
        continue
      fi
      DEBIAN_FRONTEND=noninteractive HOME=$home bash -c "$command -y"
      depends=$(dpkg-query -W -f='${Depends}' quillmark)
      echo "installed; depends on: $depends"
      case $depends in
        *fonts-liberation2*) ;;
        *) echo "readme-commands: the package does not depend on fonts-liberation2" >&2; exit 1 ;;
      esac
      DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq quillmark >/dev/null
      ;;
    *) HOME=$home bash -c "$command" ;;
  esac
done

# What the install into ~/.local must have put there.
for file in bin/quillmark share/applications/org.quillmark.Quillmark.desktop share/man/man1/quillmark.1; do
  if [ ! -e "$home/.local/$file" ]; then
    echo "readme-commands: the install left no $file in ~/.local" >&2
    exit 1
  fi
done
echo "readme-commands: every command ran"
