#!/usr/bin/env bash
# Configures and builds into build/ (or $TAVO_BUILD_DIR) with the given extra CMake options.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${TAVO_BUILD_DIR:-$top/build}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$dir" "${generator[@]}" "$@"
else
  cmake -S "$top" -B "$dir" "$@" >/dev/null
fi
cmake --build "$dir" -j "${TAVO_JOBS:-$(nproc)}"
