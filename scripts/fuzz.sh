#!/usr/bin/env bash
# Fuzzes the reading of lang.dat for longer than CI does: builds the libFuzzer target
# with clang (build-fuzz/) and runs it for the given number of seconds (default one
# hour), starting from fuzz/corpus. New inputs stay in build-fuzz/corpus; a crash or a
# mismatch with the reading rules leaves its input in build-fuzz/ and stops the run.
#   ./scripts/fuzz.sh [seconds] [extra libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
seconds=${1:-3600}
shift || true
build=$QUILLMARK_ROOT/build-fuzz
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$QUILLMARK_ROOT" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUILLMARK_BENCHMARKS=OFF -DQUILLMARK_FUZZ=ON \
    "-DCMAKE_CXX_FLAGS=$sanitize" "-DCMAKE_EXE_LINKER_FLAGS=$sanitize"
fi
cmake --build "$build" --parallel "$(nproc)" --target fuzz_lang_dat
mkdir -p "$build/corpus"
cd "$build"
exec ./fuzz/fuzz_lang_dat -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  "$@" "$build/corpus" "$QUILLMARK_ROOT/fuzz/corpus"
