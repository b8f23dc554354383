#!/usr/bin/env bash
# The test command: installs what is missing, builds, runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh"
dir=${TAVO_BUILD_DIR:-$top/build}
cd "$dir"
ctest --output-on-failure -j "${TAVO_JOBS:-$(nproc)}"
