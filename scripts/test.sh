#!/usr/bin/env bash
# Installs what is missing, builds Corvane and runs every test headless.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "${CORVANE_BUILD_DIR:-$root/build}"
ctest --output-on-failure --timeout 600 "$@"
