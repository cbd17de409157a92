#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs the whole test suite.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
quillmark_install_packages packages.txt packages-test.txt
quillmark_build
ctest --test-dir "$QUILLMARK_BUILD" --output-on-failure --parallel "$(nproc)"
