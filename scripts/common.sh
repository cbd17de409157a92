# shellcheck shell=bash
# Shared by the scripts: install what is missing, then configure and build.
# Sourced, not run.
set -euo pipefail

QUILLMARK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QUILLMARK_BUILD=${QUILLMARK_BUILD:-$QUILLMARK_ROOT/build}

# quillmark_install_packages <list>...: installs the packages of the lists (files at the top of
# the checkout) that are not yet there. Without root and without sudo it names them and stops.
quillmark_install_packages() {
  local missing=() pkg list
  for list in "$@"; do
    while read -r pkg; do
      pkg=${pkg%%#*}
      pkg=$(echo "$pkg" | tr -d '[:space:]')
      [ -n "$pkg" ] || continue
      if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
      fi
    done < "$QUILLMARK_ROOT/$list"
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "Missing packages: ${missing[*]}; install them as root with: apt-get install ${missing[*]}" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

quillmark_configure() {
  if [ ! -f "$QUILLMARK_BUILD/CMakeCache.txt" ]; then
    cmake -S "$QUILLMARK_ROOT" -B "$QUILLMARK_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
}

# quillmark_build [target]: everything, or the one target.
quillmark_build() {
  quillmark_configure
  cmake --build "$QUILLMARK_BUILD" --parallel "$(nproc)" ${1:+--target "$1"}
}

# quillmark_build_quietly <target>: the build's output goes to build/build.log and shows
# only when the build fails.
quillmark_build_quietly() {
  local log=$QUILLMARK_BUILD/build.log
  mkdir -p "$QUILLMARK_BUILD"
  if ! quillmark_build "$1" >"$log" 2>&1; then
    cat "$log" >&2
    echo "The build failed; its output above is kept in $log" >&2
    exit 1
  fi
}

# quillmark_on_private_session "$@": runs the calling script again on an X server and a session bus
# of its own, as a desktop session has them (without the bus, each program would start one through
# dbus-launch, a cost no user pays); in that run it returns at once.
quillmark_on_private_session() {
  [ -z "${QUILLMARK_ON_XVFB:-}" ] || return 0
  QUILLMARK_ON_XVFB=1 exec xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' dbus-run-session -- "$0" "$@"
}

# quillmark_alternate <folder> <runs> <measure> <name>...: the speed scripts' alternating run.
# `<measure> <name>` appends one line of figures to <folder>/<name>: once for each name,
# unmeasured (it warms the caches), then <runs> rounds of every name, a different one first in
# each round so that none always follows the same one.
quillmark_alternate() {
  local folder=$1 runs=$2 measure=$3 i k name
  shift 3
  local names=("$@")
  for name in "${names[@]}"; do "$measure" "$name"; done
  rm -f "$folder"/*
  for ((i = 0; i < runs; i++)); do
    for ((k = 0; k < ${#names[@]}; k++)); do
      "$measure" "${names[(i + k) % ${#names[@]}]}"
    done
  done
}

# quillmark_quantile <file> <column> <q>: the q-quantile of one column of figures, interpolated.
quillmark_quantile() {
  cut -d' ' -f"$2" "$1" | sort -n \
    | awk -v q="$3" '{ v[NR] = $1 } END { p = 1 + (NR - 1) * q; i = int(p); f = p - i; printf "%.1f", (i < NR) ? v[i] + f * (v[i + 1] - v[i]) : v[i] }'
}

# quillmark_start_busy_loops: twice as many busy loops as cores, to try a race on a busy machine;
# quillmark_stop_busy_loops ends them (call it from the script's EXIT trap).
quillmark_busy=()
quillmark_start_busy_loops() {
  local i
  for ((i = 0; i < 2 * $(nproc); i++)); do
    (while :; do :; done) &
    quillmark_busy+=($!)
  done
}
quillmark_stop_busy_loops() {
  [ ${#quillmark_busy[@]} -eq 0 ] || kill "${quillmark_busy[@]}" 2>/dev/null || true
  quillmark_busy=()
}
