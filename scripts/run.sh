#!/usr/bin/env bash
# Installs what building and running need when it is missing, builds the program
# alone (quietly: the output shows only when the build fails), and starts Quillmark.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
quillmark_install_packages packages.txt
quillmark_build_quietly quillmark
exec "$QUILLMARK_BUILD/app/quillmark"
