#!/usr/bin/env bash
# Builds the Debian package from the files of the checkout (committed or not, ignored
# ones left out) in a temporary copy, so the checkout stays clean, runs the headless
# tests as part of the build (DEB_BUILD_OPTIONS=nocheck skips them), then lintian.
# The .deb and the build's log land in build/deb/ (or $1); fails on any lintian error
# or warning.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(realpath -m "${1:-$root/build/deb}")
source "$root/scripts/common.sh"
quillmark_install_packages packages.txt packages-test.txt

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
copy=$work/quillmark-$version
mkdir "$copy"
(cd "$root" && git ls-files -z --cached --others --exclude-standard) \
  | (cd "$root" && xargs -0 tar -cf - --no-recursion) | tar -xf - -C "$copy"

mkdir -p "$out"
start=$(date +%s)
if ! (cd "$copy" && dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1; then
  tail -n 60 "$out/build.log"
  echo "build-deb: dpkg-buildpackage failed (last 60 lines above; all in $out/build.log)" >&2
  exit 1
fi
cp "$work"/*.deb "$out"/
echo "build-deb: package built in $(( $(date +%s) - start )) s: $(cd "$out" && ls ./*.deb | tr '\n' ' ')"

lintian --info --display-info "$work"/*.changes >"$work/lintian.log" 2>&1 || true
grep -v '^N:' "$work/lintian.log" || true
if grep -q '^[EW]: ' "$work/lintian.log"; then
  echo "build-deb: lintian reports errors or warnings" >&2
  exit 1
fi
echo "build-deb: lintian reports no error and no warning"
