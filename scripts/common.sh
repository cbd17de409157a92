# Shared by run.sh and test.sh: install what is missing, then configure and build.
# Sourced, not run.
set -euo pipefail

QUILLMARK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QUILLMARK_BUILD=${QUILLMARK_BUILD:-$QUILLMARK_ROOT/build}

quillmark_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# quillmark_install_packages <list>...: installs the packages of the lists (files at the top of
# the checkout) that are not yet there.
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
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    quillmark_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    quillmark_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

quillmark_build() {
  if [ ! -f "$QUILLMARK_BUILD/CMakeCache.txt" ]; then
    cmake -S "$QUILLMARK_ROOT" -B "$QUILLMARK_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build "$QUILLMARK_BUILD" --parallel "$(nproc)"
}
