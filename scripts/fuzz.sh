#!/usr/bin/env bash
# Fuzzes the reading of lang.dat (or, with --write first, its writes in a tree built from
# the input) for longer than CI does: builds the libFuzzer targets with clang (build-fuzz/)
# and runs one for the given number of seconds (default one hour), starting from its
# corpus (fuzz/corpus, fuzz/corpus-write). New inputs stay in build-fuzz/corpus (or
# corpus-write); a crash or a broken rule leaves its input in build-fuzz/ and stops the run.
#   ./scripts/fuzz.sh [--write] [seconds] [extra libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
target=fuzz_lang_dat
corpus=corpus
if [ "${1:-}" = --write ]; then
  target=fuzz_lang_dat_write
  corpus=corpus-write
  shift
fi
seconds=${1:-3600}
shift || true
build=$QUILLMARK_ROOT/build-fuzz
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$QUILLMARK_ROOT" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUILLMARK_BENCHMARKS=OFF -DQUILLMARK_FUZZ=ON \
    "-DCMAKE_CXX_FLAGS=$sanitize" "-DCMAKE_EXE_LINKER_FLAGS=$sanitize"
fi
cmake --build "$build" --parallel "$(nproc)" --target "$target"
mkdir -p "$build/$corpus"
cd "$build"
exec "./fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  "$@" "$build/$corpus" "$QUILLMARK_ROOT/fuzz/$corpus"
