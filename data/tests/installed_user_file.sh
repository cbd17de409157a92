#!/usr/bin/env bash
# The real installed program keeps lang.dat in the user's settings folder and writes
# nothing under its prefix, read-only or not, for root and for an ordinary user; a
# portable copy keeps it beside itself. Started as root, every case runs again as
# nobody (65534).
set -euo pipefail

fail=0
problem() { echo "FAIL ($(id -un)): $*"; fail=1; }

# start_until <file> <cwd> <env...>: starts the program with exactly that environment,
# waits until <file> holds the first 0, and stops it. Answers 1 when it never came.
start_until() {
  local file=$1 cwd=$2 pid i
  shift 2
  (cd "$cwd" && exec env -i QT_QPA_PLATFORM=offscreen "$@" "$program") >/dev/null 2>&1 &
  pid=$!
  for ((i = 0; i < 300; i++)); do
    if [ "$(od -An -c "$file" 2>/dev/null | tr -s ' ')" = " 0 \r \n" ]; then
      kill "$pid"; wait "$pid" 2>/dev/null || true
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || { problem "the program ended at its first start"; return 1; }
    sleep 0.05
  done
  kill "$pid"; wait "$pid" 2>/dev/null || true
  problem "no first 0 in $file"
  return 1
}

mode() { stat -c %a "$1"; }

# cases <work folder>: every case in a folder of its own under <work>.
cases() {
  local work=$1 name xdg home config expected
  # name | XDG_CONFIG_HOME (- for unset) | where the file is expected, from the case's folder
  while IFS='|' read -r name xdg expected; do
    home=$work/$name/home
    mkdir -p "$home" "$work/$name/cwd"
    case $xdg in
      -) config=() ;;
      abs) config=("XDG_CONFIG_HOME=$work/$name/xdg") ;;
      *) config=("XDG_CONFIG_HOME=$xdg") ;;
    esac
    start_until "$work/$name/$expected" "$work/$name/cwd" "HOME=$home" "${config[@]}" || continue
    [ "$(mode "$(dirname "$work/$name/$expected")")" = 700 ] || problem "$name: settings folder not 0700"
    [ -z "$(ls -A "$work/$name/cwd")" ] || problem "$name: wrote into the folder it started from"
  done <<'TABLE'
xdg-set|abs|xdg/quillmark/lang.dat
xdg-unset|-|home/.config/quillmark/lang.dat
xdg-empty||home/.config/quillmark/lang.dat
xdg-relative|rel/config|home/.config/quillmark/lang.dat
TABLE
  # ~/.config did not exist either: made 0700 too, not by the umask.
  [ "$(mode "$work/xdg-unset/home/.config")" = 700 ] || problem "new ~/.config not 0700"

  # An existing file is read, never rewritten, and stays where it is.
  mkdir -p "$work/kept/home/.config/quillmark"
  printf ' 2 \r\n' >"$work/kept/home/.config/quillmark/lang.dat"
  (exec env -i QT_QPA_PLATFORM=offscreen HOME="$work/kept/home" "$program") >/dev/null 2>&1 &
  local pid=$!
  sleep 1
  kill -0 "$pid" 2>/dev/null || problem "a remembered language ended the program"
  kill "$pid"; wait "$pid" 2>/dev/null || true
  [ "$(od -An -c "$work/kept/home/.config/quillmark/lang.dat" | tr -s ' ')" = " 2 \r \n" ] \
    || problem "the remembered language was rewritten"

  # No home at all: the language cannot be remembered, and nothing is made anywhere.
  mkdir -p "$work/nohome"
  (cd "$work/nohome" && exec env -i QT_QPA_PLATFORM=offscreen "$program") >/dev/null 2>&1 &
  pid=$!
  sleep 1
  kill -0 "$pid" 2>/dev/null || problem "no home ended the program"
  kill "$pid"; wait "$pid" 2>/dev/null || true
  [ -z "$(ls -A "$work/nohome")" ] || problem "no home: wrote into the folder it started from"
  [ -e /nonexistent ] && [ "$nonexistent_before" = no ] && problem "no home: created /nonexistent"

  # A portable copy, in a folder of its own, keeps the file beside it and nothing in the home.
  mkdir -p "$work/portable/app" "$work/portable/home"
  cp "$program" "$work/portable/app/quillmark"
  program=$work/portable/app/quillmark start_until "$work/portable/app/lang.dat" "$work/portable/app" \
    "HOME=$work/portable/home" || true
  [ -z "$(ls -A "$work/portable/home")" ] || problem "portable copy wrote into the home"
  return 0
}

if [ "${1:-}" = --cases ]; then
  program=$2 nonexistent_before=$3
  cases "$4"
  exit $fail
fi

work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
cmake --install "$QUILLMARK_BUILD" --prefix "$work/prefix" >/dev/null
chmod -R a-w "$work/prefix"
program=$work/prefix/bin/quillmark
before=$(cd "$work/prefix" && find . -printf '%p %s %m %T@\n' | sort)
nonexistent_before=no
[ -e /nonexistent ] && nonexistent_before=yes

mkdir "$work/self"
cases "$work/self"
if [ "$(id -u)" -eq 0 ]; then
  mkdir "$work/nobody"
  chown 65534:65534 "$work/nobody"
  # Fed on standard input: the checkout may lie where nobody cannot read.
  setpriv --reuid=65534 --regid=65534 --clear-groups \
    bash -s -- --cases "$program" "$nonexistent_before" "$work/nobody" <"$0" || fail=1
fi

after=$(cd "$work/prefix" && find . -printf '%p %s %m %T@\n' | sort)
[ "$before" = "$after" ] || { problem "the prefix changed:"; diff <(echo "$before") <(echo "$after") || true; }
[ $fail -eq 0 ] && echo "per-user lang.dat in place for every case"
exit $fail
