#!/usr/bin/env bash
# The suite again, built by clang with AddressSanitizer and UndefinedBehaviorSanitizer in a
# second build folder (build-sanitize/) and run with leak detection; then the two lang.dat
# fuzz targets, the reading and the writes: each one's corpus replayed, and 60 seconds of
# fuzzing each (FUZZ_SECONDS sets another length). Each step prints how long it took. CI
# runs it after ./scripts/test.sh.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
quillmark_install_packages packages.txt packages-test.txt
root=$QUILLMARK_ROOT
jobs=$(nproc)

step_start=
step() {
  [ -z "$step_start" ] || echo "== done in $((SECONDS - step_start)) s"
  step_start=$SECONDS
  echo "== $1 ($(date -u +%T))"
}

step "sanitizer build (build-sanitize)"
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLMARK_BENCHMARKS=OFF -DQUILLMARK_FUZZ=ON \
  "-DCMAKE_CXX_FLAGS=$sanitize" "-DCMAKE_EXE_LINKER_FLAGS=$sanitize"
cmake --build "$root/build-sanitize" --parallel "$jobs"

step "sanitizer test run"
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$root/.ci/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$root/build-sanitize" --output-on-failure --parallel "$jobs"

found=$(mktemp -d)
trap 'rm -rf "$found"' EXIT
for target in fuzz_lang_dat:corpus fuzz_lang_dat_write:corpus-write; do
  fuzzer=$root/build-sanitize/fuzz/${target%%:*}
  corpus=$root/fuzz/${target#*:}
  step "${target%%:*}: corpus replay"
  "$fuzzer" -runs=0 "$corpus"

  step "${target%%:*}: ${FUZZ_SECONDS:-60} s"
  # New inputs go to a scratch folder; the corpus in the repository stays as it is.
  mkdir "$found/${target%%:*}"
  (cd "$found/${target%%:*}" && "$fuzzer" -max_total_time="${FUZZ_SECONDS:-60}" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$found/${target%%:*}" "$corpus")
done

step "end"
