#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quillmark.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
quillmark_install_packages packages.txt
quillmark_build
exec "$QUILLMARK_BUILD/app/quillmark"
